// The list of summary lines, for a million of them too.
#include "platform/SummaryList.h"

#include "archive/Archivio.h"
#include "archive/Windows1252.h"

#include <QAbstractListModel>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

// The view asks only for the rows it paints, and only those are decoded: a list of a million lines
// costs its packed text and one small entry per line, nothing per item besides.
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
            return lines.text(size_t(index.row()));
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

// Every byte's character, and its place in the list's order as a small number: the characters of
// the 256 bytes, folded, numbered from 1 in ascending order (equal after folding, equal number), so
// that comparing the numbers of two lines' bytes compares the lines. 0 stands after a line's end.
struct ByteTables {
    char16_t character[256];
    quint8 rank[256];
};

const ByteTables& byteTables() {
    static const ByteTables tables = [] {
        ByteTables t{};
        std::array<char16_t, 256> keys{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            t.character[b] = Cp1252::decode(&byte, 1).at(0).unicode();
            keys[size_t(b)] = folded(t.character[b]);
        }
        std::array<char16_t, 256> distinct = keys;
        std::sort(distinct.begin(), distinct.end());
        const auto last = std::unique(distinct.begin(), distinct.end());
        for (int b = 0; b < 256; ++b)
            t.rank[b] = quint8(1 + (std::lower_bound(distinct.begin(), last, keys[size_t(b)]) - distinct.begin()));
        return t;
    }();
    return tables;
}
} // namespace

SummaryList::Lines::Lines() = default;
SummaryList::Lines::Lines(Lines&& other) noexcept {
    *this = std::move(other);
}

// The lines taken leave an empty collection behind, ready to be filled again.
SummaryList::Lines& SummaryList::Lines::operator=(Lines&& other) noexcept {
    m_blocks = std::exchange(other.m_blocks, {});
    m_slot = std::exchange(other.m_slot, 0);
    m_used = std::exchange(other.m_used, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_refs = std::exchange(other.m_refs, {});
    m_order = std::exchange(other.m_order, {});
    m_anyWide = std::exchange(other.m_anyWide, false);
    return *this;
}
SummaryList::Lines::~Lines() = default;

SummaryList::Lines::Lines(std::initializer_list<Line> lines) {
    reserve(lines.size());
    for (const Line& l : lines)
        push_back(l);
}

void SummaryList::Lines::reserve(size_t lines) {
    m_refs.reserve(lines);
}

char* SummaryList::Lines::room(quint32 n, quint32& start) {
    if (n > m_capacity - m_used) {
        const quint64 size = (quint64(n) + BlockSize - 1) / BlockSize * BlockSize;
        const quint64 slot = m_blocks.size();
        if ((slot * BlockSize + size) > 0xFFFFFFFFull) // 4 GB of text: more than memory holds anyway
            throw std::bad_alloc();
        m_blocks.push_back(LargeMemory::block(size));
        for (quint64 k = BlockSize; k < size; k += BlockSize)
            m_blocks.emplace_back(); // the slots a long line's block covers
        m_slot = quint32(slot);
        m_used = 0;
        m_capacity = quint32(size);
    }
    start = m_slot * BlockSize + m_used;
    char* at = m_blocks[m_slot].get() + m_used;
    m_used = m_capacity > BlockSize ? m_capacity : m_used + n; // a long line has its block alone
    return at;
}

void SummaryList::Lines::append(const void* text, quint32 bytes, bool wide, int position) {
    if (bytes >= Wide - 5)
        throw std::bad_alloc();
    const bool shortForm = !wide && bytes < 0xFF;
    const quint32 prefix = shortForm ? 1 : 5;
    Ref ref{0, position};
    auto* p = reinterpret_cast<uchar*>(room(prefix + bytes, ref.start));
    if (shortForm) {
        p[0] = uchar(bytes);
    } else {
        p[0] = 0xFF;
        const quint32 value = bytes | (wide ? Wide : 0);
        std::memcpy(p + 1, &value, 4);
    }
    if (bytes > 0)
        std::memcpy(p + prefix, text, bytes);
    if (m_order) { // after a sort a new line comes last: the entries are put in row order first
        decltype(m_refs) rows(m_refs.size());
        for (size_t row = 0; row < rows.size(); ++row)
            rows[row] = m_refs[line(row)];
        m_refs = std::move(rows);
        m_order.reset();
    }
    m_refs.push_back(ref);
    m_anyWide = m_anyWide || wide;
}

void SummaryList::Lines::appendBytes(QByteArrayView windows1252, int position) {
    append(windows1252.data(), quint32(windows1252.size()), false, position);
}

void SummaryList::Lines::push_back(const Line& line) {
    const QStringView text = line.text;
    const QByteArray bytes = Cp1252::encode(text);
    // Kept as bytes only when they decode to the very same text; otherwise as UTF-16.
    if (bytes.size() == text.size() && Cp1252::decode(bytes) == text)
        appendBytes(bytes, line.position);
    else
        append(text.utf16(), quint32(text.size() * 2), true, line.position);
}

SummaryList::Lines::View SummaryList::Lines::view(size_t line) const {
    const quint32 start = m_refs[line].start;
    const auto* p = reinterpret_cast<const uchar*>(m_blocks[start / BlockSize].get()) + start % BlockSize;
    if (p[0] != 0xFF)
        return {p + 1, p[0], false};
    quint32 value;
    std::memcpy(&value, p + 1, 4);
    return {p + 5, value & ~Wide, (value & Wide) != 0};
}

QString SummaryList::Lines::text(size_t i) const {
    const View v = view(line(i));
    if (v.bytes == 0)
        return QStringLiteral("");
    if (!v.wide)
        return Cp1252::decode(reinterpret_cast<const char*>(v.text), v.bytes);
    QString out(v.bytes / 2, Qt::Uninitialized);
    std::memcpy(out.data(), v.text, v.bytes);
    return out;
}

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

// Sorting a million lines by comparing their texts would spend its time waiting on memory. So the
// lines are sorted as compact records holding a stretch of their characters as numbers in the
// list's order: 4 bytes' ranks (2 folded UTF-16 characters when some line is kept as UTF-16), first
// the opening stretch, then, only within each run of lines that agree so far, the next stretch, and
// so on; a run first skips the characters all its lines share (the cards of one slot agree for some
// fifty characters). Lines that compare equal keep the order they were collected in. Only the lines'
// entries move; their text stays where it was written.
class LineSorter {
public:
    explicit LineSorter(SummaryList::Lines& lines)
        : m_lines(lines), m_tables(byteTables()), m_wide(lines.m_anyWide), m_stretch(m_wide ? 2 : 4) {}

    void sort() {
        const size_t n = m_lines.size();
        LargeMemory::Block memory = LargeMemory::block(n * sizeof(Record));
        Record* records = reinterpret_cast<Record*>(memory.get());
        for (size_t i = 0; i < n; ++i)
            records[i] = {0, quint32(i)};
        struct Work {
            size_t begin, end;
            quint32 offset;
        };
        std::vector<Work> work; // a list, not recursion: lines can be long
        if (n <= SmallRun)
            sortDirectly(records, records + n, 0);
        else
            work.push_back({0, n, 0});
        while (!work.empty()) {
            const Work w = work.back();
            work.pop_back();
            Record* begin = records + w.begin;
            Record* end = records + w.end;
            const quint32 offset = commonPrefix(begin, end, w.offset);
            for (Record* r = begin; r != end; ++r)
                r->key = key(*r, offset);
            if (!std::is_sorted(begin, end, recordLess))
                std::sort(begin, end, recordLess);
            for (Record* run = begin; run != end;) {
                Record* runEnd = std::find_if(run + 1, end, [&](const Record& r) { return r.key != run->key; });
                if (runEnd - run > 1) {
                    const quint32 reached = offset + m_stretch;
                    if (runEnd - run <= SmallRun)
                        sortDirectly(run, runEnd, reached);
                    else if (std::all_of(run, runEnd, [&](const Record& r) { return length(r) <= reached; }))
                        // equal up to their ends: the shorter first, then as collected
                        std::sort(run, runEnd, [&](const Record& a, const Record& b) {
                            const quint32 la = length(a), lb = length(b);
                            return la != lb ? la < lb : a.index < b.index;
                        });
                    else
                        work.push_back({size_t(run - records), size_t(runEnd - records), reached});
                }
                run = runEnd;
            }
        }
        // The rows' order takes the records' place: each row's line written over the records
        // already read (a row's 4 bytes never reach a record not yet read), the rest given back.
        auto* order = reinterpret_cast<quint32*>(memory.get());
        for (size_t i = 0; i < n; ++i) {
            const quint32 index = records[i].index;
            order[i] = index;
        }
        LargeMemory::shrink(memory, n * sizeof(quint32));
        m_lines.m_order = std::move(memory);
    }

private:
    // A run this short is sorted by comparing its lines from where they may first differ: the
    // lines of a few cards sit close together, and one pass over each pair beats a pass a stretch.
    static constexpr std::ptrdiff_t SmallRun = 32;

    using View = SummaryList::Lines::View;
    struct Record {
        quint32 key;   // the stretch, first character in the highest bits
        quint32 index; // the line, in the order collected
    };
    static bool recordLess(const Record& a, const Record& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    }

    View view(const Record& r) const { return m_lines.view(r.index); }
    quint32 length(const Record& r) const { return view(r).length(); }

    // Character k of a line as a number in the list's order: its byte's rank, or with UTF-16 lines
    // about, the folded character.
    quint32 unit(const View& v, quint32 k) const {
        if (!m_wide)
            return m_tables.rank[v.text[k]];
        if (!v.wide)
            return folded(m_tables.character[v.text[k]]);
        char16_t c;
        std::memcpy(&c, v.text + 2 * k, 2);
        return folded(c);
    }

    // The first place from k on, below n, where two lines' bytes differ (n when nowhere); equal bytes
    // are equal characters, and the bytes are compared eight at a time.
    static quint32 firstDifference(const uchar* a, const uchar* b, quint32 k, quint32 n) {
        for (quint64 x, y; k + 8 <= n; k += 8) {
            std::memcpy(&x, a + k, 8);
            std::memcpy(&y, b + k, 8);
            if (x != y)
                break;
        }
        while (k < n && a[k] == b[k])
            ++k;
        return k;
    }

    // Where the lines of a run first differ, from offset on (at most where the shortest ends).
    quint32 commonPrefix(const Record* begin, const Record* end, quint32 offset) const {
        const View first = view(*begin);
        quint32 common = first.length();
        for (const Record* r = begin + 1; r != end && common > offset; ++r) {
            const View other = view(*r);
            const quint32 n = std::min(common, other.length());
            quint32 k = offset;
            if (!m_wide)
                while ((k = firstDifference(first.text, other.text, k, n)) < n &&
                       m_tables.rank[first.text[k]] == m_tables.rank[other.text[k]])
                    ++k;
            else
                while (k < n && unit(first, k) == unit(other, k))
                    ++k;
            common = k;
        }
        return std::max(common, offset);
    }

    // The two lines compared from offset on, as lessThan compares them: <0, 0 or >0.
    int compareFrom(const Record& a, const Record& b, quint32 offset) const {
        const View va = view(a);
        const View vb = view(b);
        const quint32 la = va.length(), lb = vb.length();
        const quint32 n = std::min(la, lb);
        for (quint32 k = offset; k < n; ++k) {
            if (!m_wide && (k = firstDifference(va.text, vb.text, k, n)) == n)
                break;
            const quint32 ua = unit(va, k), ub = unit(vb, k);
            if (ua != ub)
                return ua < ub ? -1 : 1;
        }
        return la == lb ? 0 : (la < lb ? -1 : 1);
    }

    // Sorts records that agree up to offset; equal lines stay as collected.
    void sortDirectly(Record* begin, Record* end, quint32 offset) const {
        std::sort(begin, end, [&](const Record& a, const Record& b) {
            const int c = compareFrom(a, b, offset);
            return c != 0 ? c < 0 : a.index < b.index;
        });
    }

    // The stretch from offset on, 0 past the line's end.
    quint32 key(const Record& r, quint32 offset) const {
        const View v = view(r);
        const quint32 n = v.length();
        const int bits = m_wide ? 16 : 8;
        quint32 key = 0;
        for (quint32 k = offset; k < offset + m_stretch; ++k)
            key = (key << bits) | (k < n ? unit(v, k) : 0);
        return key;
    }

    SummaryList::Lines& m_lines;
    const ByteTables& m_tables;
    const bool m_wide;
    const quint32 m_stretch;
};

void SummaryList::sortLines(Lines& lines) {
    if (lines.size() > 1)
        LineSorter(lines).sort();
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
    // The lines listed so far go first: a list of a million lines is not held twice while it is
    // filled again. Nothing paints in between.
    m_model->replace({});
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
    return (row >= 0 && row < count()) ? m_model->lines.text(size_t(row)) : QString();
}

int SummaryList::position(int row) const {
    return (row >= 0 && row < count()) ? m_model->lines.position(size_t(row)) : 0;
}

QStringList SummaryList::lines() const {
    QStringList out;
    out.reserve(count());
    for (size_t i = 0; i < m_model->lines.size(); ++i)
        out << m_model->lines.text(i);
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

SummaryList::View SummaryList::view() const {
    const int row = selectedRow();
    const QModelIndex top = indexAt(QPoint(1, 1));
    return {row >= 0 ? position(row) : 0, top.isValid() ? position(top.row()) : 0, verticalScrollBar()->value(),
            horizontalScrollBar()->value()};
}

void SummaryList::restoreView(const View& view) {
    int selected = -1, top = -1;
    for (int row = 0, n = count(); row < n && (selected < 0 || top < 0); ++row) {
        const int p = position(row);
        if (view.position > 0 && p == view.position)
            selected = row;
        if (view.top > 0 && p == view.top)
            top = row;
    }
    if (selected >= 0)
        selectionModel()->setCurrentIndex(m_model->index(selected), QItemSelectionModel::ClearAndSelect);
    if (top >= 0)
        scrollTo(m_model->index(top), QAbstractItemView::PositionAtTop);
    else
        verticalScrollBar()->setValue(view.vertical);
    horizontalScrollBar()->setValue(view.horizontal);
}

void SummaryList::addLines(const Lines& more) {
    if (more.empty())
        return;
    Lines all;
    const int listed = count();
    all.reserve(size_t(listed) + more.size());
    for (int row = 0; row < listed; ++row)
        all.push_back({text(row), position(row)});
    for (size_t i = 0; i < more.size(); ++i)
        all.push_back(more[i]);
    setLines(std::move(all));
}
