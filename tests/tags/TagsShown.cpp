// The tags where the staff see them, on the real windows (offscreen): dots before the lines of a
// summary and of Trova's results, dots and a tooltip line on the plan's blocks, a line on the day sheet
// and on the printed card for the tags marked to print; Trova and Statistiche keep only the bookings
// with a chosen tag, and left at "(qualsiasi)" change nothing.
#include "tests/editor/EditorHarness.h"

#include "app/Avvio.h"
#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "editor/CardPrint.h"
#include "export/DaySheet.h"
#include "plan/PianoSala.h"
#include "plan/PlanView.h"
#include "platform/AppEnv.h"
#include "platform/SummaryList.h"
#include "stats/Statistiche.h"
#include "store/CardTags.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "summaries/Confermati.h"
#include "summaries/SummaryPanel.h"
#include "summaries/TrovaScadenze.h"
#include "tags/ListTags.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPushButton>

namespace {
QByteArray booking(const char* date, const char* hour, const char* customer, const char* tables) {
    QByteArray r = Raw::card(date, "2", Raw::No, customer, hour, "30");
    Raw::put(r, "Causale", tables);
    return r;
}

// Three bookings on Saturday 18/12/2021: Bianchi's with a birthday and a coeliac guest (and, for the
// printed sheets, work left off them), Rossi's with no tag of its own but a regular customer, Verdi's
// with none; the list saved with "lavoro" off the printed sheets.
void fixture(const ProgramSandbox& sandbox) {
    QVERIFY(sandbox.writeArchive(booking("18/12/2021", "20", "Bianchi Luca", "1") +
                                 booking("18/12/2021", "19", "Rossi Maria", "2") +
                                 booking("18/12/2021", "21", "Verdi Anna", "3")));
    Settings::All settings = Settings::defaults();
    settings.tags[2].printed = false; // lavoro
    QCOMPARE(SettingsStore::saveTo(sandbox.folder(), Settings::Section::Tags, settings), QString());
    Store store(sandbox.folder(), Store::Need::Write);
    CardTags::set(store.db(), 1, Archivio::readAt(sandbox.folder(), 1), {"compleanno", "lavoro", "celiaco"},
                  settings.tags);
    CustomerTags::set(store.db(), CustomerKey::ofName(QStringLiteral("Rossi Maria")), {"cliente abituale"});
}

QStringList names(const std::vector<Tags::Chip>& chips) {
    QStringList out;
    for (const Tags::Chip& c : chips)
        out << c.name;
    return out;
}

// Each listed line's customer and the tags it shows, "customer: tag, tag".
QStringList marked(const SummaryList* list) {
    QStringList out;
    for (int row = 0; row < list->count(); ++row) {
        const QString customer =
            Archivio::readAt(AppEnv::dataFolder(), list->position(row)).get(Campo::Contatto).trimmed();
        out << customer + QStringLiteral(": ") + names(ListTags::shownAt(list, row)).join(QStringLiteral(", "));
    }
    out.sort();
    return out;
}

// The colour drawn at the first dot of a row.
QColor firstDot(SummaryList* list, int row) {
    const QRect line = list->visualRect(list->model()->index(row, 0));
    const QImage image = list->viewport()->grab().toImage();
    return image.pixelColor(line.left() + 3 + 4, line.center().y());
}
} // namespace

class TagsShownTest : public QObject {
    Q_OBJECT
private slots:
    // Da assolvere: each card's own tags and its customer's, as dots in the colours of the list.
    void summaryLines() {
        ProgramSandbox sandbox;
        fixture(sandbox);
        WindowSetGuard windows;
        TfrmConfermati window(frmAvvio);
        bool ran = false;
        Modal::onNext([&](QDialog*) {
            SummaryList* list = window.panel()->list();
            QCOMPARE(list->count(), 3);
            QCOMPARE(marked(list), (QStringList{"Bianchi Luca: compleanno, lavoro, celiaco",
                                                "Rossi Maria: cliente abituale", "Verdi Anna: "}));
            for (int row = 0; row < list->count(); ++row)
                if (!ListTags::shownAt(list, row).empty())
                    QCOMPARE(firstDot(list, row).name(), ListTags::shownAt(list, row).front().colour);
            ran = true;
            window.close();
        });
        Modal::exec(&window);
        QVERIFY(ran);
    }

    // Without any tag in the store the lines are drawn where they always were: the dots' margin is
    // not there.
    void noTagsNoMargin() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(booking("18/12/2021", "20", "Bianchi Luca", "1")));
        WindowSetGuard windows;
        TfrmConfermati window(frmAvvio);
        Modal::onNext([&](QDialog*) {
            SummaryList* list = window.panel()->list();
            QCOMPARE(list->count(), 1);
            QVERIFY(ListTags::shownAt(list, 0).empty());
            QCOMPARE(firstDot(list, 0), QColor(Qt::white));
            window.close();
        });
        Modal::exec(&window);
    }

    // Trova: the ten criteria as ever, and the tag as one more; "(qualsiasi)" lists every card.
    void trovaByTag_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("any") << QStringLiteral("(qualsiasi)") << QString()
                             << QStringList{"Bianchi Luca: compleanno, lavoro, celiaco",
                                            "Rossi Maria: cliente abituale", "Verdi Anna: "};
        QTest::newRow("booking's") << QStringLiteral("celiaco") << QString()
                                   << QStringList{"Bianchi Luca: compleanno, lavoro, celiaco"};
        QTest::newRow("customer's") << QStringLiteral("cliente abituale") << QString()
                                    << QStringList{"Rossi Maria: cliente abituale"};
        QTest::newRow("with a criterion")
            << QStringLiteral("cliente abituale") << QStringLiteral("bianchi") << QStringList{};
        QTest::newRow("nobody's") << QStringLiteral("cane") << QString() << QStringList{};
    }
    void trovaByTag() {
        QFETCH(QString, tag);
        QFETCH(QString, name);
        QFETCH(QStringList, listed);
        ProgramSandbox sandbox;
        fixture(sandbox);
        WindowSetGuard windows;
        TfrmTrovaScadenze window(frmAvvio);
        Modal::onNext([&](QDialog*) {
            auto* choice = window.findChild<QComboBox*>(QStringLiteral("cboEtichetta"));
            QVERIFY(choice);
            QCOMPARE(choice->accessibleName().isEmpty(), true); // named by its caption, as the other fields
            QCOMPARE(choice->currentText(), QStringLiteral("(qualsiasi)"));
            choice->setCurrentIndex(choice->findText(tag));
            window.findChild<QLineEdit*>(QStringLiteral("txtContatto"))->setText(name);
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnCerca")), Qt::LeftButton);
            QCOMPARE(marked(window.findChild<SummaryPanel*>()->list()), listed);
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblConta"))->text(), name.isEmpty() ? "0" : "1");
            window.close();
        });
        Modal::exec(&window);
    }

    // The plan: dots at the block's end, and the tags named in its tooltip.
    void planBlocks() {
        ProgramSandbox sandbox;
        fixture(sandbox);
        WindowSetGuard windows;
        TfrmPianoSala window(frmAvvio, QDate(2021, 12, 18));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList tips;
        for (QGraphicsItem* item : window.plan()->scene()->items())
            if (item->toolTip().contains(QStringLiteral("persone")))
                tips << item->toolTip().section(QLatin1Char(','), 0, 0) + QStringLiteral(" | ") +
                            item->toolTip().section(QStringLiteral("Etichette: "), 1, 1);
        tips.sort();
        QCOMPARE(tips, (QStringList{"Bianchi Luca | compleanno, lavoro, celiaco", "Rossi Maria | cliente abituale",
                                    "Verdi Anna | "}));
    }

    // The day sheet and the printed card: the tags marked to print, "lavoro" left off.
    void printedSheets() {
        Editor editor;
        fixture(editor.sandbox);
        const auto sheet = DaySheet::make(QDate(2021, 12, 18), DaySheet::cardsOf(QDate(2021, 12, 18)),
                                          DaySheet::extrasOf(QDate(2021, 12, 18)));
        const QStringList texts = sheet->prepared().texts();
        QVERIFY2(texts.contains(QStringLiteral("Etichette: compleanno, celiaco")), qPrintable(texts.join('|')));
        QVERIFY(texts.contains(QStringLiteral("Etichette: cliente abituale")));
        QCOMPARE(texts.filter(QStringLiteral("Etichette")).size(), 2);

        editor.click("cmdEsci"); // shown again, the editor reads the list as saved since
        editor.open();
        editor.click("cmdPrimo");
        auto report = CardPrint::makeTemplate();
        CardPrint::fill(*report, editor.window());
        QVERIFY(report->prepared().texts().contains(QStringLiteral("Etichette: compleanno, celiaco")));
        editor.click("cmdAvanti"); // Rossi's card: no tag of its own
        CardPrint::fill(*report, editor.window());
        QVERIFY(report->prepared().texts().filter(QStringLiteral("Etichette")).isEmpty());
    }

    // Statistiche: the figures of the bookings with the tag chosen; back to "(qualsiasi)", all of them.
    void statisticsByTag() {
        ProgramSandbox sandbox;
        fixture(sandbox);
        WindowSetGuard windows;
        frmAvvio->show();
        bool ran = false;
        Modal::onNext([&](QDialog* d) {
            auto* w = qobject_cast<TfrmStatistiche*>(d);
            QVERIFY(w);
            QTRY_VERIFY(w->figures() && !w->reading());
            QCOMPARE(w->figures()->totals.bookings, 3);
            auto* choice = w->findChild<QComboBox*>(QStringLiteral("cboEtichetta"));
            QVERIFY(choice);
            choice->setCurrentIndex(choice->findText(QStringLiteral("compleanno")));
            QTRY_VERIFY(w->figures() && !w->reading() && w->figures()->totals.bookings == 1);
            QCOMPARE(w->figures()->totals.covers, qint64(4));
            choice->setCurrentIndex(choice->findText(QStringLiteral("cliente abituale")));
            QTRY_VERIFY(w->figures() && !w->reading() && w->figures()->totals.bookings == 1);
            choice->setCurrentIndex(0);
            QTRY_VERIFY(w->figures() && !w->reading() && w->figures()->totals.bookings == 3);
            ran = true;
            w->close();
        });
        QTest::mouseClick(frmAvvio->findChild<QWidget*>(QStringLiteral("imgStatistiche")), Qt::LeftButton);
        QVERIFY(ran);
    }
};

QTEST_MAIN(TagsShownTest)
#include "TagsShown.moc"
