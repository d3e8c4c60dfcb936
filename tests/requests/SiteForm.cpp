// Impostazioni → Richieste → Modulo per il sito on the real window (offscreen): the page written from
// the saved settings, with every restaurant text escaped; filled in and sent as a browser sends a form
// by mail, the request reader gets every field back. The file is written whole or not at all: asked
// before it replaces one, and a read-only one is never replaced.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "help/OpenURL.h"
#include "inbox/Mime.h"
#include "inbox/RequestText.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "settings/Impostazioni.h"
#include "store/SettingsStore.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

namespace {

const QDate kToday(2026, 12, 16);
const QString kName = QStringLiteral("Trattoria \"Da Gino\" & <b>figli</b>");
const QString kClosure = QStringLiteral("Ferie</p><script>alert(1)</script>");

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Modulo per il sito clicked on the settings' Richieste tab; the boxes it showed.
QList<Dialogs::Shown> writeForm(QList<Dialogs::Button> answers = {Dialogs::No}) {
    Dialogs::clearShown();
    for (Dialogs::Button a : answers)
        Dialogs::queueAnswer(a);
    Modal::onNext([&](QDialog* dialog) {
        auto* tabs = child<QTabWidget>(dialog, "tabSezioni");
        tabs->setCurrentWidget(child(dialog, "tabRichieste"));
        QTest::mouseClick(child(dialog, "cmdModulo"), Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseClick(child(dialog, "cmdEsci"), Qt::LeftButton);
    });
    QTest::mouseClick(child(frmAvvio, "imgImpostazioni"), Qt::LeftButton);
    const QList<Dialogs::Shown> shown = Dialogs::shown();
    Dialogs::clearShown();
    return shown;
}

void saveSettings(const QString& folder, const QString& email) {
    Settings::All s = Settings::defaults();
    s.restaurant.name = kName;
    s.restaurant.email = email;
    s.restaurant.telephone = QStringLiteral("051 123456");
    Settings::Meal lunch;
    lunch.name = QStringLiteral("Pranzo <di lavoro>");
    lunch.starts = 12 * 60;
    lunch.ends = 14 * 60 + 30;
    lunch.days[0].open = false; // Monday: closed all day
    lunch.days[6].open = false; // Sunday: no lunch
    Settings::Meal dinner;
    dinner.name = QStringLiteral("Cena");
    dinner.starts = 19 * 60 + 10;
    dinner.ends = 22 * 60;
    dinner.days[0].open = false;
    s.meals = {lunch, dinner};
    s.closures = {{QDate(2026, 8, 10), QDate(2026, 8, 20), QStringLiteral("passata")},
                  {QDate(2027, 1, 7), QDate(2027, 1, 14), kClosure}};
    s.tables.tables = {{QStringLiteral("1"), QString(), 1, 4, {}, true},
                       {QStringLiteral("2"), QString(), 2, 6, {}, true},
                       {QStringLiteral("3"), QString(), 2, 8, {}, false}};
    for (Settings::Section section : {Settings::Section::Restaurant, Settings::Section::Meals,
                                      Settings::Section::Closures, Settings::Section::Tables})
        QCOMPARE(SettingsStore::saveTo(folder, section, s), QString());
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a browser makes of the page: the form's target and fields in page order (a select's options),
// and the texts of the page's paragraphs and heading.
struct Page {
    QString action, method, enctype;
    QStringList fields;                  // the names, in the order they are sent
    QHash<QString, QStringList> options; // a select's option values
    QHash<QString, QString> maxOf;
    QString heading;
    QStringList paragraphs;
    int scripts = 0;
};

Page parse(const QByteArray& html) {
    Page page;
    QXmlStreamReader xml(html);
    QString select;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString tag = xml.name().toString();
        const auto attr = [&](const char* name) { return xml.attributes().value(QLatin1String(name)).toString(); };
        if (tag == u"script") {
            ++page.scripts;
        } else if (tag == u"form") {
            page.action = attr("action");
            page.method = attr("method");
            page.enctype = attr("enctype");
        } else if (tag == u"input" || tag == u"textarea" || tag == u"select") {
            page.fields << attr("name");
            page.maxOf.insert(attr("name"), attr("max"));
            select = tag == u"select" ? attr("name") : QString();
        } else if (tag == u"option" && !attr("value").isEmpty()) {
            page.options[select] << attr("value");
        } else if (tag == u"h1") {
            page.heading = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (tag == u"p") {
            page.paragraphs << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (xml.hasError())
        qWarning("not well formed: %s at line %lld", qPrintable(xml.errorString()), xml.lineNumber());
    return xml.hasError() ? Page{} : page;
}

// The mail a browser has the mail program send for a form posted to a mailto: address with
// enctype text/plain: each field as "name=value" and CR LF, line breaks in a value as CR LF, the
// subject from the address, written by the customer's mail program.
QByteArray sentByBrowser(const Page& page, const QHash<QString, QString>& filled) {
    QString body;
    for (const QString& name : page.fields) {
        QString value = filled.value(name);
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
        body += name + u'=' + value + QStringLiteral("\r\n");
    }
    const QUrl url(page.action);
    const QString subject = QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
    return "From: Anna Verdi <anna@esempio.it>\r\nTo: " + url.path().toUtf8() + "\r\nSubject: " + subject.toUtf8() +
           "\r\nMessage-ID: <form-1@esempio.it>\r\nMIME-Version: 1.0\r\n"
           "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
           body.toUtf8();
}

} // namespace

class SiteFormTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        TMisc::setOpener({});
        Dialogs::clearShown();
    }

    // The page from the saved settings: the restaurant's name and closure notes come back as written
    // (escaped, the page stays one well-formed document with no script in it), the hours are the
    // meals' quarters of an hour, the party at most what the tables in use seat, the closed days said.
    // Filled as a customer would and sent by the browser, the reader takes every field from its line.
    void formFilledAndSentReadsBackWhole() {
        ProgramSandbox sandbox(kToday);
        saveSettings(sandbox.folder(), QStringLiteral("info+sito@trattoria.it"));
        WindowSetGuard windows;
        frmAvvio->show();
        QStringList opened;
        TMisc::setOpener([&](const QString& target) { opened << target; });
        const QList<Dialogs::Shown> shown = writeForm({Dialogs::Yes});
        QCOMPARE(shown.size(), 1);
        const QString path = QDir(sandbox.folder()).filePath(QStringLiteral("Modulo_Prenotazione.html"));
        QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(path)), qPrintable(shown[0].text));
        QCOMPARE(opened, QStringList{u'"' + QDir::toNativeSeparators(path) + u'"'});

        const QByteArray html = fileBytes(path);
        QVERIFY(!html.contains("<script"));
        const Page page = parse(html);
        QCOMPARE(page.heading, kName);
        QCOMPARE(page.scripts, 0);
        QVERIFY2(page.paragraphs.contains(QStringLiteral("Chiuso dal 07/01/2027 al 14/01/2027 (%1).").arg(kClosure)),
                 qPrintable(page.paragraphs.join(u'|')));
        QVERIFY(page.paragraphs.contains(QString::fromUtf8("Giorno di chiusura: lunedì.")));
        QVERIFY(page.paragraphs.contains(QString::fromUtf8("Pranzo <di lavoro>: chiuso la domenica.")));
        QVERIFY(!page.paragraphs.join(u' ').contains(QStringLiteral("passata"))); // over before today
        QCOMPARE(page.action, QStringLiteral("mailto:info%2Bsito@trattoria.it?subject=Prenotazione%20dal%20sito"));
        QCOMPARE(page.method, QStringLiteral("post"));
        QCOMPARE(page.enctype, QStringLiteral("text/plain"));
        QCOMPARE(page.fields, (QStringList{"Data", "Ora", "Persone", "Nome", "Telefono", "Email", "Note"}));
        QStringList hours = {"12:00", "12:15", "12:30", "12:45", "13:00", "13:15", "13:30", "13:45", "14:00", "14:15",
                             "19:15", "19:30", "19:45", "20:00", "20:15", "20:30", "20:45", "21:00", "21:15", "21:30",
                             "21:45"};
        QCOMPARE(page.options.value(QStringLiteral("Ora")), hours);
        QCOMPARE(page.maxOf.value(QStringLiteral("Persone")), QStringLiteral("10")); // tables 1 and 2, 3 not in use

        const QHash<QString, QString> filled = {
            {"Data", "2027-01-16"},       {"Ora", "20:30"},           {"Persone", "4"},
            {"Nome", "Anna Verdi"},        {"Telefono", "+39 333 1234567"}, {"Email", "anna.verdi@esempio.it"},
            {"Note", QString::fromUtf8("una persona è celiaca\nun seggiolone")}};
        const Mime::Message mail = Mime::read(sentByBrowser(page, filled));
        QCOMPARE(mail.subject, QStringLiteral("Prenotazione dal sito"));
        RequestText::Context context;
        context.arrived = kToday;
        context.today = kToday;
        context.senderName = mail.fromName;
        context.senderAddress = mail.fromAddress;
        const RequestText::Request r = RequestText::read(mail.body, context);
        QCOMPARE(r.day, std::optional<QDate>(QDate(2027, 1, 16)));
        QCOMPARE(r.time, std::optional<QTime>(QTime(20, 30)));
        QCOMPARE(r.persons, std::optional<int>(4));
        QCOMPARE(r.name, std::optional<QString>(QStringLiteral("Anna Verdi")));
        QCOMPARE(r.telephone, std::optional<QString>(QStringLiteral("+39 333 1234567")));
        QCOMPARE(r.email, std::optional<QString>(QStringLiteral("anna.verdi@esempio.it")));
        QCOMPARE(r.notes, std::optional<QString>(QString::fromUtf8("una persona è celiaca\nun seggiolone")));
        for (int f = 0; f < RequestText::FieldCount; ++f)
            QCOMPARE(r.sources[size_t(f)], RequestText::Source::Form);
        QVERIFY(r.warnings.isEmpty());

        // The optional fields left empty are sent empty: not found, nothing said about them, the
        // e-mail the sender's.
        QHash<QString, QString> bare = filled;
        for (const char* name : {"Telefono", "Email", "Note"})
            bare[QString::fromLatin1(name)].clear();
        const RequestText::Request b = RequestText::read(Mime::read(sentByBrowser(page, bare)).body, context);
        QCOMPARE(b.persons, std::optional<int>(4));
        QCOMPARE(b.telephone, std::optional<QString>());
        QCOMPARE(b.notes, std::optional<QString>());
        QCOMPARE(b.email, std::optional<QString>(QStringLiteral("anna@esempio.it")));
        QCOMPARE(b.sourceOf(RequestText::Field::Email), RequestText::Source::Sender);
        QVERIFY(b.warnings.isEmpty());
    }

    // Nothing is written without an address to send to; a file there already is replaced only when
    // the owner says so, a read-only one never, and no temporary file is left behind.
    void writtenWholeOrNotAtAll() {
        ProgramSandbox sandbox(kToday);
        const QString path = QDir(sandbox.folder()).filePath(QStringLiteral("Modulo_Prenotazione.html"));
        WindowSetGuard windows;
        frmAvvio->show();
        QList<Dialogs::Shown> shown = writeForm();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QString::fromUtf8("scrivetelo prima nella sezione \"Il ristorante\"")),
                 qPrintable(shown[0].text));
        QVERIFY(!QFile::exists(path));

        saveSettings(sandbox.folder(), QStringLiteral("info@trattoria.it"));
        QVERIFY(Raw::writeFile(path, "la pagina di prima"));
        shown = writeForm({Dialogs::No});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString::fromUtf8("Il file \"Modulo_Prenotazione.html\" esiste già.\r\n\r\nSi vuole "
                                                  "sostituirlo?"));
        QCOMPARE(shown[0].defaultButton, Dialogs::No);
        QCOMPARE(fileBytes(path), QByteArray("la pagina di prima"));

        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        shown = writeForm({Dialogs::Yes});
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].text.contains(QString::fromUtf8("è di sola lettura")), qPrintable(shown[1].text));
        QCOMPARE(fileBytes(path), QByteArray("la pagina di prima"));

        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        shown = writeForm({Dialogs::Yes, Dialogs::No});
        QCOMPARE(shown.size(), 2);
        QVERIFY(fileBytes(path).startsWith("<!DOCTYPE html>"));
        QCOMPARE(QDir(sandbox.folder()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(SiteFormTest)
#include "SiteForm.moc"
