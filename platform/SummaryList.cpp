#include "platform/SummaryList.h"

#include "archive/Archivio.h"
#include "archive/Windows1252.h"

#include <QAbstractListModel>
#include <QFontMetrics>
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

char* SummaryList::Lines::room(quint32 n, Ref& ref) {
    if (n > m_capacity - m_used) {
        m_capacity = std::max(n, BlockSize); // a line longer than a block has one of its own
        m_blocks.push_back(LargeMemory::block(m_capacity));
        m_used = 0;
    }
    ref.block = quint32(m_blocks.size() - 1);
    ref.offset = m_used;
    m_used += n;
    return m_blocks.back().get() + ref.offset;
}

void SummaryList::Lines::appendBytes(QByteArrayView windows1252, int position) {
    Ref ref{0, 0, quint32(windows1252.size()), position};
    if (!windows1252.isEmpty())
        std::memcpy(room(ref.length, ref), windows1252.data(), size_t(windows1252.size()));
    appendRef(ref);
}

void SummaryList::Lines::appendRef(const Ref& ref) {
    if (!m_order.empty()) // after a sort, a new line comes last
        m_order.push_back(quint32(m_refs.size()));
    m_refs.push_back(ref);
}

void SummaryList::Lines::push_back(const Line& line) {
    const QStringView text = line.text;
    QByteArray bytes = Cp1252::encode(text);
    // Kept as bytes only when they decode to the very same text; otherwise as UTF-16.
    if (bytes.size() == text.size() && Cp1252::decode(bytes) == text) {
        appendBytes(bytes, line.position);
        return;
    }
    Ref ref{0, 0, quint32(text.size() * 2), line.position};
    std::memcpy(room(ref.length, ref), text.utf16(), size_t(ref.length));
    ref.length |= Wide;
    appendRef(ref);
    m_anyWide = true;
}

QString SummaryList::Lines::text(size_t i) const {
    const Ref& ref = m_refs[line(i)];
    const quint32 bytes = ref.length & ~Wide;
    if (bytes == 0)
        return QStringLiteral("");
    const char* p = m_blocks[ref.block].get() + ref.offset;
    if (!(ref.length & Wide))
        return Cp1252::decode(p, bytes);
    QString out(bytes / 2, Qt::Uninitialized);
    std::memcpy(out.data(), p, bytes);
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
// list's order: 8 bytes' ranks (4 folded UTF-16 characters when some line is kept as UTF-16), first
// the opening stretch, then, only within each run of lines that agree so far, the next stretch, and
// so on; a run first skips the characters all its lines share (the cards of one slot agree for some
// fifty characters). Lines that compare equal keep the order they were collected in. Only the lines'
// entries move; their text stays where it was written.
class LineSorter {
public:
    explicit LineSorter(SummaryList::Lines& lines)
        : m_lines(lines), m_tables(byteTables()), m_wide(lines.m_anyWide), m_stretch(m_wide ? 4 : 8) {}

    void sort() {
        std::vector<Record, LargeMemory::Allocator<Record>> records(m_lines.size());
        for (size_t i = 0; i < records.size(); ++i)
            records[i].index = quint32(i);
        struct Work {
            size_t begin, end;
            quint32 offset;
        };
        std::vector<Work> work; // a list, not recursion: lines can be long
        if (records.size() <= SmallRun)
            sortDirectly(records.data(), records.data() + records.size(), 0);
        else
            work.push_back({0, records.size(), 0});
        while (!work.empty()) {
            const Work w = work.back();
            work.pop_back();
            Record* begin = records.data() + w.begin;
            Record* end = records.data() + w.end;
            const quint32 offset = commonPrefix(begin, end, w.offset);
            for (Record* r = begin; r != end; ++r)
                fillKey(*r, offset);
            if (!std::is_sorted(begin, end, recordLess))
                std::sort(begin, end, recordLess);
            for (Record* run = begin; run != end;) {
                Record* runEnd = std::find_if(run + 1, end, [&](const Record& r) { return !sameKey(*run, r); });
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
                        work.push_back({size_t(run - records.data()), size_t(runEnd - records.data()), reached});
                }
                run = runEnd;
            }
        }
        setOrder(records);
    }

private:
    // A run this short is sorted by comparing its lines from where they may first differ: the
    // lines of a few cards sit close together, and one pass over each pair beats a pass a stretch.
    static constexpr std::ptrdiff_t SmallRun = 32;

    using Ref = SummaryList::Lines::Ref;
    struct Record {
        quint32 high = 0, low = 0; // the stretch, most significant first
        quint32 index;
    };
    static bool sameKey(const Record& a, const Record& b) { return a.high == b.high && a.low == b.low; }
    static bool recordLess(const Record& a, const Record& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return a.index < b.index;
    }

    const Ref& ref(const Record& r) const { return m_lines.m_refs[r.index]; }
    const uchar* bytes(const Ref& ref) const {
        return reinterpret_cast<const uchar*>(m_lines.m_blocks[ref.block].get()) + ref.offset;
    }
    // The line's length in characters.
    static quint32 length(const Ref& ref) {
        return (ref.length & SummaryList::Lines::Wide) ? (ref.length & ~SummaryList::Lines::Wide) / 2 : ref.length;
    }
    quint32 length(const Record& r) const { return length(ref(r)); }

    // Character k (within the line) as a number in the list's order: its byte's rank, or with UTF-16
    // lines about, the folded character.
    quint32 unit(const Ref& ref, const uchar* p, quint32 k) const {
        if (!m_wide)
            return m_tables.rank[p[k]];
        if (!(ref.length & SummaryList::Lines::Wide))
            return folded(m_tables.character[p[k]]);
        char16_t c;
        std::memcpy(&c, p + 2 * k, 2);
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
        const Ref& first = ref(*begin);
        quint32 common = length(first);
        if (common <= offset || end - begin < 2)
            return offset;
        const uchar* p = bytes(first);
        for (const Record* r = begin + 1; r != end && common > offset; ++r) {
            const Ref& other = ref(*r);
            const uchar* q = bytes(other);
            const quint32 n = std::min(common, length(other));
            quint32 k = offset;
            if (!m_wide)
                while ((k = firstDifference(p, q, k, n)) < n && m_tables.rank[p[k]] == m_tables.rank[q[k]])
                    ++k;
            else
                while (k < n && unit(first, p, k) == unit(other, q, k))
                    ++k;
            common = k;
        }
        return common;
    }

    // The two lines compared from offset on, as lessThan compares them: <0, 0 or >0.
    int compareFrom(const Record& a, const Record& b, quint32 offset) const {
        const Ref& ra = ref(a);
        const Ref& rb = ref(b);
        const quint32 la = length(ra), lb = length(rb);
        const quint32 n = std::min(la, lb);
        if (n > offset) {
            const uchar* pa = bytes(ra);
            const uchar* pb = bytes(rb);
            for (quint32 k = offset; k < n; ++k) {
                if (!m_wide && (k = firstDifference(pa, pb, k, n)) == n)
                    break;
                const quint32 ua = unit(ra, pa, k), ub = unit(rb, pb, k);
                if (ua != ub)
                    return ua < ub ? -1 : 1;
            }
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

    void fillKey(Record& r, quint32 offset) const {
        const Ref& line = ref(r);
        const quint32 n = length(line);
        quint64 key = 0;
        if (n > offset) {
            const uchar* p = bytes(line);
            const int bits = m_wide ? 16 : 8;
            for (quint32 k = offset; k < offset + m_stretch; ++k)
                key = (key << bits) | (k < n ? unit(line, p, k) : 0);
        }
        r.high = quint32(key >> 32);
        r.low = quint32(key);
    }

    // The rows in the records' order.
    void setOrder(const std::vector<Record, LargeMemory::Allocator<Record>>& records) {
        auto& order = m_lines.m_order;
        order.resize(records.size());
        for (size_t i = 0; i < records.size(); ++i)
            order[i] = records[i].index;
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
