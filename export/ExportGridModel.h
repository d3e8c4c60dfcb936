// The export grid's model: the cards' fields in fifteen columns.
#pragma once
#include "archive/TScheda.h"
#include "platform/LargeMemory.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The fifteen columns of the export grid: what each shows, how wide it is on screen and in the file.
namespace ExportColumns {
enum : int {
    Num, // "N.": the row's number, never written to the file
    Data,
    Ora,
    Tipologia,
    Causale,
    Dettagli,
    Contatto,
    Tel,
    Cel,
    Email,
    Luogo,
    Importo,
    Ottemperata,
    Note,
    Codice, // only in the windows that sort by it
};
constexpr int Count = 15;

QString header(int column);
int screenWidth(int column);
int fileWidth(int column);
} // namespace ExportColumns

// The rows of an export grid as read from the archive: the trimmed Windows-1252 bytes of every cell,
// packed one after another in large blocks, with one small entry per row. Cells are decoded only
// when asked for, so a grid over a large archive costs little more than the text it holds, and the
// text is never moved once written.
class ExportGridRows {
public:
    explicit ExportGridRows(int columns) : m_columns(columns) {}

    int columns() const { return m_columns; }
    int count() const { return int(m_rows.size()); }

    // Columns 1 to 13 from the card's fields, column 14 (where there is one) its chronological code.
    void appendCard(int number, const TScheda& card);
    void appendBlank();
    void reserve(int rows) { m_rows.reserve(size_t(rows)); }
    QString cell(int row, int column) const;
    // The cell as read: its trimmed Windows-1252 bytes.
    QByteArrayView bytes(int row, int column) const;

private:
    friend class ExportGridModel;
    static constexpr qsizetype BlockSize = qsizetype(LargeMemory::LargePage);
    static constexpr qsizetype MaxRowSize = ExportColumns::Count * 255; // a row never spans two blocks

    struct Row {
        qsizetype start;                                 // of the row's first cell: block * BlockSize + offset
        std::array<quint8, ExportColumns::Count> length; // no field holds more than 250 bytes
        int id;                                          // the row's identity, kept through reorderings
    };
    // Where the next row's text goes: the current block, or a new one when the row might not fit.
    qsizetype rowStart();
    void appendCell(Row& row, int column, QByteArrayView bytes);

    int m_columns;
    std::vector<LargeMemory::Block> m_blocks;
    qsizetype m_used = BlockSize; // bytes used in the last block (full: no block yet)
    std::vector<Row, LargeMemory::Allocator<Row>> m_rows;
};

// The export grid's table: the rows read, and apart from them the cells the user changed. Edits change
// only the grid; the next export writes them.
class ExportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ExportGridModel(QObject* parent = nullptr);

    // The layout of one window's grid: 14 or 15 columns, and which of them accept edits.
    void setColumns(int columns, const QList<int>& editableColumns);
    // Replaces every row (and forgets the edits).
    void setRows(ExportGridRows rows);

    // The text the grid shows: the user's edit where there is one, else the text read.
    QString cell(int row, int column) const;
    // The cell's Windows-1252 bytes as read, when the user has not changed it; the export writes
    // these without decoding them first.
    std::optional<QByteArrayView> unchangedBytes(int row, int column) const;

    // Orders the rows by the text of one column, ascending, without regard to letter case and by the
    // user's locale. Each row moves whole; rows with equal keys are all kept.
    void sortRows(int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The font of the column headers, given with each header so that no style sheet of an owner
    // window changes it.
    void setHeaderFont(const QFont& font) { m_headerFont = font; }

private:
    static quint64 editKey(int id, int column) { return (quint64(quint32(id)) << 8) | quint64(column); }

    ExportGridRows m_rows{ExportColumns::Count};
    QList<int> m_editable;
    QHash<quint64, QString> m_edits;
    QFont m_headerFont;
};
