// The export grid's model: the cards' fields in fifteen columns.
#include "export/ExportGridModel.h"

#include "archive/Rules.h"
#include "archive/Text.h"
#include "archive/Windows1252.h"

#include <QCollator>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace ExportColumns {
namespace {
// Holds the export grid's text and serves it to the view and the export. Cards are packed as bytes
// into large blocks, with one small entry per row giving where its text starts, each cell's length
// and a lasting id. The model lays the user's edits over those bytes, keyed by row id and column,
// so a reading looks for an edit first and decodes the stored bytes otherwise. Sorting moves only
// the small entries, so text and edits need no change.
struct ColumnInfo {
    const char* header; // UTF-8
    int screen;
    int file;
};
// Indexed by the column enum, so entries must stay in its order. A missing entry would still
// compile and leave a null header and zero widths.
constexpr ColumnInfo kColumns[Count] = {
    {"N.", 60, 0},
    {"Data arrivo", 120, 150},
    {"Ora arrivo", 100, 150},
    {"Pasto", 200, 250},
    {"Tavoli assegnati", 250, 300},
    {"Richieste speciali", 300, 400},
    {"Cliente", 250, 300},
    {"Telefono", 150, 200},
    {"Tot. persone", 150, 200},
    {"E-mail", 200, 250},
    {"Menu prenotato", 250, 300},
    {"Prezzo concordato", 180, 200},
    {"Impegno assolto", 150, 200},
    {"Note", 300, 400},
    {"Codice univoco", 150, 150},
};
} // namespace

QString header(int column) {
    return QString::fromUtf8(kColumns[column].header);
}
int screenWidth(int column) {
    return kColumns[column].screen;
}
int fileWidth(int column) {
    return kColumns[column].file;
}
} // namespace ExportColumns

namespace {
// The card's field behind each of the columns 1 to 13. Ottemperata comes before Note here, the
// reverse of their order in the record.
constexpr Campo kFieldOf[] = {
    Campo::Data, Campo::Data, Campo::Ora,   Campo::Tipologia, Campo::Causale, Campo::Dettagli,    Campo::Contatto,
    Campo::Tel,  Campo::Cel,  Campo::Email, Campo::Luogo,     Campo::Importo, Campo::Ottemperata, Campo::Note,
};
} // namespace

// --- ExportGridRows --------------------------------------------------------------------------------

qsizetype ExportGridRows::rowStart() {
    // A row needs at most 15 * 255 = 3825 bytes. With less than that left, the rest of the block
    // is given up, so a row's cells always lie side by side in one block. As m_used starts at
    // BlockSize, the first card also allocates here.
    if (BlockSize - m_used < MaxRowSize) {
        m_blocks.push_back(LargeMemory::block(size_t(BlockSize)));
        m_used = 0;
    }
    return qsizetype(m_blocks.size() - 1) * BlockSize + m_used;
}

// Relies on rowStart() having secured room for a full row, as it checks none itself. The cut at
// 255 keeps the length within its one byte and the row within MaxRowSize.
void ExportGridRows::appendCell(Row& row, int column, QByteArrayView bytes) {
    const qsizetype n = std::min<qsizetype>(bytes.size(), 255);
    std::memcpy(m_blocks.back().get() + m_used, bytes.data(), size_t(n));
    m_used += n;
    row.length[column] = quint8(n);
}

// The entry is pushed last, so count() still gives the number of rows before this one: the first
// card gets id 0. Cells must be appended in column order, because bytes() finds a cell by adding
// up the lengths before it.
void ExportGridRows::appendCard(int number, const TScheda& card) {
    Row row{rowStart(), {}, count()};
    appendCell(row, ExportColumns::Num, QByteArray::number(number));
    for (int column = ExportColumns::Data; column <= ExportColumns::Note; ++column)
        appendCell(row, column, TrimmedBytes(card.raw(kFieldOf[column])));
    // In a grid of 14 columns the last length stays 0.
    if (m_columns > ExportColumns::Codice)
        appendCell(row, ExportColumns::Codice, Cp1252::encode(Codice(card)));
    m_rows.push_back(row);
}

// All lengths are zero, so the start of 0 is never followed into a block and a blank row works
// even when no block exists.
void ExportGridRows::appendBlank() {
    m_rows.push_back(Row{0, {}, count()});
}

QByteArrayView ExportGridRows::bytes(int row, int column) const {
    const Row& r = m_rows[size_t(row)];
    // For a start of 2 * BlockSize + 100 and lengths 1, 10, 5, column 2 lies in block 2 at offset
    // 100 + 1 + 10 = 111.
    qsizetype offset = r.start % BlockSize;
    for (int c = 0; c < column; ++c)
        offset += r.length[c];
    // Must come before the block is looked up: a grid with only blank rows has none.
    if (r.length[column] == 0)
        return QByteArrayView();
    return QByteArrayView(m_blocks[size_t(r.start / BlockSize)].get() + offset, r.length[column]);
}

QString ExportGridRows::cell(int row, int column) const {
    return Cp1252::decode(bytes(row, column));
}

// --- ExportGridModel -------------------------------------------------------------------------------

ExportGridModel::ExportGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Also empties the grid: the column count belongs to the row store, which is replaced by a new
// one.
void ExportGridModel::setColumns(int columns, const QList<int>& editableColumns) {
    beginResetModel();
    m_rows = ExportGridRows(columns);
    m_editable = editableColumns;
    m_edits.clear();
    endResetModel();
}

void ExportGridModel::setRows(ExportGridRows rows) {
    beginResetModel();
    m_rows = std::move(rows);
    // Ids start from 0 in every row store, so an old edit would otherwise show up in an unrelated
    // new row.
    m_edits.clear();
    endResetModel();
}

QString ExportGridModel::cell(int row, int column) const {
    if (!m_edits.isEmpty()) {
        // The key uses the row's id, not its position, so an edit follows its row through a sort.
        auto edit = m_edits.constFind(editKey(m_rows.m_rows[size_t(row)].id, column));
        if (edit != m_edits.constEnd())
            return *edit;
    }
    return m_rows.cell(row, column);
}

std::optional<QByteArrayView> ExportGridModel::unchangedBytes(int row, int column) const {
    if (!m_edits.isEmpty() && m_edits.contains(editKey(m_rows.m_rows[size_t(row)].id, column)))
        return std::nullopt;
    return m_rows.bytes(row, column);
}

void ExportGridModel::sortRows(int column) {
    const int n = m_rows.count();
    if (n < 2)
        return;
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(n));
    // Each key is made once from the text shown, edits included, instead of at every comparison.
    // Keys compare as text, so "10" comes before "9".
    for (int r = 0; r < n; ++r)
        keys.push_back(collator.sortKey(cell(r, column)));
    std::vector<int> order(static_cast<size_t>(n)); // order[new row] = old row
    std::iota(order.begin(), order.end(), 0);
    // Rows with equal keys may end in any order among themselves, since std::sort is not stable.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });

    // Views save their selection and current cell as persistent indexes on this signal, so it has
    // to precede the change of rows.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    decltype(m_rows.m_rows) sorted;
    sorted.reserve(size_t(n));
    std::vector<int> newRowOf(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        sorted.push_back(m_rows.m_rows[size_t(order[size_t(r)])]);
        // The inverse of order: with order = {2, 0, 1}, old row 2 becomes row 0, old row 0 row 1
        // and old row 1 row 2.
        newRowOf[size_t(order[size_t(r)])] = r;
    }
    m_rows.m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // These indexes still carry old row numbers; without the translation the selection would stay
    // at its position and point to another booking.
    for (const QModelIndex& index : before)
        after.append(index.isValid() ? this->index(newRowOf[size_t(index.row())], index.column()) : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ExportGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.count();
}

int ExportGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.columns();
}

QVariant ExportGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) // amounts line up on their last digit
        return int(index.column() == ExportColumns::Importo ? Qt::AlignRight | Qt::AlignVCenter
                                                            : Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

bool ExportGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Stored even when the text is the same as before, so from then on unchangedBytes() gives
    // nothing for this cell.
    m_edits.insert(editKey(m_rows.m_rows[size_t(index.row())].id, index.column()), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ExportGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable.contains(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ExportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The limit is this grid's own column count, so a grid of 14 columns offers no header for
    // Codice.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_rows.columns())
        return ExportColumns::header(section);
    if (orientation == Qt::Horizontal && role == Qt::FontRole)
        return m_headerFont;
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section == ExportColumns::Importo)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}
