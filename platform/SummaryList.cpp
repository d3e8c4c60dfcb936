#include "platform/SummaryList.h"

#include "archive/Archivio.h"

#include <QAbstractListModel>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

// The lines live in one vector; the view asks only for the rows it paints, so a list of hundreds
// of thousands of lines costs one string per line and nothing per item besides.
class SummaryListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(lines.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(lines.size()))
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return lines[size_t(index.row())].text;
        case Qt::ForegroundRole:
            return QColor(0xFF000000u); // opaque black, whatever the style says
        case Qt::SizeHintRole:
            return itemSize.isValid() ? QVariant(itemSize) : QVariant();
        default:
            return {};
        }
    }

    void replace(SummaryList::Lines next) {
        beginResetModel();
        lines = std::move(next);
        endResetModel();
    }

    void setItemSize(QSize size) {
        itemSize = size;
        if (!lines.empty())
            emit dataChanged(index(0), index(int(lines.size()) - 1), {Qt::SizeHintRole});
        emit layoutChanged();
    }

    SummaryList::Lines lines;
    QSize itemSize; // invalid until the list is widened
};

namespace {
inline char16_t folded(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}
} // namespace

bool SummaryList::lessThan(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t fa = folded(pa[i]);
        const char16_t fb = folded(pb[i]);
        if (fa != fb)
            return fa < fb;
    }
    return a.size() < b.size();
}

// Sorting hundreds of thousands of lines by comparing the strings themselves spends its time
// waiting on memory, each string being a heap block of its own. So the lines are sorted as compact
// records holding a stretch of their characters, already folded: first the opening stretch, then,
// only within each run of lines that agree so far, the next stretch, and so on. Lines that compare
// equal keep the order they were collected in.
namespace {
constexpr int StretchLength = 24; // the first is "Cod. yyyymmddHHMM  Data:"

struct SortRecord {
    char16_t key[StretchLength];
    quint32 length;
    quint32 index;
};

bool keyLess(const SortRecord& a, const SortRecord& b) {
    for (int k = 0; k < StretchLength; ++k)
        if (a.key[k] != b.key[k])
            return a.key[k] < b.key[k];
    return false;
}

// Sorts records (all agreeing in their first offset folded characters) from offset on.
void sortFrom(const SummaryList::Lines& lines, SortRecord* begin, SortRecord* end, qsizetype offset) {
    for (SortRecord* r = begin; r != end; ++r) {
        const QStringView text = lines[r->index].text;
        const qsizetype n = std::clamp<qsizetype>(text.size() - offset, 0, StretchLength);
        const char16_t* p = text.utf16() + offset;
        for (qsizetype k = 0; k < n; ++k)
            r->key[k] = folded(p[k]);
        std::fill(r->key + n, r->key + StretchLength, char16_t(0));
    }
    std::sort(begin, end, [](const SortRecord& a, const SortRecord& b) {
        if (keyLess(a, b))
            return true;
        if (keyLess(b, a))
            return false;
        return a.index < b.index;
    });
    for (SortRecord* run = begin; run != end;) {
        SortRecord* runEnd = std::find_if(run + 1, end, [&](const SortRecord& r) { return keyLess(*run, r); });
        if (runEnd - run > 1) {
            const bool allEnded = std::all_of(
                run, runEnd, [&](const SortRecord& r) { return qsizetype(r.length) <= offset + StretchLength; });
            if (allEnded) // equal up to their ends: the shorter first, then as collected
                std::sort(run, runEnd, [](const SortRecord& a, const SortRecord& b) {
                    return a.length != b.length ? a.length < b.length : a.index < b.index;
                });
            else
                sortFrom(lines, run, runEnd, offset + StretchLength);
        }
        run = runEnd;
    }
}
} // namespace

void SummaryList::sortLines(Lines& lines) {
    std::vector<SortRecord> records(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        records[i].length = quint32(lines[i].text.size());
        records[i].index = quint32(i);
    }
    sortFrom(lines, records.data(), records.data() + records.size(), 0);
    Lines sorted;
    sorted.reserve(lines.size());
    for (const SortRecord& r : records)
        sorted.push_back(std::move(lines[r.index]));
    lines = std::move(sorted);
}

SummaryList::SummaryList(QWidget* parent) : QListView(parent), m_model(new SummaryListModel(this)) {
    setModel(m_model);
    setUniformItemSizes(true); // all lines are one text line high: the view measures one, not all
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone); // a long line is cut at the edge, never shortened with dots
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The scroll bars come on with the widening step at the end of a successful filling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette p = palette();
    p.setColor(QPalette::Text, QColor(0xFF000000u));
    setPalette(p);
    applyFont();
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit lineDoubleClicked(index.row());
    });
}

// Only a double-click of the primary button opens a line; with another button it is a second press.
void SummaryList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

SummaryList::~SummaryList() = default;

void SummaryList::setLineFontSize(int size) {
    if (size <= 0 || size == m_fontSize)
        return;
    m_fontSize = size;
    applyFont();
}

void SummaryList::applyFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(m_fontSize);
    setFont(font);
    if (m_widened)
        m_model->setItemSize(QSize(ItemWidth, QFontMetrics(font).height() + 2));
}

bool SummaryList::fill(const std::function<void(Lines&)>& collect) {
    Lines lines;
    bool complete = false;
    try {
        collect(lines);
        complete = true;
    } catch (const ArchiveError&) {
        // The filling stops here; the lines gathered so far are listed all the same.
    }
    setLines(std::move(lines));
    if (complete)
        widenItems();
    return complete;
}

void SummaryList::setLines(Lines lines) {
    sortLines(lines);
    m_model->replace(std::move(lines));
    selectionModel()->clear();
    setCurrentIndex(QModelIndex());
}

void SummaryList::setLines(const QStringList& texts) {
    Lines lines;
    lines.reserve(size_t(texts.size()));
    for (const QString& t : texts)
        lines.push_back({t, 0});
    setLines(std::move(lines));
}

void SummaryList::clear() {
    m_model->replace({});
    setCurrentIndex(QModelIndex());
}

void SummaryList::widenItems() {
    m_widened = true;
    m_model->setItemSize(QSize(ItemWidth, QFontMetrics(font()).height() + 2));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int SummaryList::count() const {
    return int(m_model->lines.size());
}

QString SummaryList::text(int row) const {
    return (row >= 0 && row < count()) ? m_model->lines[size_t(row)].text : QString();
}

int SummaryList::position(int row) const {
    return (row >= 0 && row < count()) ? m_model->lines[size_t(row)].position : 0;
}

QStringList SummaryList::lines() const {
    QStringList out;
    out.reserve(count());
    for (const Line& l : m_model->lines)
        out << l.text;
    return out;
}

int SummaryList::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SummaryList::selectRow(int row) {
    if (row < 0 || row >= count()) {
        selectionModel()->clear();
        setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}
