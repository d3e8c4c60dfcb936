// The event (Serata) in the real editor offscreen: a booking on its day and at its meal shows it on
// the caption line of "Menu prenotato"; Scelte… notes the menu choices, kept in the store beside the
// card (never in the archive) and shown again when the card is; the save's question counts the
// event's covers against its limit.
#include "EditorHarness.h"

#include "archive/Archivio.h"
#include "store/GuestFacts.h"
#include "store/SettingsStore.h"
#include "store/Store.h"

#include <QPushButton>
#include <QSpinBox>

namespace {

const QString kInserted = QStringLiteral("information|La scheda corrente è stata inserita in archivio.");

// San Valentino, Monday 14/02/2022 at dinner: 45,50 € a head, at most 6 covers, a choice of main
// course and of dessert.
Settings::All restaurant() {
    Settings::All all = Settings::defaults();
    Settings::Event e;
    e.name = QStringLiteral("San Valentino");
    e.date = QDate(2022, 2, 14);
    e.meal = QStringLiteral("Cena");
    e.starts = 20 * 60;
    e.ends = 23 * 60;
    e.coversLimit = 6;
    e.priceCents = 4550;
    e.menu = {{QStringLiteral("Antipasto"), {QStringLiteral("Tartare")}},
              {QStringLiteral("Secondo"), {QStringLiteral("carne"), QStringLiteral("pesce")}},
              {QStringLiteral("Dolce"), {QString::fromUtf8("tiramisù"), QStringLiteral("sorbetto")}}};
    all.events = {e};
    return all;
}

QByteArray booking(const QByteArray& date, const QByteArray& meal, const QByteArray& customer,
                   const QByteArray& persons) {
    return Raw::record({{"Data", date},
                        {"OreApp", "20"},
                        {"MinutiApp", "30"},
                        {"Ora", "20:30"},
                        {"Avviso", "1"},
                        {"Tipologia", meal},
                        {"Contatto", customer},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

void fillValentine(const Editor& editor, const QString& persons) {
    editor.fillRequired();
    editor.setText("txtData", QStringLiteral("14/02/2022"));
    editor.setText("txtCel", persons);
}

// Scelte…, with the counts given for each spin box by name, answered with OK.
void choose(const Editor& editor, const QList<std::pair<const char*, int>>& counts, QStringList* shown = nullptr) {
    bool ran = false;
    Modal::onNext([&](QDialog* d) {
        ran = true;
        QCOMPARE(d->windowTitle(), QStringLiteral("Scelte del menu"));
        for (const auto& [name, count] : counts) {
            auto* box = d->findChild<QSpinBox*>(QString::fromLatin1(name));
            QVERIFY2(box, name);
            if (shown)
                *shown << QStringLiteral("%1=%2").arg(QString::fromLatin1(name)).arg(box->value());
            if (count >= 0)
                box->setValue(count);
        }
        QVERIFY(!d->findChild<QSpinBox*>(QStringLiteral("spnScelta_0_0"))); // one dish: nothing to choose
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(editor.get<QPushButton>("cmdScelte"), Qt::LeftButton);
    QVERIFY(ran);
}

QString storedNote(const Editor& editor, int position) {
    Store store(editor.sandbox.folder(), Store::Need::Read);
    return MenuChoices::get(store.db(), position, Archivio::readAt(editor.sandbox.folder(), position));
}

} // namespace

class EditorEvents : public QObject {
    Q_OBJECT
private slots:
    // The line follows the day, the meal and the hour as they are typed; nothing without saved events.
    void theLineShowsTheEvent() {
        Editor editor;
        QLabel* line = editor.label("lblSerata");
        auto* choices = editor.get<QPushButton>("cmdScelte");
        fillValentine(editor, QStringLiteral("4"));
        QVERIFY(line->isHidden()); // nothing saved yet: no events
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        editor.setText("txtData", QStringLiteral("13/02/2022"));
        QVERIFY(line->isHidden());
        editor.setText("txtData", QStringLiteral("14/02/2022"));
        QVERIFY(line->isVisible());
        QVERIFY(choices->isVisible());
        QCOMPARE(line->text(), QString::fromUtf8("Serata «San Valentino», 45,50 € a persona"));
        QVERIFY(line->toolTip().contains(QStringLiteral("Al massimo 6 coperti.")));
        QVERIFY(line->toolTip().contains(QStringLiteral("Secondo: carne, pesce")));
        editor.setText("txtTipologia", QStringLiteral("Pranzo"));
        QVERIFY(line->isHidden());
        QVERIFY(choices->isHidden());
        // A meal that is none of the restaurant's: the event's hours decide.
        editor.setText("txtTipologia", QStringLiteral("Festa"));
        QVERIFY(line->isVisible());
        editor.setText("txtOreApp", QStringLiteral("12"));
        QVERIFY(line->isHidden());
    }

    // Noted on a new card, the choices are written with its save, into the store only; the card shown
    // again shows them, the dialog opens with them, and a change on the filed card is written at once.
    void choicesSavedAndReopened() {
        Editor editor;
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        fillValentine(editor, QStringLiteral("4"));
        choose(editor, {{"spnScelta_1_0", 3}, {"spnScelta_1_1", 1}, {"spnScelta_2_0", 4}});
        QVERIFY(editor.label("lblSerata")->text().startsWith(QString::fromUtf8("Serata «San Valentino»: 3 carne")));
        QVERIFY(editor.label("lblSerata")
                    ->toolTip()
                    .startsWith(QString::fromUtf8("Serata «San Valentino»: 3 carne, 1 pesce, 4 tiramisù\n")));
        QVERIFY(!QFileInfo::exists(editor.sandbox.archivePath())); // nothing written before the save
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kInserted});
        QCOMPARE(storedNote(editor, 1), QString::fromUtf8("3 carne, 1 pesce, 4 tiramisù"));
        QVERIFY(!editor.sandbox.archiveBytes().contains("carne"));

        editor.click("cmdNuovo");
        QVERIFY(editor.label("lblSerata")->isHidden());
        editor.click("cmdPrimo");
        QVERIFY(editor.label("lblSerata")->text().startsWith(QString::fromUtf8("Serata «San Valentino»: 3 carne")));
        QStringList shown;
        const QByteArray before = editor.sandbox.archiveBytes();
        choose(editor, {{"spnScelta_1_0", 2}, {"spnScelta_1_1", 2}, {"spnScelta_2_0", -1}, {"spnScelta_2_1", -1}},
               &shown);
        QCOMPARE(shown, (QStringList{"spnScelta_1_0=3", "spnScelta_1_1=1", "spnScelta_2_0=4", "spnScelta_2_1=0"}));
        QCOMPARE(Editor::boxes(), QStringList{});
        QCOMPARE(storedNote(editor, 1), QString::fromUtf8("2 carne, 2 pesce, 4 tiramisù"));
        QCOMPARE(editor.sandbox.archiveBytes(), before); // the card itself is untouched
    }

    // The event's covers are counted with this card against its limit in the save's question; No
    // writes nothing, within the limit nothing is asked.
    void theLimitIsAskedAtTheSave() {
        Editor editor;
        const QByteArray archive =
            booking("14/02/2022", "Cena", "Rossi Mario", "4") + booking("14/02/2022", "Pranzo", "Verdi Anna", "9");
        QVERIFY(editor.sandbox.writeArchive(archive));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        fillValentine(editor, QStringLiteral("3"));
        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        const QStringList asked = Editor::boxes();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains(QString::fromUtf8(
                     "Serata «San Valentino» di lunedì 14/02/2022: 7 coperti su 6 con questa scheda.")),
                 qPrintable(asked[0]));
        QCOMPARE(editor.sandbox.archiveBytes(), archive);
        editor.setText("txtCel", QStringLiteral("2"));
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kInserted});
    }
};

QTEST_MAIN(EditorEvents)
#include "Events.moc"
