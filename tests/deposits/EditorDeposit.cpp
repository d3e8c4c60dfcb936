// The deposit on the real editor: its line beside the outcome says what the rules ask and where the
// deposit stands (late in red); its window changes the state, and Richiedi caparra prepares the
// message by WhatsApp or e-mail, shown whole with the payment address before anything opens, then
// handed over percent-encoded; a no-show proposes keeping a paid deposit, a cancellation in time
// giving it back; without rules nothing of it shows.
#include "tests/editor/EditorHarness.h"

#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "deposits/DepositMark.h"
#include "help/LinkText.h"
#include "help/OpenURL.h"
#include "store/DepositStore.h"
#include "store/GuestFacts.h"
#include "store/SettingsStore.h"
#include "store/Store.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

namespace {
using Deposits::State;

// The moment all tests start from. Card 1's deadline, 17/12 at 20:30, is still ahead of it; card
// 3's, 14/12 at 20:00, passed fourteen hours earlier. Moving it changes which bookings are late
// and which cancellations are in time.
const QDateTime kNow(QDate(2021, 12, 15), QTime(10, 0));

// 20 € a head for parties from 6, due two days before the day; a payment address; a restaurant.
Settings::All restaurant(bool deposits = true) {
    // With deposits false the deposit rules stay at their defaults, which is how the tests get a
    // restaurant that asks for none.
    Settings::All s = Settings::defaults();
    s.restaurant.name = QStringLiteral("Da Gino");
    s.restaurant.telephone = QStringLiteral("06 1234567");
    if (deposits) {
        Deposits::Case c;
        c.fromPersons = 6;
        s.deposits.cases = {c};
        // The amount is in cents and per person: 2000 is 20 €, so a party of 8 owes 160 €.
        s.deposits.amount = Amount::ofCents(2000);
        // The deadline is counted back from the arrival, hour included: 19/12 at 20:30 less 48
        // hours gives 17/12 at 20:30.
        s.deposits.deadlineFrom = Deposits::DeadlineFrom::BeforeArrival;
        s.deposits.deadlineHours = 48;
        // A cancellation at least this far ahead gives the deposit back. At kNow, card 1 is 106
        // and a half hours away, well in time.
        s.deposits.refundHours = 48;
        // {importo} is replaced by the sum with a point and two decimals, 160.00. The address has
        // an & of its own, so the tests can see whether it survives inside another link.
        s.deposits.paymentLink = QStringLiteral("https://pay.example.it/gino?amount={importo}&note=caparra");
    }
    return s;
}

// The number of persons is kept in the field called Cel, and it decides whether a deposit is
// asked. The e-mail address is set on each card so that a request by mail has somewhere to go.
QByteArray booking(const char* date, const char* name, const char* persons, const char* hour = "20",
                   const char* minutes = "30") {
    QByteArray r = Raw::card(date, "2", Raw::No, name, hour, minutes);
    Raw::put(r, "Cel", persons);
    Raw::put(r, "Email", "mario@example.it");
    return r;
}

// 1: Rossi, 8 on 19/12 (160 € by 17/12 20:30); 2: a couple on 16/12 (none asked); 3: Bianchi, 6 on
// 16/12 at 20:00 (its deadline, 14/12 at 20:00, passed).
QByteArray archive() {
    return booking("19/12/2021", "Rossi Mario", "8") + booking("16/12/2021", "Verdi Anna", "2") +
           booking("16/12/2021", "Bianchi Luca", "6", "20", "00");
}

// Reads the card from the file at each call, so the editor gets the archive's current content
// together with the position it came from.
void show(const Editor& editor, int position) {
    editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), position), position);
}

// Opens the store anew and reads from the disk, so a check made with it proves that the editor
// saved the deposit and does not merely display it.
Deposits::CardDeposit stored(const Editor& editor, int position) {
    Store store(editor.sandbox.folder(), Store::Need::Read);
    return DepositStore::get(store.db(), position, Archivio::readAt(editor.sandbox.folder(), position));
}

LinkText* line(const Editor& editor) {
    return editor.get<LinkText>("lblCaparra");
}

// Opens the deposit's window from its line and hands it to fn.
void inWindow(const Editor& editor, const std::function<void(QDialog*)>& fn) {
    // The handler must be in place before the click: by the time mouseClick returns, the window
    // has already been shown and handled. The flag catches the case where no window came up, which
    // would otherwise leave fn's checks silently unrun.
    bool ran = false;
    Modal::onNext([&](QDialog* d) {
        ran = true;
        fn(d);
    });
    QTest::mouseClick(line(editor), Qt::LeftButton);
    // A failed QVERIFY leaves only this helper: the test is marked as failed but goes on after the
    // call.
    QVERIFY(ran);
}

// A missing widget, or one of another type, ends the whole run with its name, so callers can use
// the pointer without checking it.
template <typename T> T* in(QDialog* d, const char* name) {
    T* w = d->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Looks the state up by its value, not by its row, because the window offers only the states
// allowed at that moment and the rows shift with them. A state that is not offered gives -1, and
// the failure names it.
void chooseState(QDialog* d, State state) {
    auto* combo = in<QComboBox>(d, "cboStatoCaparra");
    const int i = combo->findData(int(state));
    QVERIFY2(i >= 0, qPrintable(Deposits::stateLabel(state)));
    combo->setCurrentIndex(i);
}

// Works the list by keyboard as a user would. Setting the index from code would not emit the
// activated signal, which QComboBox keeps for choices made by the user.
void chooseOutcome(const Editor& editor, Outcome outcome) {
    QComboBox* combo = editor.combo("cboEsito");
    combo->setFocus(Qt::TabFocusReason);
    // Relies on the Outcome values being the row numbers of the list. A positive difference means
    // so many presses of Down, a negative one Up, and zero leaves just Return.
    const int steps = int(outcome) - combo->currentIndex();
    // This first Down is there to open the list, not to move in it, so steps is worked out before
    // it. The next keys go to the list's view and must wait until it is visible.
    QTest::keyClick(combo, Qt::Key_Down);
    QTRY_VERIFY(combo->view()->isVisible());
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(combo->view(), steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    // Lets events posted by the choice run before the caller looks at the result.
    QApplication::processEvents();
}
} // namespace

// m_opened collects the targets the program would open, so no browser or mail program starts and
// the tests can read the links exactly as they were handed over.
class EditorDepositTest : public QObject {
    Q_OBJECT
    QStringList m_opened;
private slots:
    // Runs before each test. The dialogs shown, the clock and the opener are shared by the whole
    // process, so each test must start with them set again.
    void init() {
        Dialogs::clearShown();
        DepositMark::setNow(kNow);
        TMisc::setOpener([this](const QString& target) { m_opened << target; });
        m_opened.clear();
    }
    // Runs after each test, a failed one included. The opener captures this object and must not
    // outlive it, and one test moves the clock.
    void cleanup() {
        TMisc::setOpener({});
        DepositMark::setNow({});
    }

    // What the line says of each booking, and that it keeps clear of the history's icon.
    void theLineTellsWhatIsDue() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(archive()));
        // saveAllTo answers with an error text, so an empty string means saved. The rules are
        // written before the card is shown, as the line is worked out from them.
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        show(editor, 1);
        QVERIFY(line(editor)->isVisible());
        // 8 persons at 20 € make 160 €, due 48 hours before the arrival on 19/12 at 20:30.
        QCOMPARE(line(editor)->text(), QStringLiteral("Caparra: Da richiedere, 160 € entro il 17/12 alle 20:30"));
        QCOMPARE(line(editor)->color(), LinkText::normalColor());
        // The line has to fit between the customer's name on its left and the icon on its right,
        // without touching either, even with its longest parts, the sum and the deadline.
        QVERIFY(line(editor)->geometry().right() < editor.get<QWidget>("cmdStorico")->x());
        QVERIFY(editor.label("lblCliente")->geometry().right() < line(editor)->x());
        show(editor, 2);
        // Two persons are below the threshold of 6. The line stays and says that no deposit is
        // foreseen, because the restaurant does have rules.
        QCOMPARE(line(editor)->text(), QStringLiteral("Caparra: non prevista"));
        show(editor, 3);
        QCOMPARE(line(editor)->text(), QStringLiteral("Caparra da richiedere: scaduta il 14/12 alle 20:00"));
        QCOMPARE(line(editor)->color(), QColor(0xb0, 0x00, 0x20));
        // A new card has no deposit yet.
        editor.click("cmdNuovo");
        QVERIFY(!line(editor)->isVisible());
        // 496 is the label's width when no deposit line takes room beside it, the same as for a
        // restaurant without rules.
        QCOMPARE(editor.label("lblCliente")->width(), 496);
    }

    // With no rules and nothing stored the editor is as it was.
    void noRulesNoLine() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(archive()));
        // Card 1 is the party of 8 that would owe 160 € under the rules, so it is their absence
        // that hides the line, not the booking.
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant(false)), QString());
        show(editor, 1);
        QVERIFY(!line(editor)->isVisible());
        QCOMPARE(editor.label("lblCliente")->width(), 496);
    }

    // The request: the whole message with the address in full first, then WhatsApp or the mail program
    // opened with it percent-encoded, and the deposit asked from now.
    void requestPreparedAndSent_data() {
        QTest::addColumn<bool>("whatsApp");
        QTest::newRow("WhatsApp") << true;
        QTest::newRow("e-mail") << false;
    }
    void requestPreparedAndSent() {
        QFETCH(bool, whatsApp);
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(archive()));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        show(editor, 1);
        // Written out in full once and used in both rows: for the confirmation and for the text
        // decoded from the link. The sum reads 160 € in the sentence and 160.00 in the address.
        const QString message =
            QStringLiteral("Gentile Rossi Mario, per confermare la prenotazione da Da Gino per 8 persone il 19/12/2021 "
                           "alle 20:30 le chiediamo una caparra di 160 € (20 € a persona) entro il 17/12/2021 alle "
                           "20:30.\nPuò pagarla a questo indirizzo:\n"
                           "https://pay.example.it/gino?amount=160.00&note=caparra\n"
                           "Per informazioni risponda a questo messaggio o chiami il 06 1234567.");
        inWindow(editor, [&](QDialog* d) {
            QCOMPARE(in<QLabel>(d, "lblRegoleCaparra")->text(),
                     QStringLiteral("Le regole chiedono una caparra di 160 € (20 € a persona) entro il 17/12/2021 "
                                    "alle 20:30."));
            // The sum comes already filled in from the rules; the test does not type it.
            QCOMPARE(in<QLineEdit>(d, "txtSommaCaparra")->text(), QStringLiteral("160"));
            // The answer is queued before the click, because the confirmation is asked while the
            // click is being handled.
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(in<QPushButton>(d, whatsApp ? "btnRichiediWhatsApp" : "btnRichiediEmail"),
                              Qt::LeftButton);
        });
        const QList<Dialogs::Shown> boxes = Dialogs::shown();
        // A single box must appear. It shows the recipient, the whole message and then the payment
        // address again by itself, so the user sees where the money would go before anything
        // opens.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, Dialogs::Kind::Confirmation);
        QCOMPARE(boxes.first().text,
                 (whatsApp ? QStringLiteral("Il messaggio da inviare con WhatsApp al 333 1234567:\n\n")
                           : QStringLiteral("Il messaggio da inviare per posta elettronica a mario@example.it:\n\n")) +
                     message +
                     QStringLiteral("\n\nL'indirizzo di pagamento, per intero:\n"
                                    "https://pay.example.it/gino?amount=160.00&note=caparra\n\n") +
                     (whatsApp ? QStringLiteral("Aprire WhatsApp con il messaggio pronto da inviare?")
                               : QStringLiteral("Preparare il messaggio di posta?")));
        QCOMPARE(m_opened.size(), 1);
        const QString opened = m_opened.first();
        if (whatsApp) {
            // The card says 333 1234567; the link needs the number with the country prefix and
            // neither plus sign nor spaces, hence 393331234567.
            QVERIFY(opened.startsWith(QStringLiteral("https://wa.me/393331234567?text=Gentile%20Rossi%20Mario%2C")));
            // The address's own ?, = and & must be encoded as %3F, %3D and %26. A bare & would end
            // the text parameter, and the guest would receive an address cut off after
            // amount=160.00.
            QVERIFY(opened.contains(QStringLiteral("%0Ahttps%3A%2F%2Fpay.example.it%2Fgino%3Famount%3D160.00%26note"
                                                   "%3Dcaparra%0A")));
            // Decoding must give back the message exactly, line breaks, accents and euro sign
            // included.
            QCOMPARE(QUrlQuery(QUrl(opened)).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), message);
        } else {
            // The mail target arrives wrapped in double quotes, which have to be taken off before
            // it can be read as a URL.
            QVERIFY(opened.startsWith(QStringLiteral("\"mailto:mario@example.it?subject=Caparra%20per%20la%20"
                                                     "prenotazione%20del%2019%2F12%2F2021&body=Gentile")));
            const QUrl url(opened.mid(1, opened.size() - 2));
            QCOMPARE(QUrlQuery(url.query()).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), message);
            // A bare &note= would be taken as one more field of the mailto link, and the body
            // would stop before it.
            QVERIFY(!opened.contains(QStringLiteral("&note=")));
        }
        const Deposits::CardDeposit d = stored(editor, 1);
        QCOMPARE(d.state, State::Richiesta);
        QCOMPARE(d.amount, Amount::ofCents(16000));
        // The time of the request comes from the clock set in init, not from the system's.
        QCOMPARE(d.asked, kNow);
        // The card is not shown again in between, so the line must refresh itself when the request
        // is recorded.
        QCOMPARE(line(editor)->text(), QStringLiteral("Caparra: Richiesta il 15/12/2021 (160 €)"));
    }

    // A customer whose profile says English, at a restaurant that offers it: the request goes out in
    // English, with the same sum, deadline and payment address.
    void requestInTheGuestsLanguage() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(archive()));
        Settings::All all = restaurant();
        // Two conditions must meet: the restaurant offers English and the customer's profile asks
        // for it. This is the first; the store below holds the second.
        all.messages.offered = {Languages::Language::Italian, Languages::Language::English};
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), all), QString());
        {
            Store store(editor.sandbox.folder(), Store::Need::Write);
            // The language is filed under the customer's key, not under a card's position, so it
            // applies to the customer's bookings and not to this one alone. The scope closes the
            // store before the card is shown.
            CustomerLanguage::set(store.db(), CustomerKey::ofCustomer(QStringView(u"Rossi Mario")),
                                  Languages::Language::English);
        }
        show(editor, 1);
        inWindow(editor, [&](QDialog* d) {
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(in<QPushButton>(d, "btnRichiediWhatsApp"), Qt::LeftButton);
        });
        QCOMPARE(m_opened.size(), 1);
        const QString text =
            QUrlQuery(QUrl(m_opened.first())).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        QVERIFY2(text.startsWith(QStringLiteral("Dear Rossi Mario")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("160 €")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("https://pay.example.it/gino?amount=160.00&note=caparra")), qPrintable(text));
        // A brace left in the text would mean that a placeholder was not filled in.
        QVERIFY2(!text.contains(QLatin1Char('{')), qPrintable(text));
    }

    // No: nothing opens, nothing is stored; no number: told, nothing opens.
    void requestStepsBack() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(archive()));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        show(editor, 1);
        inWindow(editor, [&](QDialog* d) {
            Dialogs::queueAnswer(Dialogs::No);
            QTest::mouseClick(in<QPushButton>(d, "btnRichiediWhatsApp"), Qt::LeftButton);
            // Saying No goes back to the window instead of closing it, so the user can still
            // choose something else; the test then leaves it by btnAnnulla.
            QVERIFY(d->isVisible());
            QTest::mouseClick(in<QPushButton>(d, "btnAnnulla"), Qt::LeftButton);
        });
        QCOMPARE(m_opened, QStringList());
        // The state is still the one a booking has before any request, so the refusal left no
        // trace.
        QCOMPARE(stored(editor, 1).state, State::DaRichiedere);
    }

    // Paid, then the outcome: a no-show proposes keeping it, a cancellation two days ahead giving it back.
    void outcomeProposesWhatFollows_data() {
        // The outcome and the state travel as int, because a test column needs a type known to
        // Qt's meta-type system; the test converts the outcome back and compares the state as a
        // number.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("proposed");
        QTest::addColumn<QString>("question");
        QTest::newRow("no-show") << int(Outcome::NonPresentata) << int(State::Trattenuta)
                                 << QStringLiteral("La prenotazione aveva una caparra pagata di 160 €. Segnarla come "
                                                   "trattenuta?");
        QTest::newRow("cancelled in time")
            << int(Outcome::Annullata) << int(State::Restituita)
            << QStringLiteral("La prenotazione è stata annullata in tempo e aveva una caparra pagata di 160 €. "
                              "Segnarla come restituita?");
    }
    void outcomeProposesWhatFollows() {
        QFETCH(int, outcome);
        QFETCH(int, proposed);
        QFETCH(QString, question);
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(archive()));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        show(editor, 1);
        inWindow(editor, [&](QDialog* d) {
            chooseState(d, State::Pagata);
            // Only a day can be entered. It is stored with noon as its time, as the check on paid
            // below shows.
            in<QDateEdit>(d, "txtGiornoCaparra")->setDate(QDate(2021, 12, 14));
            QTest::mouseClick(in<QPushButton>(d, "btnRegistra"), Qt::LeftButton);
        });
        // Recording a payment asks nothing, so the boxes read later can only come from the change
        // of outcome.
        QCOMPARE(Editor::boxes(), QStringList());
        QCOMPARE(stored(editor, 1).state, State::Pagata);
        QCOMPARE(stored(editor, 1).paid, QDateTime(QDate(2021, 12, 14), QTime(12, 0)));
        QCOMPARE(line(editor)->text(), QStringLiteral("Caparra: Pagata il 14/12/2021 (160 €)"));

        // A cancellation opens a window of its own, closed with btnConferma, so its handler must
        // be registered before the outcome is chosen. The no-show row registers none.
        if (Outcome(outcome) == Outcome::Annullata)
            Modal::onNext([](QDialog* d) {
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnConferma")), Qt::LeftButton);
            });
        Dialogs::queueAnswer(Dialogs::Yes);
        chooseOutcome(editor, Outcome(outcome));
        const QStringList boxes = Editor::boxes();
        QVERIFY2(boxes.size() >= 1, qPrintable(boxes.join('\n')));
        // Each box is given as its kind, a bar and its text. The question about the deposit must
        // be the first one shown.
        QCOMPARE(boxes.first(), QStringLiteral("confirmation|") + question);
        QCOMPARE(int(stored(editor, 1).state), proposed);
        // Keeping or returning the deposit changes its state but not its sum: 160 € stays on
        // record and in the line.
        QCOMPARE(stored(editor, 1).amount, Amount::ofCents(16000));
        QVERIFY(line(editor)->text().endsWith(QStringLiteral("(160 €)")));
    }

    // Not in time, or not paid: nothing is proposed.
    void nothingProposedOtherwise() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(archive()));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        // Replaces the time set by init for the rest of this test. Under 48 hours remain before
        // 19/12 at 20:30, so the cancellation no longer gives a right to the money.
        DepositMark::setNow(QDateTime(QDate(2021, 12, 18), QTime(10, 0))); // 34 hours before: too late
        show(editor, 1);
        inWindow(editor, [&](QDialog* d) {
            chooseState(d, State::Pagata);
            QTest::mouseClick(in<QPushButton>(d, "btnRegistra"), Qt::LeftButton);
        });
        Modal::onNext([](QDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnConferma")), Qt::LeftButton);
        });
        chooseOutcome(editor, Outcome::Annullata);
        // Boxes of other kinds are allowed here; only a confirmation would mean that something was
        // proposed.
        for (const QString& box : Editor::boxes())
            QVERIFY2(!box.startsWith(QStringLiteral("confirmation|")), qPrintable(box));
        // The payment stays as recorded: a late cancellation changes nothing unless the user does
        // it.
        QCOMPARE(stored(editor, 1).state, State::Pagata);

        show(editor, 2); // no deposit: a no-show asks nothing of it
        chooseOutcome(editor, Outcome::NonPresentata);
        for (const QString& box : Editor::boxes())
            QVERIFY2(!box.startsWith(QStringLiteral("confirmation|")), qPrintable(box));
    }

    // Not asked, with its reason; the states the window offers follow what each allows.
    void notAskedWithAReason() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(archive()));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        show(editor, 3);
        inWindow(editor, [&](QDialog* d) {
            auto* states = in<QComboBox>(d, "cboStatoCaparra");
            QStringList offered;
            for (int i = 0; i < states->count(); ++i)
                offered << states->itemText(i);
            // Compared in order. Trattenuta and Restituita are missing, since a deposit that was
            // never paid can be neither kept nor given back.
            QCOMPARE(offered, (QStringList{QStringLiteral("Da richiedere"), QStringLiteral("Richiesta"),
                                           QStringLiteral("Pagata"), QStringLiteral("Non richiesta")}));
            chooseState(d, State::NonRichiesta);
            // Choosing the state switches the fields at once: the reason opens for writing, while
            // the sum closes because nothing is being asked.
            QVERIFY(in<QLineEdit>(d, "txtMotivoCaparra")->isEnabled());
            QVERIFY(!in<QLineEdit>(d, "txtSommaCaparra")->isEnabled());
            in<QLineEdit>(d, "txtMotivoCaparra")->setText(QStringLiteral("cliente abituale"));
            QTest::mouseClick(in<QPushButton>(d, "btnRegistra"), Qt::LeftButton);
        });
        QCOMPARE(stored(editor, 3).state, State::NonRichiesta);
        QCOMPARE(stored(editor, 3).reason, QStringLiteral("cliente abituale"));
        QCOMPARE(line(editor)->text(), QStringLiteral("Caparra: Non richiesta: cliente abituale"));
        // The deadline of 14/12 is still past, but it counts only while a deposit is being asked
        // for, so the red goes.
        QCOMPARE(line(editor)->color(), LinkText::normalColor()); // no longer late
    }
};

// The editor is made of widgets, which need a full QApplication; QTEST_MAIN creates it.
QTEST_MAIN(EditorDepositTest)
#include "EditorDeposit.moc"
