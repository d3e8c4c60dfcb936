// Reordering the export grid by one column.
#include "support/TestSupport.h"

#include "export/ExportGridView.h"

#include <QLocale>
#include <QTest>

namespace {
// Builds small grids from raw card records, sorts them with SortGridByColumn and reads the cells
// back to check the new row order. Each test configures its grid first, then loads it through
// fill, sorts, and compares what column returns. The number and the tag that fill gives a row both
// come from its starting place, so a row can be traced after it has moved.
TScheda cardOf(const QByteArray& contatto, const QByteArray& tel) {
    return TScheda::fromBytes(Raw::record({{"Data", "05/03/2022"}, {"Contatto", contatto}, {"Tel", tel}}).constData());
}

// A grid whose rows carry a customer in column 6 and, in column 7, a tag telling the rows apart.
void fill(ExportGridView& grid, const QList<QByteArray>& names) {
    ExportGridRows rows(ExportColumns::Count);
    // Numbers start at 1, so the name at index 4 gets number 5 and tag "riga 5".
    for (int i = 0; i < names.size(); ++i)
        rows.appendCard(i + 1, cardOf(names[i], "riga " + QByteArray::number(i + 1)));
    grid.setRows(std::move(rows));
}

QStringList column(const ExportGridView& grid, int c) {
    QStringList out;
    for (int r = 0; r < grid.grid()->rowCount(); ++r)
        out << grid.grid()->cell(r, c);
    return out;
}
} // namespace

class SortGridTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, so that code using the default QLocale does not depend on the
    // machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

    // Letter case does not count; equal keys are all kept, side by side; rows move whole.
    void ordersByTextWithoutRegardToCase() {
        ExportGridView grid;
        grid.configure(ExportColumns::Count, {}, 100);
        fill(grid, {"conti", "Bianchi", "alberti", "Conti", "Alberti", "bianchi"});
        SortGridByColumn(&grid, ExportColumns::Contatto);

        const QStringList names = column(grid, ExportColumns::Contatto);
        QCOMPARE(names.size(), 6);
        QStringList folded;
        for (const QString& n : names)
            folded << n.toLower();
        QCOMPARE(folded, (QStringList{"alberti", "alberti", "bianchi", "bianchi", "conti", "conti"}));
        // The folded list would still match if "Conti" came out twice and "conti" was lost. The
        // set is case-sensitive, so six distinct names show that no row was duplicated or dropped.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 6);
        // Every row kept its number and its tag.
        const QStringList numbers = column(grid, ExportColumns::Num);
        const QStringList tags = column(grid, ExportColumns::Tel);
        const QStringList original = {"conti", "Bianchi", "alberti", "Conti", "Alberti", "bianchi"};
        for (int r = 0; r < 6; ++r) {
            // The number leads back to the starting place: "Alberti" carries 5, so original[4] and
            // "riga 5" must match. The order within a pair of equal keys is left open.
            const int was = numbers[r].toInt();
            QCOMPARE(names[r], original[was - 1]);
            QCOMPARE(tags[r], QStringLiteral("riga %1").arg(was));
        }
    }

    void accentedLettersSortWithTheirBaseLetter() {
        ExportGridView grid;
        grid.configure(ExportColumns::Count, {}, 100);
        // The byte C8 is È in Windows-1252. By plain character code È would come after Z; as an E
        // it falls between "Enrico" and "Fabbri", since n precedes r.
        fill(grid, {"Zeta", "\xC8rcole", "Enrico", "Fabbri"});
        SortGridByColumn(&grid, ExportColumns::Contatto);
        QCOMPARE(column(grid, ExportColumns::Contatto).first(), QStringLiteral("Enrico"));
        QCOMPARE(column(grid, ExportColumns::Contatto).at(1), QStringLiteral("Èrcole"));
    }

    void zeroOrOneRowIsLeftAsItIs() {
        ExportGridView grid;
        grid.configure(ExportColumns::Count, {}, 100);
        fill(grid, {});
        SortGridByColumn(&grid, ExportColumns::Codice);
        QCOMPARE(grid.grid()->rowCount(), 0);
        // Filling the same grid again replaces its rows, so numbering restarts at 1.
        fill(grid, {"Solo"});
        SortGridByColumn(&grid, ExportColumns::Contatto);
        QCOMPARE(column(grid, ExportColumns::Contatto), QStringList{"Solo"});
        QCOMPARE(column(grid, ExportColumns::Num), QStringList{"1"});
    }

    // An edit belongs to its row: it moves with it, and so does the cell the user stands on.
    void editsAndCurrentCellFollowTheirRow() {
        ExportGridView grid;
        grid.configure(ExportColumns::Count, {ExportColumns::Dettagli}, 100);
        fill(grid, {"Neri", "Bianchi"});
        QAbstractItemModel* model = grid.model();
        QVERIFY(model->setData(model->index(0, ExportColumns::Dettagli), QStringLiteral("vicino alla finestra")));
        // Only Dettagli was passed to configure as editable, so this write is refused and "Neri"
        // remains the sort key.
        QVERIFY(!model->setData(model->index(0, ExportColumns::Contatto), QStringLiteral("rifiutato")));
        grid.setCurrentIndex(model->index(0, ExportColumns::Dettagli));
        SortGridByColumn(&grid, ExportColumns::Contatto);
        QCOMPARE(column(grid, ExportColumns::Contatto), (QStringList{"Bianchi", "Neri"}));
        QCOMPARE(column(grid, ExportColumns::Dettagli), (QStringList{"", "vicino alla finestra"}));
        // Neri moves from row 0 to row 1, and the current index must follow in the same model and
        // column.
        QCOMPARE(grid.currentIndex(), model->index(1, ExportColumns::Dettagli));
    }
};

QTEST_MAIN(SortGridTest)
#include "SortGrid.moc"
