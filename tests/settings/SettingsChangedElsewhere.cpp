// The settings window when another computer saved the settings after it was opened: saving a section
// that changed there asks (Sovrascrivi, Ricarica la loro, Annulla) and each answer does what it says,
// byte for byte in the settings file; a section that changed only elsewhere is no reason to ask, and
// is still compared when it is saved later.
#include "app/Avvio.h"
#include "settings/Impostazioni.h"
#include "app/Windows.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>

using Settings::Section;

namespace {
// Finds a widget by its object name at any depth below the window. A missing name ends the whole
// run through qFatal, so callers use the result without a null check.
template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Reads the largest seat count of each table from the grid's cells, top to bottom, so it tells
// what is on screen and not what is saved. Every row must have an item in column 3.
QStringList seatsMax(QWidget* window) {
    auto* g = child<QTableWidget>(window, "grdTavoli");
    QStringList texts;
    for (int r = 0; r < g->rowCount(); ++r)
        texts << g->item(r, 3)->text();
    return texts;
}

// A file that can't be opened gives "(none)" rather than empty bytes, so it can't be mistaken for
// an empty file when two readings are compared.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

Settings::Table table(const char* name, const char* room, int seatsMin, int seatsMax) {
    return {QString::fromLatin1(name), QString::fromLatin1(room), seatsMin, seatsMax, {}, true};
}

// The settings both computers start from. Each call builds an equal, independent copy, so a test
// can change one field and know that nothing else differs. The tests reach the tables by index (0
// is "5", 2 is "Camino") and kQuestion spells out their seats, so these must change together.
Settings::All restaurant() {
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Trattoria Da Gino");
    all.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
    all.tables.tables = {table("5", "Sala", 2, 4), table("6", "Sala", 2, 4), table("Camino", "Veranda", 6, 8)};
    return all;
}

// Opens the settings window by its icon on the startup screen and runs fn inside it. The callback
// is registered before the click because the window is modal: fn runs while the click is still
// being handled. The last check catches a click that opened no window. Both callers end fn by
// rejecting the window.
void withWindow(const std::function<void(TfrmImpostazioni*)>& fn) {
    bool ran = false;
    Modal::onNext([&](QDialog* dialog) {
        auto* window = qobject_cast<TfrmImpostazioni*>(dialog);
        QVERIFY(window);
        ran = true;
        fn(window);
    });
    QTest::mouseClick(child(frmAvvio, "imgImpostazioni"), Qt::LeftButton);
    QVERIFY(ran);
}

// The whole text expected in sameSectionChanged. Table 5 was changed by them (6) and Camino by us
// (10), and each line puts theirs before ours. Table 6 is equal on both sides and so has no line.
const QString kQuestion = QString::fromUtf8(
    "La sezione \"Sale e tavoli\" delle impostazioni è stata modificata su un altro computer dopo che l'avete "
    "aperta.\n\nDifferenze (la loro \u2192 la vostra):\n"
    "Tavolo 5: 2-6 posti, Sala \u2192 2-4 posti, Sala\n"
    "Tavolo Camino: 6-8 posti, Veranda \u2192 6-10 posti, Veranda\n\n"
    "Sovrascrivi salva la vostra versione al posto della loro, Ricarica la loro mostra quella salvata "
    "sull'altro computer, Annulla non salva nulla.");
} // namespace

class SettingsChangedElsewhere : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this before every test function and every data row, so boxes recorded by one row are
    // not counted in the next.
    void init() {
        Store::forgetTellings();
        Dialogs::clearShown();
    }

    // The other computer gives table 5 six seats; this window, opened before, gives the fireplace table
    // ten and saves.
    void sameSectionChanged_data() {
        QTest::addColumn<int>("answer");     // 0: none queued (Enter, Esc: Annulla)
        QTest::addColumn<QString>("stored"); // "ours", "theirs"
        QTest::addColumn<QStringList>("shown");
        // Largest seats of tables 5, 6 and Camino. Each list holds only one side's change: no
        // answer is expected to merge them into 6, 4, 10.
        const QStringList ours{"4", "4", "10"};
        const QStringList theirs{"6", "4", "8"};
        // With nothing queued the box falls back on its default, which must end as an explicit
        // Annulla does: their file kept, our edit still on screen.
        QTest::newRow("default: Annulla") << 0 << "theirs" << ours;
        QTest::newRow("Annulla") << int(Dialogs::Cancel) << "theirs" << ours;
        QTest::newRow("Ricarica la loro") << int(Dialogs::No) << "theirs" << theirs;
        QTest::newRow("Sovrascrivi") << int(Dialogs::Yes) << "ours" << ours;
    }
    void sameSectionChanged() {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(QStringList, shown);
        ProgramSandbox sandbox;
        // The common starting point has to be on disk before the window opens, since that is the
        // version the window later compares with. An empty string means no error.
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmImpostazioni* w) {
            // The section's enum value serves as the tab index, so tabs and enum must keep the
            // same order.
            child<QTabWidget>(w, "tabSezioni")->setCurrentIndex(int(Section::Tables));
            child<QTableWidget>(w, "grdTavoli")->item(2, 3)->setText(QStringLiteral("10"));

            Settings::All theirs = restaurant();
            theirs.tables.tables[0].seatsMax = 6;
            // Plays the other computer by writing straight to the store while the window is open.
            // Done before the window opened, it would be part of what the window read and there
            // would be no conflict.
            QCOMPARE(SettingsStore::saveTo(sandbox.folder(), Section::Tables, theirs), QString());
            // Taken after their save and before ours, so that any write made by the click on Salva
            // shows up as a difference.
            const QByteArray theirBytes = fileBytes(Store::pathIn(sandbox.folder()));

            if (answer)
                Dialogs::queueAnswer(Dialogs::Button(answer));
            Dialogs::clearShown();
            QTest::mouseClick(child(w, "cmdSalva"), Qt::LeftButton);
            const QList<Dialogs::Shown> boxes = Dialogs::shown();
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].kind, Dialogs::Kind::Warning);
            QCOMPARE(boxes[0].text, kQuestion);
            QCOMPARE(boxes[0].captions, (QStringList{"Sovrascrivi", "Ricarica la loro", "Annulla"}));
            QCOMPARE(boxes[0].defaultButton, Dialogs::Cancel);
            Dialogs::clearShown();

            // Overwriting replaces the section whole: Camino gets 10 and table 5 goes back from
            // their 6 to 4.
            Settings::All ours = restaurant();
            ours.tables.tables[2].seatsMax = 10;
            if (stored == "ours")
                QCOMPARE(SettingsStore::loadFrom(sandbox.folder()).settings, ours);
            else
                QCOMPARE(fileBytes(Store::pathIn(sandbox.folder())), theirBytes); // nothing written
            QCOMPARE(seatsMax(w), shown);
            // Reloading must also renew the version the window compares with. If only the grid
            // were refreshed, this second save would ask again.
            if (answer == Dialogs::No) { // theirs on screen: saving it again asks nothing
                QTest::mouseClick(child(w, "cmdSalva"), Qt::LeftButton);
                QCOMPARE(Dialogs::shown().size(), 0);
                QCOMPARE(SettingsStore::loadFrom(sandbox.folder()).settings, theirs);
            }
            w->reject();
        });
    }

    // The other computer renames the restaurant. Saving the tables here asks nothing and keeps the new
    // name; saving then the restaurant's section, whose fields still show the old name, asks.
    void otherSectionChanged() {
        ProgramSandbox sandbox;
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmImpostazioni* w) {
            Settings::All theirs = restaurant();
            theirs.restaurant.name = QStringLiteral("Osteria Nuova");
            QCOMPARE(SettingsStore::saveTo(sandbox.folder(), Section::Restaurant, theirs), QString());

            child<QTabWidget>(w, "tabSezioni")->setCurrentIndex(int(Section::Tables));
            child<QTableWidget>(w, "grdTavoli")->item(2, 3)->setText(QStringLiteral("10"));
            Dialogs::clearShown();
            QTest::mouseClick(child(w, "cmdSalva"), Qt::LeftButton);
            QCOMPARE(Dialogs::shown().size(), 0);
            // Both changes must be in the file. A save that wrote all sections would bring the old
            // restaurant name back.
            const Settings::All now = SettingsStore::loadFrom(sandbox.folder()).settings;
            QCOMPARE(now.restaurant.name, QStringLiteral("Osteria Nuova"));
            QCOMPARE(now.tables.tables[2].seatsMax, 10);

            child<QTabWidget>(w, "tabSezioni")->setCurrentIndex(int(Section::Restaurant));
            // Saving the tables leaves the other sections' fields as they were when the window
            // opened, which is why the next save finds a conflict.
            QCOMPARE(child<QLineEdit>(w, "txtNome")->text(), QStringLiteral("Trattoria Da Gino"));
            child<QLineEdit>(w, "txtTelefono")->setText(QStringLiteral("051 99"));
            Dialogs::queueAnswer(Dialogs::Cancel);
            QTest::mouseClick(child(w, "cmdSalva"), Qt::LeftButton);
            const QList<Dialogs::Shown> boxes = Dialogs::shown();
            QCOMPARE(boxes.size(), 1);
            // Two differences are listed though only the telephone was typed here: the name
            // differs because they changed it.
            QVERIFY2(boxes[0].text.contains(QString::fromUtf8("Nome del ristorante: Osteria Nuova \u2192 Trattoria Da "
                                                              "Gino\nTelefono: (vuoto) \u2192 051 99\n")),
                     qPrintable(boxes[0].text));
            QCOMPARE(SettingsStore::loadFrom(sandbox.folder()).settings.restaurant.name,
                     QStringLiteral("Osteria Nuova"));
            Dialogs::clearShown();
            w->reject();
        });
    }
};

QTEST_MAIN(SettingsChangedElsewhere)
#include "SettingsChangedElsewhere.moc"
