// The list every summary window shows: its order, its one-sort filling, what an archive error
// leaves behind, and its fixed-pitch look with 1600-unit items.
#include "platform/SummaryList.h"
#include "archive/Archivio.h"
#include "archive/Windows1252.h"

#include <QFontInfo>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

class SummaryListTest : public QObject {
    Q_OBJECT
private slots:
    void order_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("chronological code") << "Cod. 202112151930  Data"
                                            << "Cod. 202112152030  Data";
        QTest::newRow("a-z taken as A-Z") << "a"
                                          << "B";
        QTest::newRow("folded a before _") << "Cod. a"
                                           << "Cod. _"; // by raw codes _ (5F) precedes a (61)
        QTest::newRow("z before [") << "z"
                                    << "[";
        QTest::newRow("accents are not folded") << "e" << QStringLiteral("È");
        QTest::newRow("accented small after F") << "F" << QStringLiteral("è");
        QTest::newRow("shorter prefix first") << "Cod. 2021"
                                              << "Cod. 20211";
        QTest::newRow("short code stands by text") << "Cod. 2021121520  Data"
                                                   << "Cod. 202112152030  Data";
    }
    void order() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QVERIFY(SummaryList::lessThan(before, after));
        QVERIFY(!SummaryList::lessThan(after, before));
    }

    void lettersDifferingOnlyInCaseCompareEqual() {
        QVERIFY(!SummaryList::lessThan(u"Rossi", u"ROSSI"));
        QVERIFY(!SummaryList::lessThan(u"ROSSI", u"Rossi"));
    }

    void fillSortsAndCarriesPositions() {
        SummaryList list;
        list.setLineFontSize(14);
        const bool complete = list.fill([](SummaryList::Lines& lines) {
            lines.push_back({QStringLiteral("Cod. 202112241930 c"), 1});
            lines.push_back({QStringLiteral("Cod. 202112151200 a"), 2});
            lines.push_back({QStringLiteral("Cod. 202112201300 b"), 3});
        });
        QVERIFY(complete);
        QCOMPARE(list.lines(), QStringList({"Cod. 202112151200 a", "Cod. 202112201300 b", "Cod. 202112241930 c"}));
        QCOMPARE(list.position(0), 2);
        QCOMPARE(list.position(1), 3);
        QCOMPARE(list.position(2), 1);
        QCOMPARE(list.selectedRow(), -1);
        QVERIFY(list.isWidened());
        QCOMPARE(list.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(list.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

        list.selectRow(1);
        QCOMPARE(list.selectedRow(), 1);
        list.setLines(QStringList{"x"}); // a new filling leaves nothing selected
        QCOMPARE(list.selectedRow(), -1);
    }

    // Cards of the same slot differ only far into their lines; lines equal but for letter case
    // stay in the order they were read.
    void sameCodeLinesOrderByTheRestOfTheLine() {
        const QString slot = QStringLiteral("Cod. 202112152030  Data: 15/12/2021  Ora: 20:30  ");
        SummaryList::Lines lines{{slot + "Pranzo  Cliente: Rossi", 1},     {slot + "cena  Cliente: Verdi", 2},
                                 {slot + "Cena  Cliente: Bianchi", 3},     {slot + "CENA  Cliente: VERDI", 4},
                                 {slot + "Cena  Cliente: Verdi", 5},       {slot + "Cena", 6},
                                 {QStringLiteral("Cod. 202112152030"), 7}, {slot + "Cena  Cliente: Bianchi ", 8}};
        SummaryList::sortLines(lines);
        QList<int> order;
        for (const auto& l : lines)
            order << l.position;
        QCOMPARE(order, QList<int>({7, 6, 3, 8, 2, 4, 5, 1}));
    }

    // The lines are kept as Windows-1252 bytes, whose numeric order is not the characters' order
    // (the euro sign is byte 80, "Š" 8A, "é" E9): the list must still stand in character order. A
    // character the code page lacks ("ł") makes the list keep that line as UTF-16, with the same order.
    void orderOfCharactersAbove127_data() {
        QTest::addColumn<QStringList>("expected");
        const QStringList bytesOnly{"a",
                                    "Z",
                                    "`",
                                    "{",
                                    "~",
                                    QStringLiteral("é"),
                                    QStringLiteral("ÿ"),
                                    QStringLiteral("Š"),
                                    QStringLiteral("€")};
        QStringList withWide = bytesOnly;
        withWide.insert(7, QStringLiteral("ł")); // U+0142, between ÿ (FF) and Š (160)
        QTest::newRow("Windows-1252 only") << bytesOnly;
        QTest::newRow("one line beyond it") << withWide;
    }
    void orderOfCharactersAbove127() {
        QFETCH(QStringList, expected);
        QStringList given = expected;
        std::reverse(given.begin(), given.end());
        for (QString& g : given)
            g = QStringLiteral("Cod. 2021  ") + g; // past the first stretch of the sort
        SummaryList list;
        list.setLines(given);
        QStringList shown = list.lines();
        for (QString& l : shown)
            l.remove(0, 11);
        QCOMPARE(shown, expected);
    }

    // Whatever a line holds comes back unchanged: accents, the euro sign, the five bytes the code page
    // leaves undefined, characters it lacks, a NUL, an empty line.
    void textComesBackAsGiven() {
        const QStringList texts{QStringLiteral("Cod. 202112152030  Cliente: Niccolò Àlvarez  Menù 35 €"),
                                QString(QChar(0x81)) + QChar(0x9D) + QChar(0x152),
                                QStringLiteral("Łódź 😀"),
                                QString(QChar(0x80)), // a C1 control, not the euro sign
                                QString(QChar(0)) + "x",
                                QString(254, QLatin1Char('a')), // the longest line with a one-byte length
                                QString(255, QLatin1Char('b')),
                                QString(300, QChar(0xE9)),
                                QString(300, QChar(0x142)),
                                QString()};
        SummaryList::Lines lines;
        for (int i = 0; i < texts.size(); ++i)
            lines.push_back({texts[i], i + 1});
        QCOMPARE(lines.size(), size_t(texts.size()));
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(lines.text(size_t(i)), texts[i]);
            QCOMPARE(lines.position(size_t(i)), i + 1);
        }
    }

    // A line handed over as the archive's bytes is the same line as its decoded text.
    void bytesAndTextGiveTheSameLine() {
        SummaryList::Lines lines;
        lines.appendBytes("Cod. 2 \x80 \xE8", 4);
        lines.push_back({QStringLiteral("Cod. 1 € è"), 5});
        lines.push_back({QStringLiteral("Cod. 2 € È"), 6});
        SummaryList::sortLines(lines);
        QCOMPARE(lines.text(0), QStringLiteral("Cod. 1 € è"));
        QCOMPARE(lines.text(1), QStringLiteral("Cod. 2 € È")); // È (C8) is not folded, and stands before è (E8)
        QCOMPARE(lines.text(2), QStringLiteral("Cod. 2 € è"));
        QCOMPARE(lines.position(2), 4);
    }

    // Forty thousand lines spread over several blocks, and one line longer than a block, collected
    // out of order: sorted, each with its own text and position. With a character beyond Windows-1252
    // in the long line, every line is compared as UTF-16.
    void manyBlocks_data() {
        QTest::addColumn<QString>("tail");
        QTest::newRow("Windows-1252") << QStringLiteral("y");
        QTest::newRow("one line beyond it") << QStringLiteral("ył");
    }
    void manyBlocks() {
        QFETCH(QString, tail);
        const int n = 40000;
        const QString filler(90, QLatin1Char('x'));
        SummaryList::Lines lines;
        for (int k = 0; k < n; ++k) {
            const int i = (k * 7919) % n; // every number once, scattered
            lines.appendBytes(QStringLiteral("Cod. %1  %2").arg(i, 6, 10, QLatin1Char('0')).arg(filler).toLatin1(),
                              i + 1);
        }
        const QString huge = QStringLiteral("Cod. 019999  ") + QString(3 << 19, QLatin1Char('y')) + tail;
        lines.push_back({huge, -1});
        SummaryList list;
        list.setLines(std::move(lines));
        QCOMPARE(list.count(), n + 1);
        for (int row : {0, 1, 12345, 19999, 20001, 39999, 40000}) {
            const int i = row <= 19999 ? row : row - 1;
            QCOMPARE(list.text(row), QStringLiteral("Cod. %1  %2").arg(i, 6, 10, QLatin1Char('0')).arg(filler));
            QCOMPARE(list.position(row), i + 1);
        }
        QCOMPARE(list.text(20000), huge); // "Cod. 019999  y" after "Cod. 019999  x"
        QCOMPARE(list.position(20000), -1);
    }

    // A line longer than a block, lines after it, and a line added after a sort (it comes last
    // until the next sort).
    void linesAfterALongLineAndAfterASort() {
        SummaryList::Lines lines;
        const QString huge(5 << 20, QLatin1Char('m'));
        lines.push_back({huge, 1});
        lines.push_back({QStringLiteral("z"), 2});
        lines.push_back({QStringLiteral("a"), 3});
        SummaryList::sortLines(lines);
        lines.push_back({QStringLiteral("b"), 4});
        const auto shown = [&] {
            QStringList texts;
            QList<int> positions;
            for (const auto& l : lines) {
                texts << (l.text == huge ? QStringLiteral("huge") : l.text);
                positions << l.position;
            }
            return std::pair(texts, positions);
        };
        QCOMPARE(shown(), std::pair(QStringList({"a", "huge", "z", "b"}), QList<int>({3, 1, 2, 4})));
        SummaryList::sortLines(lines);
        QCOMPARE(shown(), std::pair(QStringList({"a", "b", "huge", "z"}), QList<int>({3, 4, 1, 2})));
    }

    // Long runs of lines equal but for letter case, or wholly equal, keep the order they were read
    // in; the shorter of two lines equal up to its end comes first.
    void equalLinesKeepTheirOrderInLongRuns() {
        SummaryList::Lines lines;
        QList<int> shorter, longer;
        for (int i = 0; i < 300; ++i) {
            const QString text = QString(i % 2 ? "Cod. 1 ROSSI" : "Cod. 1 rossi") + (i % 3 ? " x" : "");
            lines.push_back({text, i + 1});
            (i % 3 ? longer : shorter) << i + 1;
        }
        SummaryList::sortLines(lines);
        QList<int> order;
        for (const auto& l : lines)
            order << l.position;
        QCOMPARE(order, shorter + longer);
    }

    // The packed sort against a plain stable sort of the same texts by the list's order: random lines
    // of a few characters (many equal but for letter case, many wholly equal, some sharing long
    // openings, some long), in lists of the sizes the sort handles each in its own way, with and
    // without lines kept as UTF-16 among them, handed over as bytes and as text. Fixed seeds.
    void sortAgreesWithAStableSort_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("wide");
        for (int count : {2, 32, 33, 700, 20000})
            for (bool wide : {false, true})
                QTest::addRow("%d lines%s", count, wide ? ", UTF-16 among them" : "") << count << wide;
    }
    void sortAgreesWithAStableSort() {
        QFETCH(int, count);
        QFETCH(bool, wide);
        QRandomGenerator random(quint32(20261216 + count * 2 + int(wide)));
        const QString letters = QString::fromUtf8("aAbB01 _[zZèÈ€");
        const QString openings[] = {QString(), QStringLiteral("Cod. 2021"),
                                    QStringLiteral("Cod. 202112151930  Data: 15/12/2021  Ora: 19:30  Cena")};
        SummaryList::Lines lines;
        std::vector<SummaryList::Line> expected;
        for (int i = 0; i < count; ++i) {
            QString text = openings[random.bounded(3)];
            const int length = random.bounded(10) < 8 ? random.bounded(4) : random.bounded(60);
            for (int k = 0; k < length; ++k)
                text += letters[random.bounded(int(letters.size()))];
            if (wide && (i == 0 || random.bounded(40) == 0))
                text += QChar(0x142); // ł: not in Windows-1252
            const SummaryList::Line line{text, i + 1};
            const QByteArray bytes = Cp1252::encode(text);
            if (random.bounded(2) && Cp1252::decode(bytes) == text)
                lines.appendBytes(bytes, line.position);
            else
                lines.push_back(line);
            expected.push_back(line);
        }
        std::stable_sort(expected.begin(), expected.end(), [](const SummaryList::Line& a, const SummaryList::Line& b) {
            return SummaryList::lessThan(a.text, b.text);
        });
        SummaryList::sortLines(lines);
        QCOMPARE(lines.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            if (lines.position(i) != expected[i].position || lines.text(i) != expected[i].text)
                QFAIL(qPrintable(QStringLiteral("row %1: \"%2\" (line %3), not \"%4\" (line %5)")
                                     .arg(i)
                                     .arg(lines.text(i))
                                     .arg(lines.position(i))
                                     .arg(expected[i].text)
                                     .arg(expected[i].position)));
        }
    }

    void archiveErrorKeepsWhatWasReadAndSkipsTheWidening() {
        SummaryList list;
        const bool complete = list.fill([](SummaryList::Lines& lines) {
            lines.push_back({QStringLiteral("Cod. 2 second"), 7});
            lines.push_back({QStringLiteral("Cod. 1 first"), 9});
            throw ArchiveError(QStringLiteral("Impossibile leggere"));
        });
        QVERIFY(!complete);
        QCOMPARE(list.lines(), QStringList({"Cod. 1 first", "Cod. 2 second"}));
        QCOMPARE(list.position(0), 9);
        QVERIFY(!list.isWidened());
        QCOMPARE(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        QVERIFY(list.fill([](SummaryList::Lines&) {}));
        QCOMPARE(list.count(), 0);
        QVERIFY(list.isWidened());
    }

    void otherExceptionsAreNotSwallowed() {
        SummaryList list;
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 list.fill([](SummaryList::Lines&) { throw std::logic_error("bug"); }));
    }

    void fixedPitchTextAnd1600UnitItems() {
        QWidget window;
        window.resize(700, 250);
        auto* list = new SummaryList(&window);
        list->setGeometry(10, 10, 654, 188);
        list->setLineFontSize(14);
        QFontInfo info(list->font());
        QVERIFY(info.fixedPitch());
        QCOMPARE(info.pixelSize(), 14);
        QCOMPARE(list->palette().color(QPalette::Text), QColor(0xFF000000u));

        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines
                << QStringLiteral("Cod. 2021121%1  Data: 15/12/2021  Ora: 20:30  Cena").arg(i, 2, 10, QLatin1Char('0'));
        list->setLines(lines);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        list->widenItems();
        QTRY_COMPARE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), SummaryList::ItemWidth);
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        QCOMPARE(list->visualRect(list->model()->index(0, 0)).width(), SummaryList::ItemWidth);
    }
};

QTEST_MAIN(SummaryListTest)
#include "SummaryList.moc"
