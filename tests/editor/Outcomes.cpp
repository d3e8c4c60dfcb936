// The outcome beside Impegno assolto, the card's history and the customer's profile, on the real
// editor: each closing outcome ticks the box and writes the very bytes a save of the tick writes;
// unticking takes it away; Confermata writes nothing to the archive; without a store that can be read
// the editor saves as ever; the profile's lines and the save's warnings.
#include "EditorHarness.h"

#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "store/History.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/Store.h"
#include "support/RealMessageBox.h"
#include "support/UnwritableFile.h"
#include "tests/store/ByHand.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// Picks an entry of the outcome control from the keyboard, as the owner does: on the control, Down
// opens its list (stepping through the outcomes there chooses nothing yet), then arrows and Enter.
void chooseOutcome(const Editor& editor, Outcome outcome) {
    QComboBox* combo = editor.combo("cboEsito");
    combo->setFocus(Qt::TabFocusReason);
    const int steps = int(outcome) - combo->currentIndex();
    QTest::keyClick(combo, Qt::Key_Down);
    QTRY_VERIFY(combo->view()->isVisible());
    QCOMPARE(Editor::boxes(), QStringList()); // nothing chosen, nothing saved yet
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(combo->view(), steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QApplication::processEvents();
}

void show(const Editor& editor, int position) {
    editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), position), position);
}

CardOutcome storedOutcome(const Editor& editor, int position) {
    Store store(editor.sandbox.folder(), Store::Need::Read);
    return store.canRead() ? Outcomes::get(store.db(), position, Archivio::readAt(editor.sandbox.folder(), position))
                           : CardOutcome{};
}

// The archive after the specified save of card 2 with the tick as given, in a sandbox of its own.
QByteArray savedWithTick(bool ticked) {
    Editor reference;
    if (!reference.sandbox.writeArchive(cards(3)))
        return {};
    show(reference, 2);
    if (reference.check()->isChecked() != ticked)
        QTest::mouseClick(reference.check(), Qt::LeftButton, {}, QPoint(6, reference.check()->height() / 2));
    reference.click("cmdSalva");
    Editor::boxes();
    return reference.sandbox.archiveBytes();
}
} // namespace

class EditorOutcomesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Dialogs::clearShown(); }

    void closingOutcomesTickAndSaveAsTheTickDoes_data() {
        QTest::addColumn<int>("outcome");
        QTest::newRow("Arrivata") << int(Outcome::Arrivata);
        QTest::newRow("Non presentata") << int(Outcome::NonPresentata);
        QTest::newRow("Annullata") << int(Outcome::Annullata);
    }
    void closingOutcomesTickAndSaveAsTheTickDoes() {
        QFETCH(int, outcome);
        const QByteArray ticked = savedWithTick(true);
        const QByteArray unticked = savedWithTick(false);
        QVERIFY(ticked != cards(3));

        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        show(editor, 2);
        QVERIFY(!editor.check()->isChecked());
        bool asked = false;
        if (Outcome(outcome) == Outcome::Annullata)
            Modal::onNext([&](QDialog* d) {
                asked = true;
                d->findChild<QLineEdit*>(QStringLiteral("txtMotivo"))->setText(QStringLiteral("  Febbre  "));
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnConferma")), Qt::LeftButton);
            });
        chooseOutcome(editor, Outcome(outcome));

        QCOMPARE(asked, Outcome(outcome) == Outcome::Annullata);
        QVERIFY(editor.check()->isChecked());
        QCOMPARE(Editor::boxes(), QStringList{kSavedInPlace});
        QCOMPARE(editor.sandbox.archiveBytes(), ticked);
        const CardOutcome stored = storedOutcome(editor, 2);
        QCOMPARE(int(stored.outcome), outcome);
        QCOMPARE(stored.reason, Outcome(outcome) == Outcome::Annullata ? QStringLiteral("Febbre") : QString());
        show(editor, 1);
        show(editor, 2);
        QCOMPARE(editor.combo("cboEsito")->currentIndex(), outcome);

        // Unticked and saved: the outcome goes, the bytes are those of the unticked save.
        QTest::mouseClick(editor.check(), Qt::LeftButton, {}, QPoint(6, editor.check()->height() / 2));
        QCOMPARE(editor.combo("cboEsito")->currentIndex(), int(Outcome::None));
        editor.click("cmdSalva");
        QCOMPARE(editor.sandbox.archiveBytes(), unticked);
        QCOMPARE(storedOutcome(editor, 2), CardOutcome{});
    }

    // Confermata ticks nothing and leaves the archive as it was; a save afterwards keeps it.
    void confirmedTicksNothing() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        show(editor, 3);
        chooseOutcome(editor, Outcome::Confermata);
        QVERIFY(!editor.check()->isChecked());
        QCOMPARE(editor.sandbox.archiveBytes(), cards(3));
        QCOMPARE(Editor::boxes(), QStringList());
        QCOMPARE(storedOutcome(editor, 3).outcome, Outcome::Confermata);
        editor.setText("txtNote", QStringLiteral("Tavolo vicino alla finestra"));
        editor.click("cmdSalva");
        QCOMPARE(storedOutcome(editor, 3).outcome, Outcome::Confermata);
    }

    // A refused save (a required field emptied) stores nothing and puts the box back.
    void aRefusedSaveSetsNothing() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(2)));
        show(editor, 1);
        editor.setText("txtCel", QString());
        chooseOutcome(editor, Outcome::Arrivata);
        QCOMPARE(Editor::boxes().size(), 1); // the specified warning about the persons
        QVERIFY(!editor.check()->isChecked());
        QCOMPARE(editor.combo("cboEsito")->currentIndex(), int(Outcome::None));
        QCOMPARE(editor.sandbox.archiveBytes(), cards(2));
        QCOMPARE(storedOutcome(editor, 1), CardOutcome{});
    }

    // A store written by a newer program cannot be read: no outcome control, and the save writes and
    // says exactly what it always did.
    void anUnreadableStoreLeavesTheEditorAsItWas() {
        const QByteArray expected = savedWithTick(true);
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        {
            Sql::Database db(Store::pathIn(editor.sandbox.folder()), Sql::Database::Mode::ReadWriteCreate);
            db.exec("CREATE TABLE t (x); PRAGMA user_version = 99;");
        }
        const QByteArray storeBytes = Raw::readFile(Store::pathIn(editor.sandbox.folder()));
        editor.window()->hide();
        editor.open(); // opens the store afresh
        show(editor, 2);
        QVERIFY(!editor.combo("cboEsito")->isVisible());
        QTest::mouseClick(editor.check(), Qt::LeftButton, {}, QPoint(6, editor.check()->height() / 2));
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kSavedInPlace});
        QCOMPARE(editor.sandbox.archiveBytes(), expected);
        QCOMPARE(Raw::readFile(Store::pathIn(editor.sandbox.folder())), storeBytes);
    }

    // A store that can be read but not written: the outcome stays on show and says why at the control
    // (hover, status line); choosing one, closing or not, tells the owner and writes nothing anywhere;
    // Storico says that what is saved now leaves no line in it.
    void aStoreThatCannotBeWrittenSaysSo() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        {
            Store store(editor.sandbox.folder(), Store::Need::Write);
            Outcomes::set(store.db(), 2, Archivio::readAt(editor.sandbox.folder(), 2), Outcome::Confermata, QString(),
                          QDateTime(QDate(2021, 12, 1), QTime(12, 0)));
        }
        const QByteArray storeBytes = Raw::readFile(Store::pathIn(editor.sandbox.folder()));
        UnwritableFile unwritable(Store::pathIn(editor.sandbox.folder()));
        REQUIRE_UNWRITABLE(unwritable);
        editor.window()->hide();
        editor.open();
        show(editor, 2);
        QComboBox* combo = editor.combo("cboEsito");
        QVERIFY(combo->isVisible());
        QCOMPARE(combo->currentIndex(), int(Outcome::Confermata));
        const QString why = QStringLiteral("L'esito non si può registrare: il file Archivio_Prenotazioni.sqlite è di "
                                           "sola lettura.");
        QCOMPARE(combo->toolTip(), why);
        QCOMPARE(combo->accessibleDescription(), why);
        QTest::mouseMove(combo);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(combo, &move);
        QCOMPARE(editor.label("panInfo")->text(), why);

        for (Outcome tried : {Outcome::NonPresentata, Outcome::None}) {
            chooseOutcome(editor, tried);
            const QStringList told = Editor::boxes();
            QCOMPARE(told.size(), 1);
            QVERIFY2(told[0].startsWith(QStringLiteral("warning|L'esito non è stato registrato.")) &&
                         told[0].contains(QStringLiteral("sola lettura")),
                     qPrintable(told[0]));
            QCOMPARE(combo->currentIndex(), int(Outcome::Confermata));
            QVERIFY(!editor.check()->isChecked());
        }
        QCOMPARE(editor.sandbox.archiveBytes(), cards(3));
        QCOMPARE(Raw::readFile(Store::pathIn(editor.sandbox.folder())), storeBytes);

        QString notice;
        Modal::onNext([&](QDialog* d) {
            if (auto* label = d->findChild<QLabel*>(QStringLiteral("lblNonRegistrate")))
                notice = label->text();
        });
        editor.click("cmdStorico");
        QCOMPARE(notice, QStringLiteral("Le modifiche salvate ora non si registrano nello storico: il file "
                                        "Archivio_Prenotazioni.sqlite è di sola lettura."));
    }

    // Storico lists what a save changed and the outcome set, after the creation time.
    void historyOfASaveAndAnOutcome() {
        Editor editor;
        editor.fillRequired();
        editor.click("cmdSalva");
        editor.setText("txtCel", QStringLiteral("6"));
        editor.setText("txtMinutiApp", QStringLiteral("45"));
        editor.click("cmdSalva");
        Editor::boxes();
        chooseOutcome(editor, Outcome::Confermata);
        QStringList rows;
        QString created;
        Modal::onNext([&](QDialog* d) {
            created = d->findChild<QLabel*>(QStringLiteral("lblCreata"))->text();
            auto* list = d->findChild<QTreeWidget*>(QStringLiteral("lstStorico"));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows << list->topLevelItem(i)->text(1) + QLatin1Char('|') + list->topLevelItem(i)->text(2) +
                            QLatin1Char('|') + list->topLevelItem(i)->text(3);
        });
        editor.click("cmdStorico");
        QVERIFY2(created.startsWith(QStringLiteral("Scheda creata il ")), qPrintable(created));
        // The new time once, as the time it makes.
        QCOMPARE(rows, (QStringList{QStringLiteral("Ora|20:30|20:45"), QStringLiteral("Tot. persone|4|6"),
                                    QStringLiteral("Esito|—|Confermata")}));
    }

    // The profile from the command beside the customer line: allergies in the red line, VIP on the
    // customer line with the no-shows; the save's question names two no-shows and the refusal.
    void profileLinesAndWarnings() {
        Editor editor;
        // Two no-shows of Rossi Mario within the last 12 months (today is 15/12/2021), one before.
        QByteArray archive = Raw::card("10/03/2021", "2", Raw::Si, "Rossi Mario") +
                             Raw::card("11/09/2021", "2", Raw::Si, "ROSSI  mario") +
                             Raw::card("12/10/2020", "2", Raw::Si, "Rossi Mario");
        QVERIFY(editor.sandbox.writeArchive(archive));
        {
            Store store(editor.sandbox.folder(), Store::Need::Write);
            for (int p = 1; p <= 3; ++p)
                Outcomes::set(store.db(), p, Archivio::readAt(editor.sandbox.folder(), p), Outcome::NonPresentata,
                              QString(), QDateTime(QDate(2021, 1, 1), QTime(12, 0)));
        }
        editor.window()->hide();
        editor.open();
        editor.fillRequired();
        editor.setText("txtData", QStringLiteral("20/12/2021"));
        editor.setText("txtContatto", QStringLiteral("rossi mario"));
        QTRY_VERIFY(editor.label("lblCliente")->text().contains(QStringLiteral("3 non presentate")));
        QVERIFY(!editor.label("lblAllergie")->isVisible());

        Modal::onNext([&](QDialog* d) {
            d->findChild<QPlainTextEdit*>(QStringLiteral("txtAllergie"))->setPlainText(QStringLiteral("Arachidi"));
            d->findChild<QCheckBox*>(QStringLiteral("chkVip"))->setChecked(true);
            d->findChild<QCheckBox*>(QStringLiteral("chkDaNonAccettare"))->setChecked(true);
            d->findChild<QLineEdit*>(QStringLiteral("txtMotivoRifiuto"))->setText(QStringLiteral("Non paga"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnSalva")), Qt::LeftButton);
        });
        editor.click("cmdProfilo");
        QVERIFY(editor.label("lblAllergie")->isVisible());
        QCOMPARE(editor.label("lblAllergie")->text(),
                 QStringLiteral("Da non accettare: Non paga · Allergie: Arachidi"));
        QCOMPARE(editor.label("lblCliente")->text(),
                 QStringLiteral("Cliente VIP · Cliente abituale: 3 prenotazioni, 3 non presentate, l'ultima il "
                                "11/09/2021"));
        {
            Store store(editor.sandbox.folder(), Store::Need::Read);
            QCOMPARE(Profiles::get(store.db(), CustomerKey::ofName(QStringLiteral("Rossi Mario"))),
                     (CustomerProfile{QStringLiteral("Arachidi"), true, true, QStringLiteral("Non paga"), QString()}));
        }

        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        const QStringList asked = Editor::boxes();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith(QStringLiteral("confirmation|Attenzione: rossi mario non si è presentato 2 volte "
                                                    "negli ultimi 12 mesi.\nRossi mario è segnato da non accettare: "
                                                    "Non paga\n")),
                 qPrintable(asked[0]));
        QCOMPARE(editor.position(), QString()); // No: nothing written
    }

    // Esc (or Annulla) on a profile typed in and not saved asks, and Enter keeps the typing; on one
    // left as it was, it closes at once.
    void profileAsksBeforeTypingIsLost() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(Raw::card("10/03/2021", "2", Raw::No, "Rossi Mario")));
        editor.window()->hide();
        editor.open();
        editor.fillRequired();
        editor.setText("txtContatto", QStringLiteral("Rossi Mario"));
        const auto escape = [](QDialog* d) {
            QApplication::setActiveWindow(d);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
        };
        bool stayed = false;
        Modal::onNext([&](QDialog* d) {
            escape(d);
            QVERIFY(!d->isVisible());
        });
        editor.click("cmdProfilo");
        QCOMPARE(Editor::boxes(), QStringList());

        Modal::onNext([&](QDialog* d) {
            auto* allergies = d->findChild<QPlainTextEdit*>(QStringLiteral("txtAllergie"));
            allergies->setFocus();
            QTest::keyClicks(allergies, QStringLiteral("Glutine"));
            Dialogs::clearShown();
            {
                RealMessageBoxes enter(Qt::Key_Return);
                escape(d);
                QCOMPARE(enter.answered(), 1);
            }
            QCOMPARE(Dialogs::shown().size(), 1);
            QCOMPARE(Dialogs::shown()[0].defaultButton, Dialogs::No);
            QCOMPARE(Dialogs::shown()[0].text,
                     QStringLiteral("Le modifiche al profilo di Rossi Mario non sono salvate. Uscire senza salvarle?"));
            stayed = d->isVisible() && allergies->toPlainText() == QStringLiteral("Glutine");
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnAnnulla")), Qt::LeftButton);
            QVERIFY(!d->isVisible());
        });
        editor.click("cmdProfilo");
        QVERIFY(stayed);
        Store store(editor.sandbox.folder(), Store::Need::Read);
        if (store.canRead()) // none written yet: no store either
            QCOMPARE(Profiles::get(store.db(), CustomerKey::ofName(QStringLiteral("Rossi Mario"))), CustomerProfile{});
    }
};

QTEST_MAIN(EditorOutcomesTest)
#include "Outcomes.moc"
