/*
 * Turns the settings into a JSON file and back, for export and import. Writing builds one root
 * object and saves it through a temporary file; reading goes from the path to the bytes, then
 * through the format mark, the version, the fields and finally Settings::check, so a file is
 * accepted only when its values also obey the rules of the settings. Failures come back as Italian
 * sentences for the user, and a refused import returns no half-read settings. The key names in
 * write() and read() form a contract and must change together.
 */
#include "service/SettingsJson.h"

#include "service/DepositsJson.h"
#include "service/JsonFields.h"
#include "service/OccasionsJson.h"
#include "service/RoomDrawingJson.h"
#include "system/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>

namespace SettingsJson {

namespace {
// 33,554,432 bytes; readFile() compares the size with it before loading anything, so a huge file
// chosen by mistake is not read into memory. read() itself sets no such limit on the bytes it is
// given.
constexpr qint64 kLargest = 32 * 1024 * 1024; // far beyond any restaurant's settings

// The values read as written, or the file is damaged (Damaged: its reason is not shown).
using JsonFields::array;
using JsonFields::boolean;
using JsonFields::Damaged;
using JsonFields::date;
using JsonFields::minutes;
using JsonFields::object;
using JsonFields::optional;
using JsonFields::optionalInteger;
using JsonFields::string;
// The whole numbers read directly in this file, such as seats, lengths of stay and the port, pass
// through here with one common second argument. Whether a value makes sense for its field is left
// to Settings::check.
int integer(const QJsonValue& v) {
    return int(JsonFields::integer(v, 1e6));
}
} // namespace

// Does not check the settings: values that break a rule are written all the same, and read() would
// then refuse the file. QJsonObject keeps its keys sorted, so the order of the inserts does not
// show in the output.
QByteArray write(const Settings::All& s) {
    QJsonObject root;
    root.insert(QStringLiteral("formato"), QString::fromLatin1(Format));
    root.insert(QStringLiteral("versione"), Version);
    root.insert(QStringLiteral("ristorante"), QJsonObject{{QStringLiteral("nome"), s.restaurant.name},
                                                          {QStringLiteral("indirizzo"), s.restaurant.address},
                                                          {QStringLiteral("telefono"), s.restaurant.telephone},
                                                          {QStringLiteral("email"), s.restaurant.email},
                                                          {QStringLiteral("sito"), s.restaurant.website},
                                                          {QStringLiteral("promemoria"), s.restaurant.reminder}});
    // Rooms are a list of plain names, and a table refers to its room by name under "sala", so
    // both must be written with the same spelling.
    root.insert(QStringLiteral("sale"), QJsonArray::fromStringList(s.tables.rooms));
    QJsonArray tables;
    for (const Settings::Table& t : s.tables.tables)
        tables.append(QJsonObject{{QStringLiteral("nome"), t.name},
                                  {QStringLiteral("sala"), t.room},
                                  {QStringLiteral("postiMin"), t.seatsMin},
                                  {QStringLiteral("postiMax"), t.seatsMax},
                                  {QStringLiteral("unibili"), QJsonArray::fromStringList(t.joinable)},
                                  {QStringLiteral("inUso"), t.inUse}});
    root.insert(QStringLiteral("tavoli"), tables);
    QJsonArray meals;
    for (const Settings::Meal& m : s.meals) {
        QJsonArray days;
        // The days carry no name of their own: their position in the array is the weekday, Monday
        // first, so read() insists on exactly seven.
        for (const Settings::MealDay& d : m.days)
            days.append(
                QJsonObject{{QStringLiteral("aperto"), d.open}, {QStringLiteral("coperti"), optional(d.coversLimit)}});
        // Times are written as clock text, and an end past midnight stays a plain clock time: a
        // dinner from 19:00 to 02:00 has "fine" 02:00, and the next day is inferred from the end
        // not being after the start.
        meals.append(QJsonObject{{QStringLiteral("nome"), m.name},
                                 {QStringLiteral("inizio"), Settings::timeText(m.starts)},
                                 {QStringLiteral("fine"), Settings::timeText(m.ends)},
                                 {QStringLiteral("giorni"), days},
                                 {QStringLiteral("arriviOgni15Minuti"), optional(m.arrivalsPer15)}});
    }
    root.insert(QStringLiteral("pasti"), meals);
    // Dates are in ISO form (yyyy-MM-dd), independent of the language and of the form used in
    // messages.
    QJsonArray closures;
    for (const Settings::Closure& c : s.closures)
        closures.append(QJsonObject{{QStringLiteral("dal"), c.first.toString(Qt::ISODate)},
                                    {QStringLiteral("al"), c.last.toString(Qt::ISODate)},
                                    {QStringLiteral("nota"), c.note}});
    root.insert(QStringLiteral("chiusure"), closures);
    QJsonArray durations;
    for (const Settings::Duration& d : s.durations)
        durations.append(
            QJsonObject{{QStringLiteral("daPersone"), d.fromPersons}, {QStringLiteral("minuti"), d.minutes}});
    root.insert(QStringLiteral("durate"), durations);
    root.insert(QStringLiteral("caparre"), DepositsJson::write(s.deposits));
    root.insert(QStringLiteral("pianta"), RoomDrawingJson::toJson(s.drawings));
    // Receives the root itself and adds its own keys beside those above; the tags, events and
    // messages are written by no other call here.
    OccasionsJson::write(root, s);
    root.insert(QStringLiteral("telefono"), QJsonObject{{QStringLiteral("monitorAcceso"), s.telephone.monitorOn},
                                                        {QStringLiteral("router"), s.telephone.host},
                                                        {QStringLiteral("porta"), s.telephone.port},
                                                        {QStringLiteral("giorniChiamate"), s.telephone.keepDays}});
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Each stage returns with its own sentence, and ok is set only at the very end, so a caller should
// test ok before using the settings.
Read read(const QByteArray& bytes) {
    Read result;
    const QString notOurs = QStringLiteral("Il file scelto non contiene impostazioni di Mensoria: scegliete un file "
                                           "salvato con Esporta. Le impostazioni non sono cambiate.");
    const QString damaged = QStringLiteral("Il file delle impostazioni scelto è danneggiato e non si può leggere. Le "
                                           "impostazioni non sono cambiate.");
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // A file that begins as ours and does not parse is ours, damaged; anything else is not ours.
        result.problem = bytes.contains(Format) ? damaged : notOurs;
        return result;
    }
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("formato")).toString() != QString::fromLatin1(Format)) {
        result.problem = notOurs;
        return result;
    }
    const QJsonValue version = root.value(QStringLiteral("versione"));
    // JSON has one number type, hence isDouble() even for a whole number. A missing version is no
    // number, and one such as 1.5 makes toInt() return 0, so both count as damage.
    if (!version.isDouble() || version.toInt() < 1) {
        result.problem = damaged;
        return result;
    }
    // Decided before any field is read, so a newer layout is reported as newer and not as damaged.
    // Older versions go on, and sections they do not have are handled one by one below.
    if (version.toInt() > Version) {
        result.problem = QStringLiteral("Il file delle impostazioni scelto è stato scritto da una versione più recente "
                                        "di Mensoria: aggiornate il programma per leggerlo. Le impostazioni non sono "
                                        "cambiate.");
        return result;
    }
    // The field readers report a bad value by throwing Damaged, which saves a test after each
    // field; the single handler below clears whatever was filled in by then.
    try {
        // A reference, so the fields are filled straight into the result. Sections absent from the
        // file keep the values that the settings started with.
        Settings::All& s = result.settings;
        const QJsonObject r = object(root.value(QStringLiteral("ristorante")));
        s.restaurant.name = string(r.value(QStringLiteral("nome")));
        s.restaurant.address = string(r.value(QStringLiteral("indirizzo")));
        s.restaurant.telephone = string(r.value(QStringLiteral("telefono")));
        s.restaurant.email = string(r.value(QStringLiteral("email")));
        s.restaurant.website = string(r.value(QStringLiteral("sito")));
        // Files exported before the reminder existed carry none: the default text applies.
        if (r.contains(QStringLiteral("promemoria")))
            s.restaurant.reminder = string(r.value(QStringLiteral("promemoria")));
        for (const QJsonValue& room : array(root.value(QStringLiteral("sale"))))
            s.tables.rooms << string(room);
        for (const QJsonValue& v : array(root.value(QStringLiteral("tavoli")))) {
            const QJsonObject o = object(v);
            Settings::Table t;
            t.name = string(o.value(QStringLiteral("nome")));
            t.room = string(o.value(QStringLiteral("sala")));
            t.seatsMin = integer(o.value(QStringLiteral("postiMin")));
            t.seatsMax = integer(o.value(QStringLiteral("postiMax")));
            for (const QJsonValue& j : array(o.value(QStringLiteral("unibili"))))
                t.joinable << string(j);
            t.inUse = boolean(o.value(QStringLiteral("inUso")));
            s.tables.tables.push_back(t);
        }
        // The file's list must replace any starting meals, not follow them: appending to the
        // default three would give duplicate names. Rooms, tables and closures need no clearing
        // because defaults() leaves them empty too.
        s.meals.clear();
        for (const QJsonValue& v : array(root.value(QStringLiteral("pasti")))) {
            const QJsonObject o = object(v);
            Settings::Meal m;
            m.name = string(o.value(QStringLiteral("nome")));
            m.starts = minutes(o.value(QStringLiteral("inizio")));
            m.ends = minutes(o.value(QStringLiteral("fine")));
            const QJsonArray days = array(o.value(QStringLiteral("giorni")));
            // Checked before the days are indexed: a shorter list would leave some weekdays
            // without a value and a longer one would lose entries unnoticed.
            if (days.size() != 7)
                throw Damaged{};
            for (int d = 0; d < 7; ++d) {
                const QJsonObject day = object(days[d]);
                m.days[size_t(d)].open = boolean(day.value(QStringLiteral("aperto")));
                m.days[size_t(d)].coversLimit = optionalInteger(day.value(QStringLiteral("coperti")));
            }
            m.arrivalsPer15 = optionalInteger(o.value(QStringLiteral("arriviOgni15Minuti")));
            s.meals.push_back(m);
        }
        for (const QJsonValue& v : array(root.value(QStringLiteral("chiusure")))) {
            const QJsonObject o = object(v);
            s.closures.push_back({date(o.value(QStringLiteral("dal"))), date(o.value(QStringLiteral("al"))),
                                  string(o.value(QStringLiteral("nota")))});
        }
        // Cleared for the same reason as the meals: bands added after default ones would break the
        // ascending order that Settings::check demands.
        s.durations.clear();
        for (const QJsonValue& v : array(root.value(QStringLiteral("durate")))) {
            const QJsonObject o = object(v);
            s.durations.push_back(
                {integer(o.value(QStringLiteral("daPersone"))), integer(o.value(QStringLiteral("minuti")))});
        }
        // Files exported before deposits existed carry none: no deposit is asked.
        if (root.contains(QStringLiteral("caparre"))) {
            // Reports failure by an empty result, so it is turned into Damaged here to share the
            // clean-up of the other fields. The drawing below is handled in the same way.
            const auto deposits = DepositsJson::read(root.value(QStringLiteral("caparre")));
            if (!deposits)
                throw Damaged{};
            s.deposits = *deposits;
        }
        // Files exported before the rooms were drawn carry no drawing: nothing is drawn.
        if (root.contains(QStringLiteral("pianta"))) {
            const auto drawings = RoomDrawingJson::fromJson(root.value(QStringLiteral("pianta")));
            if (!drawings)
                throw Damaged{};
            s.drawings = *drawings;
        }
        // Called whether or not its keys are present, and inside the try, so a Damaged thrown from
        // there ends in the same handler.
        OccasionsJson::read(root, s);
        // Files exported before the telephone existed carry none: its defaults apply.
        if (root.contains(QStringLiteral("telefono"))) {
            // Once the section is present its four fields are read together, with no fallback here
            // for a single one.
            const QJsonObject t = object(root.value(QStringLiteral("telefono")));
            s.telephone.monitorOn = boolean(t.value(QStringLiteral("monitorAcceso")));
            s.telephone.host = string(t.value(QStringLiteral("router")));
            s.telephone.port = integer(t.value(QStringLiteral("porta")));
            s.telephone.keepDays = integer(t.value(QStringLiteral("giorniChiamate")));
        }
    } catch (const Damaged&) {
        // Drops the fields read before the failure, so the caller cannot take half a file for a
        // whole one.
        result.settings = Settings::All{};
        result.problem = damaged;
        return result;
    }
    // The file is well formed at this point but may still break a rule, for instance with two
    // rooms of the same name, or a meal from 12:00 to 12:00, reported under "Pasti e orari". The
    // same checks as in the window apply, so an import cannot bring in what could not be saved by
    // hand.
    if (const auto problem = Settings::check(result.settings)) {
        result.settings = Settings::All{};
        result.problem = QStringLiteral("Il file delle impostazioni scelto contiene un'impostazione non valida "
                                        "(%1): %2 Le impostazioni non sono cambiate.")
                             .arg(Settings::sectionTitle(problem->section), problem->message);
        return result;
    }
    result.ok = true;
    return result;
}

// Returns an empty text on success, otherwise the sentence to show.
QString writeFile(const QString& path, const Settings::All& settings) {
    // Saving over a pipe or a device would put a file in its place, or wait for ever.
    const Sys::Kind kind = Sys::kindAt(path);
    if (kind == Sys::Kind::Folder || kind == Sys::Kind::Special)
        return QStringLiteral("Non è stato possibile salvare le impostazioni in %1: %2.")
            .arg(path, kind == Sys::Kind::Folder ? QStringLiteral("con quel nome c'è una cartella")
                                                       : QStringLiteral("con quel nome c'è un file speciale (una coda "
                                                                        "o un dispositivo), non un file di dati"));
    // QSaveFile writes to a temporary file and puts it in place of the target only at commit(), so
    // a failed save leaves an earlier export as it was.
    QSaveFile file(path);
    // The steps run in order and stop at the first failure, and errorString() then tells its
    // reason. Without commit() the new contents are discarded when file goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(write(settings)) < 0 || !file.commit())
        return QStringLiteral("Non è stato possibile salvare le impostazioni in %1: %2.").arg(path, file.errorString());
    return {};
}

Read readFile(const QString& path) {
    Read result;
    // Only a regular file: a pipe or a device has no size and its reading never ends.
    const int fd = Sys::openRegular(path, Sys::ReadOnly);
    // Only these two errors mean that the path is the wrong kind of thing and get a sentence of
    // their own. Others, such as a file that does not exist, go on to the ordinary open below.
    // errno has to be tested before another call can change it.
    if (fd < 0 && (errno == EISDIR || errno == ENODEV)) {
        result.problem =
            QStringLiteral("Il file scelto non contiene impostazioni di Mensoria: %1 è %2, non un file "
                           "salvato con Esporta. Le impostazioni non sono cambiate.")
                .arg(path, errno == EISDIR ? QStringLiteral("una cartella")
                                           : QStringLiteral("un file speciale (una coda o un dispositivo)"));
        return result;
    }
    QFile file;
    // With AutoCloseHandle the QFile owns the descriptor and closes it on every return. Without a
    // descriptor only the name is set, so that the later open() fails with Qt's own text for the
    // reason.
    if (fd >= 0)
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    else
        file.setFileName(path);
    // Precedes readAll(), which would load the whole file at once; a file of exactly the limit is
    // still read.
    if (file.size() > kLargest) {
        result.problem = QStringLiteral("Il file scelto non contiene impostazioni di Mensoria: scegliete un file "
                                        "salvato con Esporta. Le impostazioni non sono cambiate.");
        return result;
    }
    // Already open when the descriptor was taken over; otherwise this is the attempt whose error
    // text goes into the message.
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly)) {
        result.problem =
            QStringLiteral("Non è stato possibile leggere il file %1: %2. Le impostazioni non sono cambiate.")
                .arg(path, file.errorString());
        return result;
    }
    return read(file.readAll());
}

} // namespace SettingsJson
