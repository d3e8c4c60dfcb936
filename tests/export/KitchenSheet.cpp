// The kitchen's sheet from the startup screen's command, printed to PDF and read back with pdftotext:
// an event's covers and each choice's total with those still to choose, a meal's menus by covers,
// the allergies; cancelled bookings count in nothing.
#include "export/KitchenSheet.h"
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "store/GuestFacts.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One dinner event on the day under test, over the default settings. Antipasto has a single dish,
// so nobody needs to choose it and all 6 covers count for Tartare; the other two courses offer two
// dishes each and can leave covers undecided. The dish names must match the words in the choices
// the test stores.
Settings::All valentine() {
    Settings::All all = Settings::defaults();
    Settings::Event e;
    e.name = QStringLiteral("San Valentino");
    e.date = QDate(2022, 2, 14);
    e.meal = QStringLiteral("Cena");
    e.menu = {{QStringLiteral("Antipasto"), {QStringLiteral("Tartare")}},
              {QStringLiteral("Secondo"), {QStringLiteral("carne"), QStringLiteral("pesce")}},
              {QStringLiteral("Dolce"), {QString::fromUtf8("tiramisù"), QStringLiteral("sorbetto")}}};
    all.events = {e};
    return all;
}

// A raw archive card for 14/02/2022. The persons go in "Cel" and the menu in "Luogo"; minutes are
// fixed at 30, so hour "20" gives 20:30.
QByteArray booking(const QByteArray& meal, const QByteArray& hour, const QByteArray& customer,
                   const QByteArray& persons, const QByteArray& menu = {}) {
    return Raw::record({{"Data", "14/02/2022"},
                        {"OreApp", hour},
                        {"MinutiApp", "30"},
                        {"Ora", hour + ":30"},
                        {"Avviso", "0"},
                        {"Tipologia", meal},
                        {"Contatto", customer},
                        {"Cel", persons},
                        {"Luogo", menu},
                        {"Ottemperata", "No"}});
}

// Reads whichever report was shown last, so a test must open its sheet first. No report or a
// failed export gives an empty text, which then fails the caller's checks.
QString sheetText() {
    const Report::Template* report = KitchenSheet::lastReport();
    if (!report)
        return {};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cucina.pdf"));
    if (!report->exportPdf(pdf))
        return {};
    QProcess p;
    // "-layout" keeps what stands side by side on the page on one text line; the final "-" sends
    // the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    // Squeezes the padding that "-layout" adds to single spaces, but keeps line breaks, which the
    // caller splits on.
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}
} // namespace

class KitchenSheetTest : public QObject {
    Q_OBJECT
private slots:
    void theDaysTotalsForTheKitchen() {
        ProgramSandbox sandbox(QDate(2022, 2, 1));
        // The order matters: the cards are addressed below by position, counting from 1, so Rossi
        // is 1 and Bianchi 3. The two spellings of the tasting menu differ in case and spacing yet
        // count as one, 5 + 2 = 7.
        QVERIFY(sandbox.writeArchive(booking("Cena", "20", "Rossi Mario", "4") +
                                     booking("Cena", "21", "Verdi Anna", "2") +
                                     booking("Cena", "20", "Bianchi Luca", "3") +
                                     booking("Pranzo", "12", "Neri Sara", "5", "Menu degustazione") +
                                     booking("Pranzo", "13", "Gialli Ugo", "2", "menu  degustazione") +
                                     booking("Pranzo", "12", "Blu Carla", "1")));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), valentine()), QString());
        {
            Store store(sandbox.folder(), Store::Need::Write);
            const QString folder = sandbox.folder();
            // For 6 dinner covers, 3 carne and 1 pesce leave 2 to choose, and 4 tiramisù leave 2.
            // "senza glutine" is no dish of the event, so it is listed apart.
            MenuChoices::set(store.db(), 1, Archivio::readAt(folder, 1),
                             QString::fromUtf8("3 carne, 1 pesce, 4 tiramisù, 1 senza glutine"));
            MenuChoices::set(store.db(), 3, Archivio::readAt(folder, 3), QStringLiteral("3 carne"));
            // Cancelling takes out Bianchi's 3 covers and 3 carne: dinner is 4 + 2 = 6, lunch 5 +
            // 2 + 1 = 8, the day 14.
            Outcomes::set(store.db(), 3, Archivio::readAt(folder, 3), Outcome::Annullata, QString(),
                          QDateTime::currentDateTime());
            // The allergy is stored under the customer's name, not the booking; the sheet joins
            // the two.
            Profiles::set(store.db(), CustomerKey::ofName(QStringView(u"Rossi Mario")), {QStringLiteral("glutine")});
        }
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        // Differs from the sandbox's 1 February, so the sheet must follow the chosen day.
        frmAvvio->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"))->setSelectedDate(QDate(2022, 2, 14));
        auto* command = frmAvvio->findChild<ClickablePicture*>(QStringLiteral("btnFoglioCucina"));
        QVERIFY(command);
        QCOMPARE(command->accessibleName(), QStringLiteral("Foglio cucina del giorno scelto"));
        bool shown = false;
        // Set before the click, since the click opens the modal window.
        Modal::onNext([&](QDialog* window) { shown = window->objectName() == QStringLiteral("PreviewWindow"); });
        QTest::mouseClick(command, Qt::LeftButton);
        QVERIFY(shown);

        const QString text = sheetText();
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        const QStringList expected = {
            QString::fromUtf8("Foglio cucina — lunedì 14 febbraio 2022"),
            QStringLiteral("Coperti del giorno: 14"),
            QString::fromUtf8("Serata «San Valentino» — cena, 6 coperti"),
            QStringLiteral("Antipasto"),
            QStringLiteral("6 Tartare"),
            QStringLiteral("Secondo"),
            QStringLiteral("3 carne"),
            QStringLiteral("1 pesce"),
            QStringLiteral("2 ancora da scegliere"),
            QStringLiteral("Dolce"),
            QString::fromUtf8("4 tiramisù"),
            QStringLiteral("0 sorbetto"),
            QStringLiteral("2 ancora da scegliere"),
            QStringLiteral("Annotato e non nel menu: 1 senza glutine"),
            QString::fromUtf8("Pranzo — 3 prenotazioni, 8 coperti"),
            QStringLiteral("Menu prenotato"),
            QStringLiteral("7 Menu degustazione"),
            QStringLiteral("1 senza menu indicato"),
            QStringLiteral("Allergie e intolleranze"),
            QStringLiteral("20:30 Rossi Mario, 4 persone: glutine"),
        };
        // Compares only the leading lines; a sheet that is too short fails on size.
        QCOMPARE(lines.mid(0, expected.size()), expected);
        // Searches the whole text, including what follows the compared lines.
        QVERIFY(!text.contains(QStringLiteral("Bianchi")));
    }

    // A day without bookings says so.
    void anEmptyDay() {
        ProgramSandbox sandbox(QDate(2022, 2, 1));
        WindowSetGuard windows;
        // The preview is modal, so it needs a handler even with nothing to do in it.
        Modal::onNext([](QDialog*) {});
        KitchenSheet::show(frmAvvio, QDate(2022, 2, 15));
        QVERIFY(sheetText().contains(QStringLiteral("Nessuna prenotazione")));
    }
};

QTEST_MAIN(KitchenSheetTest)
#include "KitchenSheet.moc"
