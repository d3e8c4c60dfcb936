/*
 * Carries three sections of the settings, tags, events and messages, into a JSON object and back.
 * Writing puts in all three keys, even for empty lists, while reading replaces a section only when
 * its key is present. Both directions spell each field name out separately, so a name changed on
 * one side must be changed on the other. Reading fills the caller's settings as it goes, so after
 * a Damaged they may be half replaced and should not be kept.
 */
#include "service/OccasionsJson.h"

#include "service/JsonFields.h"

#include <QJsonArray>

namespace OccasionsJson {

namespace {
using namespace JsonFields;

// These keys also decide whether a section counts as present: if one is renamed, files already
// saved look as if they lack that section, and reading leaves it as it was.
const QString kTags = QStringLiteral("etichette");
const QString kEvents = QStringLiteral("serate");
const QString kMessages = QStringLiteral("messaggi");
} // namespace

void write(QJsonObject& root, const Settings::All& s) {
    QJsonArray tags;
    for (const Settings::Tag& t : s.tags)
        tags.append(QJsonObject{{QStringLiteral("nome"), t.name},
                                {QStringLiteral("colore"), t.colour},
                                {QStringLiteral("sulCliente"), t.onCustomer},
                                {QStringLiteral("stampata"), t.printed},
                                {QStringLiteral("salute"), t.health}});
    root.insert(kTags, tags);
    QJsonArray events;
    for (const Settings::Event& e : s.events) {
        QJsonArray menu;
        for (const Settings::Course& c : e.menu)
            menu.append(QJsonObject{{QStringLiteral("portata"), c.name},
                                    {QStringLiteral("scelte"), QJsonArray::fromStringList(c.choices)}});
        // The hours go out as text through timeText and come back as minutes from midnight, so
        // 1170 in memory is half past seven in the evening. The price stays a number of cents,
        // which avoids any rounding of euros.
        events.append(QJsonObject{{QStringLiteral("nome"), e.name},
                                  {QStringLiteral("giorno"), e.date.toString(Qt::ISODate)},
                                  {QStringLiteral("pasto"), e.meal},
                                  {QStringLiteral("inizio"), Settings::timeText(e.starts)},
                                  {QStringLiteral("fine"), Settings::timeText(e.ends)},
                                  {QStringLiteral("coperti"), optional(e.coversLimit)},
                                  {QStringLiteral("menu"), menu},
                                  {QStringLiteral("prezzoCentesimi"), e.priceCents},
                                  {QStringLiteral("caparra"), e.deposit}});
    }
    root.insert(kEvents, events);
    QJsonArray offered;
    for (Languages::Language l : s.messages.offered)
        offered.append(Languages::code(l));
    QJsonArray texts;
    // The own texts are keyed by a pair, message and language, which a JSON object cannot have as
    // a key; each is therefore written as a flat object with both halves beside the text.
    for (const auto& [where, text] : s.messages.own)
        texts.append(QJsonObject{{QStringLiteral("messaggio"), Messages::kindKey(where.first)},
                                 {QStringLiteral("lingua"), Languages::code(where.second)},
                                 {QStringLiteral("testo"), text}});
    root.insert(kMessages, QJsonObject{{QStringLiteral("lingue"), offered}, {QStringLiteral("testi"), texts}});
}

void read(const QJsonObject& root, Settings::All& s) {
    {
        if (root.contains(kTags)) {
            // The list is emptied first so that the file's tags replace those already there
            // instead of joining them. An empty list in the file therefore means no tags, not the
            // default ones.
            s.tags.clear();
            for (const QJsonValue& v : array(root.value(kTags))) {
                const QJsonObject o = object(v);
                // The values are matched to Tag's fields by position. The last three are all
                // booleans, so reordering them in the struct would still compile and swap their
                // meanings.
                s.tags.push_back({string(o.value(QStringLiteral("nome"))), string(o.value(QStringLiteral("colore"))),
                                  boolean(o.value(QStringLiteral("sulCliente"))),
                                  boolean(o.value(QStringLiteral("stampata"))),
                                  boolean(o.value(QStringLiteral("salute")))});
            }
        }
        if (root.contains(kEvents)) {
            s.events.clear();
            for (const QJsonValue& v : array(root.value(kEvents))) {
                const QJsonObject o = object(v);
                Settings::Event e;
                e.name = string(o.value(QStringLiteral("nome")));
                e.date = date(o.value(QStringLiteral("giorno")));
                e.meal = string(o.value(QStringLiteral("pasto")));
                // The end is not compared with the start: an end at or before it is valid and
                // means the evening runs past midnight.
                e.starts = minutes(o.value(QStringLiteral("inizio")));
                e.ends = minutes(o.value(QStringLiteral("fine")));
                e.coversLimit = optionalInteger(o.value(QStringLiteral("coperti")));
                for (const QJsonValue& c : array(o.value(QStringLiteral("menu")))) {
                    const QJsonObject course = object(c);
                    Settings::Course k;
                    k.name = string(course.value(QStringLiteral("portata")));
                    for (const QJsonValue& choice : array(course.value(QStringLiteral("scelte"))))
                        k.choices << string(choice);
                    // Courses and their choices are appended as they come, so the menu keeps the
                    // order it has in the file.
                    e.menu.push_back(k);
                }
                e.priceCents = integer(o.value(QStringLiteral("prezzoCentesimi")), 1e13);
                e.deposit = string(o.value(QStringLiteral("caparra")));
                s.events.push_back(e);
            }
        }
        if (root.contains(kMessages)) {
            const QJsonObject m = object(root.value(kMessages));
            s.messages = {};
            // The reset alone is not enough: a fresh value may already offer some languages, and
            // only those listed in the file should remain.
            s.messages.offered.clear();
            for (const QJsonValue& v : array(m.value(QStringLiteral("lingue")))) {
                const auto language = Languages::fromCode(string(v));
                // An unknown language code makes the whole reading fail; it is not dropped
                // quietly, which would lose an offered language without a word.
                if (!language)
                    throw Damaged{};
                s.messages.offered.push_back(*language);
            }
            for (const QJsonValue& v : array(m.value(QStringLiteral("testi")))) {
                const QJsonObject o = object(v);
                const auto kind = Messages::kindFromKey(string(o.value(QStringLiteral("messaggio"))));
                const auto language = Languages::fromCode(string(o.value(QStringLiteral("lingua"))));
                if (!kind || !language)
                    throw Damaged{};
                // If the file holds two texts for the same message and language, the later one
                // wins.
                s.messages.own[{*kind, *language}] = string(o.value(QStringLiteral("testo")));
            }
        }
    }
}

} // namespace OccasionsJson
