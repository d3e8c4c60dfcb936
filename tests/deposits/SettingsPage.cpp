// Impostazioni → Caparre on the real window: the rules typed in are saved as the owner means them and
// read back the same; bad input is refused with its message at its field, nothing saved.
#include "settings/Impostazioni.h"
#include "app/Avvio.h"
#include "app/Windows.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {
// Finds a descendant of the window by object name and type. A missing one aborts the run with its
// name, so callers use the pointer without checking it.
template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Opens the settings from the startup window, turns to the Caparre tab and runs fn on the dialog.
// The handler has to be queued before the click, because the click is what opens the dialog, and
// the check on ran right after it expects the handler to have finished.
void withPage(const std::function<void(TfrmImpostazioni*)>& fn) {
    bool ran = false;
    Modal::onNext([&](QDialog* dialog) {
        auto* w = qobject_cast<TfrmImpostazioni*>(dialog);
        // A failed check here leaves only the lambda. Since ran is set after it, a dialog of
        // another type also fails the check at the end of withPage.
        QVERIFY(w);
        ran = true;
        // Qt reports a focus widget only for the active window, and the tests of refused input
        // compare QApplication::focusWidget().
        QApplication::setActiveWindow(w);
        auto* tabs = child<QTabWidget>(w, "tabSezioni");
        tabs->setCurrentWidget(child(w, "tabCaparre"));
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Caparre"));
        QCOMPARE(w->section(), Settings::Section::Deposits);
        fn(w);
    });
    QTest::mouseClick(child(frmAvvio, "imgImpostazioni"), Qt::LeftButton);
    QVERIFY(ran);
}

// Replaces the field's text through key events, as a user would, rather than with setText. An
// empty text just clears the field.
void type(QWidget* w, const char* field, const QString& text) {
    auto* e = child<QLineEdit>(w, field);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

// One case for parties from 8 on Friday and Saturday evenings at Christmas.
void fillChristmas(QWidget* w) {
    // The count of one row after the click also shows that the page started with no case. Saving
    // is left to the caller, so that a test can spoil one value first.
    QTest::mouseClick(child(w, "cmdAggiungiCaso"), Qt::LeftButton);
    auto* grid = child<QTableWidget>(w, "grdCaparre");
    QCOMPARE(grid->rowCount(), 1);
    grid->item(0, 0)->setText(QStringLiteral("8"));
    // Columns 1 to 7 are the weekdays from Monday, so d == 4 is Friday and d == 5 is Saturday. The
    // other days are unchecked explicitly, whatever a new row starts with.
    for (int d = 0; d < 7; ++d)
        grid->item(0, 1 + d)->setCheckState(d == 4 || d == 5 ? Qt::Checked : Qt::Unchecked);
    grid->item(0, 8)->setText(QStringLiteral("Cena"));
    // Two periods parted by a semicolon: a range with a note, and a single day without one.
    grid->item(0, 9)->setText(QStringLiteral("20/12/2021-06/01/2022 Feste; 14/02/2022"));
    // The comma is the decimal sign: "12,5" is stored as 1250 cents and shown again as "12,50".
    type(w, "txtSommaCaparra", QStringLiteral("12,5"));
    child<QSpinBox>(w, "txtOreCaparra")->setValue(48);
    // Index 1 is the choice stored as DeadlineFrom::BeforeArrival.
    child<QComboBox>(w, "cboCaparraDa")->setCurrentIndex(1);
    child<QSpinBox>(w, "txtOreRestituzione")->setValue(72);
    type(w, "txtLinkPagamento", QStringLiteral("https://pay.example.it/gino?amount={importo}"));
}

// A file that cannot be opened gives "(none)", so it is told apart from an empty one when two
// readings are compared.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}
} // namespace

// Each test works in its own sandbox folder through the real dialog, then looks at what reached
// the disk, not only at what the window shows.
class DepositsSettingsPageTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Dialogs::clearShown(); }

    // Typed, saved, stored as the owner means it, and shown again as typed.
    void rulesAreSavedAsTyped() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        frmAvvio->show();
        withPage([&](TfrmImpostazioni* w) {
            fillChristmas(w);
            QTest::mouseClick(child(w, "cmdSalva"), Qt::LeftButton);
            // A successful save opens no box: the confirmation appears only in the panInfo label.
            QCOMPARE(Dialogs::shown().size(), 0);
            QCOMPARE(child<QLabel>(w, "panInfo")->text(), QStringLiteral("Caparre: impostazioni salvate."));
        });
        const SettingsStore::Loaded loaded = SettingsStore::loadFrom(sandbox.folder());
        // The flag tells rules really stored for this section from defaults that happen to be
        // equal.
        QVERIFY(loaded.saved[size_t(Settings::Section::Deposits)]);
        Deposits::Rules expected;
        Deposits::Case c;
        c.fromPersons = 8;
        c.weekdays = {false, false, false, false, true, true, false};
        c.meals = {QStringLiteral("Cena")};
        // A single day is stored as a period that starts and ends on it, here 14/02/2022 twice,
        // with an empty note.
        c.periods = {{QDate(2021, 12, 20), QDate(2022, 1, 6), QStringLiteral("Feste")},
                     {QDate(2022, 2, 14), QDate(2022, 2, 14), QString()}};
        expected.cases = {c};
        expected.amount = Amount::ofCents(1250);
        // fillChristmas does not touch this choice, so the value expected is the one the page
        // starts with.
        expected.per = Deposits::Per::Person;
        expected.deadlineHours = 48;
        expected.deadlineFrom = Deposits::DeadlineFrom::BeforeArrival;
        expected.refundHours = 72;
        expected.paymentLink = QStringLiteral("https://pay.example.it/gino?amount={importo}");
        QCOMPARE(loaded.settings.deposits, expected);

        // Opening the dialog a second time shows the stored rules turned back into text, in the
        // same form the owner typed.
        withPage([&](TfrmImpostazioni* w) {
            auto* grid = child<QTableWidget>(w, "grdCaparre");
            QCOMPARE(grid->item(0, 9)->text(), QStringLiteral("20/12/2021-06/01/2022 Feste; 14/02/2022"));
            QCOMPARE(child<QLineEdit>(w, "txtSommaCaparra")->text(), QStringLiteral("12,50"));
            QCOMPARE(child<QComboBox>(w, "cboCaparraDa")->currentIndex(), 1);
            // A case with nothing set is every booking.
            grid->setCurrentCell(0, 8);
            // The row to remove is the one of the current cell, which is why a cell of row 0 is
            // selected first. The row added afterwards is saved exactly as it comes.
            QTest::mouseClick(child(w, "cmdTogliCaso"), Qt::LeftButton);
            QTest::mouseClick(child(w, "cmdAggiungiCaso"), Qt::LeftButton);
            QTest::mouseClick(child(w, "cmdSalva"), Qt::LeftButton);
            QCOMPARE(Dialogs::shown().size(), 0);
        });
        // The inner braces stand for one default Case, so this expects a list of one case, not an
        // empty list.
        QCOMPARE(SettingsStore::loadFrom(sandbox.folder()).settings.deposits.cases, std::vector<Deposits::Case>{{}});
    }

    // Each mistake: its message, the focus on what has to change, the store untouched.
    void badInputIsRefusedAtTheField_data() {
        QTest::addColumn<std::function<void(QWidget*)>>("edit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("column"); // in the grid; -1 for a field
        using Edit = std::function<void(QWidget*)>;
        // Builds an edit that runs later, on row 0 of the grid, once fillChristmas has added that
        // row. It keeps the pointer to the text, not a copy, so pass string literals only.
        const auto cell = [](int column, const char* text) {
            return Edit([=](QWidget* w) { child<QTableWidget>(w, "grdCaparre")->item(0, column)->setText(text); });
        };
        // Messages count rows from 1, while the grid counts from 0.
        QTest::newRow("persons not a number")
            << cell(0, "otto")
            << QStringLiteral("Nel caso della riga 1 «otto» non è un numero di persone: scrivete da quante persone si "
                              "chiede la caparra (1 per ogni prenotazione).")
            << "grdCaparre" << 0;
        // With all seven days off no single cell is at fault, so the first day's column, 1, is
        // expected to be current.
        QTest::newRow("no day") << Edit([](QWidget* w) {
            for (int d = 0; d < 7; ++d)
                child<QTableWidget>(w, "grdCaparre")->item(0, 1 + d)->setCheckState(Qt::Unchecked);
        }) << QStringLiteral("Il caso della riga 1 non vale in nessun giorno: scegliete almeno un giorno della settimana.")
                                << "grdCaparre" << 1;
        // The text has the form of a date, but February has no 31st.
        QTest::newRow("period unreadable")
            << cell(9, "31/02/2022")
            << QStringLiteral("Nel caso della riga 1 il periodo «31/02/2022» non si legge: scrivete un giorno (24/12/2026) "
                              "o un periodo (24/12/2026-26/12/2026), con una nota se volete, e separate i periodi con "
                              "il punto e virgola.")
            << "grdCaparre" << 9;
        // Meals are parted by commas and compared without regard to case; the message quotes the
        // second spelling.
        QTest::newRow("meal twice") << cell(8, "Cena, cena")
                                    << QStringLiteral("Nel caso della riga 1 «cena» è indicato due volte: lasciatelo "
                                                      "una volta sola.")
                                    << "grdCaparre" << 8;
        QTest::newRow("sum unreadable") << Edit([](QWidget* w) { type(w, "txtSommaCaparra", QStringLiteral("-5")); })
                                        << QStringLiteral("La somma non può essere negativa: indicate una somma in euro "
                                                          "senza il segno meno.")
                                        << "txtSommaCaparra" << -1;
        // The link still fills the field, so the refusal is about its scheme and not about a
        // missing way to pay.
        QTest::newRow("plain http") << Edit([](QWidget* w) {
            type(w, "txtLinkPagamento", QStringLiteral("http://pay.example.it/gino"));
        }) << QStringLiteral("L'indirizzo di pagamento deve cominciare con https://: solo un indirizzo sicuro della "
                             "vostra banca o del vostro servizio di pagamento.")
                                    << "txtLinkPagamento" << -1;
        // fillChristmas gives only the link, so clearing it leaves neither a link nor bank
        // details.
        QTest::newRow("no way to pay") << Edit([](QWidget* w) { type(w, "txtLinkPagamento", QString()); })
                                       << QStringLiteral("Indicate come il cliente paga la caparra: l'indirizzo di "
                                                         "pagamento della vostra banca o del vostro servizio di "
                                                         "pagamento, le coordinate per il bonifico, o entrambi.")
                                       << "txtLinkPagamento" << -1;
        // The last digit is 7 where the next row's accepted IBAN has 6, so the check digits no
        // longer match. The holder is filled in so that the IBAN is what gets refused, and the
        // message repeats it with its blanks as typed.
        QTest::newRow("IBAN wrong") << Edit([](QWidget* w) {
            type(w, "txtIntestatario", QStringLiteral("Trattoria Da Gino"));
            type(w, "txtIban", QStringLiteral("IT60 X054 2811 1010 0000 0123 457"));
        }) << QStringLiteral("L'IBAN IT60 X054 2811 1010 0000 0123 457 non è corretto (le cifre di controllo non "
                             "tornano): controllate di averlo copiato senza errori.")
                                    << "txtIban" << -1;
        // Holder and IBAN are both acceptable here, which leaves the sixteen digits in the reason
        // as the cause of the refusal.
        QTest::newRow("card number in the reason") << Edit([](QWidget* w) {
            type(w, "txtIntestatario", QStringLiteral("Trattoria Da Gino"));
            type(w, "txtIban", QStringLiteral("IT60X0542811101000000123456"));
            type(w, "txtCausale", QStringLiteral("carta 4111 1111 1111 1111"));
        }) << QStringLiteral("La causale sembra contenere i dati di una carta di pagamento o una password: Mensoria "
                             "non chiede né conserva numeri di carta, codici di sicurezza o credenziali della "
                             "banca. Toglieteli.")
                                                   << "txtCausale" << -1;
    }
    void badInputIsRefusedAtTheField() {
        QFETCH(std::function<void(QWidget*)>, edit);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(int, column);
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        frmAvvio->show();
        withPage([&](TfrmImpostazioni* w) {
            // Saving the untouched page first gives a settled store to compare with, so a later
            // difference in its bytes could come only from the refused save.
            QTest::mouseClick(child(w, "cmdSalva"), Qt::LeftButton); // the rules as they start: nothing asked
            QCOMPARE(Dialogs::shown().size(), 0);
            const QByteArray before = fileBytes(Store::pathIn(sandbox.folder()));
            // The page is first filled with values that rulesAreSavedAsTyped saves without a
            // warning; edit then spoils it, so the warning can be put down to that edit.
            fillChristmas(w);
            edit(w);
            // type() leaves the focus in the field it wrote to. Moving it to the button makes the
            // focus check below prove that the refusal brought it back.
            child(w, "cmdSalva")->setFocus();
            Dialogs::clearShown();
            QTest::mouseClick(child(w, "cmdSalva"), Qt::LeftButton);
            QCOMPARE(Dialogs::shown().size(), 1);
            QCOMPARE(Dialogs::shown().first().kind, Dialogs::Kind::Warning);
            if (!message.isEmpty())
                QCOMPARE(Dialogs::shown().first().text, message);
            QCOMPARE(QApplication::focusWidget(), child(w, focus.toLatin1().constData()));
            // For a mistake in the grid, focus on the table is not enough: the current cell must
            // be the one to change.
            if (column >= 0) {
                QCOMPARE(child<QTableWidget>(w, "grdCaparre")->currentRow(), 0);
                QCOMPARE(child<QTableWidget>(w, "grdCaparre")->currentColumn(), column);
            }
            // Comparing the whole file shows that nothing at all was written, not even the values
            // that were right.
            QCOMPARE(fileBytes(Store::pathIn(sandbox.folder())), before);
            Dialogs::clearShown();
            // The answer must be queued before Escape brings up the question. That the question
            // comes at all shows that the refused changes are still pending in the page.
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::keyClick(w, Qt::Key_Escape);
            QCOMPARE(Dialogs::shown().size(), 1);
            QCOMPARE(Dialogs::shown().first().text,
                     QStringLiteral("Le modifiche alla sezione \"Caparre\" non sono salvate. Uscire senza salvarle?"));
        });
    }
};

QTEST_MAIN(DepositsSettingsPageTest)
#include "SettingsPage.moc"
