#include "platform/SummaryList.h"

#include "archive/Archivio.h"

#include <QAbstractListModel>
#include <QFontMetrics>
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

void SummaryList::sortLines(Lines& lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const Line& x, const Line& y) { return lessThan(x.text, y.text); });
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
