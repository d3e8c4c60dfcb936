// The booking's tags on the real editor (offscreen): given with a few keystrokes in the chip field
// under the notes, saved with the card into the store (never into the archive), shown again when the
// card is, never on another card; the customer's tags in the profile; health tags erased with the
// customer.
#include "tests/editor/EditorHarness.h"

#include "app/Avvio.h"

#include "archive/Archivio.h"
#include "customers/CustomerBook.h"
#include "customers/CustomerKey.h"
#include "privacy/Dati.h"
#include "store/CardTags.h"
#include "store/Store.h"

#include <QPushButton>

namespace {
QLineEdit* chipEdit(const Editor& editor) {
    return editor.edit("txtEtichette");
}

// The chips shown, by their accessible names.
QStringList chips(QWidget* within) {
    QStringList names;
    for (QWidget* w : within->findChildren<QWidget*>(QStringLiteral("chpEtichetta")))
        if (w->isVisible())
            names << w->accessibleName();
    return names;
}

void type(QLineEdit* edit, const QString& text, Qt::Key end = Qt::Key_Return) {
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, end);
}

QStringList storedTags(const QString& folder, int position) {
    Store store(folder, Store::Need::Read);
    return CardTags::get(store.db(), position, Archivio::readAt(folder, position));
}
} // namespace

class EditorTagsTest : public QObject {
    Q_OBJECT
private slots:
    // Typed, completed, added by Enter and comma, the last taken back by Backspace; a name not in the
    // list or of the customer's kind is not added and the line says why. Saved with the card into the
    // store, the archive's bytes as Salva writes them without tags; shown again when the card comes
    // back; the next card and a new one show none.
    void giveSaveAndReopen() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(2)));
        editor.click("cmdPrimo");
        QVERIFY(chips(editor.window()).isEmpty());
        QLineEdit* edit = chipEdit(editor);
        QCOMPARE(edit->accessibleName(), QStringLiteral("Etichette:"));
        type(edit, QStringLiteral("comp"));
        type(edit, QStringLiteral("SEG"), Qt::Key_Comma);
        QCOMPARE(chips(editor.window()), (QStringList{"Etichetta compleanno", "Etichetta seggiolone"}));
        QCOMPARE(edit->accessibleName(), QStringLiteral("Etichette: compleanno, seggiolone"));
        type(edit, QStringLiteral("festa"));
        QCOMPARE(editor.label("panInfo")->text(),
                 QStringLiteral("«festa» non è fra le etichette: aggiungetela in Impostazioni, Etichette."));
        edit->clear();
        type(edit, QStringLiteral("cliente abituale"));
        QCOMPARE(editor.label("panInfo")->text(),
                 QStringLiteral("«cliente abituale» è un'etichetta del cliente: si dà nel profilo del cliente."));
        edit->clear();
        QTest::keyClick(edit, Qt::Key_Backspace); // the empty edit: the last chip goes
        type(edit, QStringLiteral("cel"));
        QCOMPARE(chips(editor.window()), (QStringList{"Etichetta compleanno", "Etichetta celiaco"}));

        // Hovering a chip says what it is.
        QWidget* chip = editor.window()->findChildren<QWidget*>(QStringLiteral("chpEtichetta")).first();
        QTest::mouseMove(chip, QPoint(5, 5));
        QTRY_COMPARE(editor.label("panInfo")->text(),
                     QStringLiteral("Etichetta «compleanno» della prenotazione: un clic sulla × la toglie, come "
                                    "Backspace nel campo."));

        // Chips not saved are unsaved typing.
        Dialogs::queueAnswer(Dialogs::Cancel);
        editor.click("cmdAvanti");
        QCOMPARE(Editor::boxes(), QStringList{kUnsaved});
        QCOMPARE(editor.position(), QStringLiteral("1"));

        const QByteArray before = editor.sandbox.archiveBytes();
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kSavedInPlace});
        // The archive holds the card's fields as they were, and nothing more.
        QCOMPARE(editor.sandbox.archiveBytes().size(), before.size());
        QVERIFY(Archivio::readAt(editor.sandbox.folder(), 1).sameFields(TScheda::fromBytes(before.constData())));
        QCOMPARE(storedTags(editor.sandbox.folder(), 1), (QStringList{"compleanno", "celiaco"}));

        editor.click("cmdAvanti");
        QVERIFY(Editor::boxes().isEmpty()); // saved: nothing asked
        QCOMPARE(editor.position(), QStringLiteral("2"));
        QVERIFY(chips(editor.window()).isEmpty());
        editor.click("cmdIndietro");
        QCOMPARE(chips(editor.window()), (QStringList{"Etichetta compleanno", "Etichetta celiaco"}));

        // Reopened: the editor closed and shown again reads them from the store.
        editor.click("cmdEsci");
        editor.open();
        editor.click("cmdPrimo");
        QCOMPARE(chips(editor.window()), (QStringList{"Etichetta compleanno", "Etichetta celiaco"}));
        // A chip's × takes it away; saved so, the store has one.
        chip = editor.window()->findChildren<QWidget*>(QStringLiteral("chpEtichetta")).first();
        QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(chip->width() - 6, chip->height() / 2));
        QCOMPARE(chips(editor.window()), QStringList{"Etichetta celiaco"});
        editor.click("cmdSalva");
        Editor::boxes();
        QCOMPARE(storedTags(editor.sandbox.folder(), 1), QStringList{"celiaco"});

        // A new card starts without any; its own go with it when it is first saved.
        editor.click("cmdNuovo");
        QVERIFY(chips(editor.window()).isEmpty());
        editor.fillRequired();
        type(chipEdit(editor), QStringLiteral("cane"));
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(),
                 QStringList{QStringLiteral("information|La scheda corrente è stata inserita in archivio.")});
        QCOMPARE(editor.position(), QStringLiteral("3"));
        QCOMPARE(storedTags(editor.sandbox.folder(), 3), QStringList{"cane"});
        QCOMPARE(storedTags(editor.sandbox.folder(), 1), QStringList{"celiaco"});
        QCOMPARE(storedTags(editor.sandbox.folder(), 2), QStringList{});
    }

    // The customer's tags in their profile, in a row at its end: Enter adds a chip there and does not
    // press Salva; saved with the profile, under the customer's key.
    void customerTagsInTheProfile() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(Raw::card("10/03/2021", "2", Raw::No, "Rossi Mario")));
        editor.click("cmdPrimo");
        bool stayed = false;
        Modal::onNext([&](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("txtEtichetteCliente"));
            QVERIFY(edit);
            type(edit, QStringLiteral("cli"));
            stayed = d->isVisible();
            type(edit, QStringLiteral("compleanno")); // the booking's kind: not here
            QCOMPARE(chips(d), QStringList{"Etichetta cliente abituale"});
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnSalva")), Qt::LeftButton);
        });
        editor.click("cmdProfilo");
        QVERIFY(stayed);
        {
            Store store(editor.sandbox.folder(), Store::Need::Read);
            QCOMPARE(CustomerTags::get(store.db(), CustomerKey::ofName(QStringLiteral("Rossi Mario"))),
                     QStringList{"cliente abituale"});
        }
        // Opened again, the profile shows it.
        Modal::onNext([&](QDialog* d) {
            QCOMPARE(chips(d), QStringList{"Etichetta cliente abituale"});
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnAnnulla")), Qt::LeftButton);
        });
        editor.click("cmdProfilo");
    }

    // Erasing the customer's personal data (Dati personali) takes the health tags of their booking
    // with it; the others stay with the card for the figures.
    void healthTagsErasedWithTheCustomer() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(Raw::card("10/03/2021", "2", Raw::Si, "Rossi Mario")));
        editor.click("cmdPrimo");
        type(chipEdit(editor), QStringLiteral("celiaco"));
        type(chipEdit(editor), QStringLiteral("compleanno"));
        editor.click("cmdSalva");
        Editor::boxes();
        editor.click("cmdEsci");

        TfrmDati window(frmAvvio);
        Modal::onNext([&](QDialog*) {
            QTRY_VERIFY(!window.customers()->building());
            window.findChild<QLineEdit*>(QStringLiteral("txtCliente"))->setText(QStringLiteral("Rossi Mario"));
            QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("cmdCerca")), Qt::LeftButton);
            Dialogs::queueAnswer(Dialogs::Yes);
            Dialogs::queueAnswer(Dialogs::Ok);
            QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("cmdCancella")), Qt::LeftButton);
            window.close();
        });
        Modal::exec(&window);
        Editor::boxes();

        editor.open();
        editor.click("cmdPrimo");
        QCOMPARE(editor.text("txtContatto"), QStringLiteral("Cliente cancellato"));
        QCOMPARE(chips(editor.window()), QStringList{"Etichetta compleanno"});
    }
};

QTEST_MAIN(EditorTagsTest)
#include "EditorTags.moc"
