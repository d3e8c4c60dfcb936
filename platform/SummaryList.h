// The list of summary lines, for a million of them too.
#pragma once
#include "platform/LargeMemory.h"

#include <QListView>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class SummaryListModel;

// The list of summary lines shown by the startup screen, the status summaries and the search.
//
// Look: fixed-pitch "Courier New" (TypeWriter hint, so a machine without it still gets a fixed
// pitch), opaque black, at the size the window asks for (14 on the startup screen, 12 elsewhere;
// sizes are in the design's units of 1/96 inch, i.e. pixels at 100 %).
//
// Order: ascending by character code, with the letters a–z compared as A–Z. Because every line
// starts with "Cod. " and the chronological code, the list stands in order of arrival. Lines are
// never inserted one by one in order: a filling collects them all and the list sorts once.
//
// Filling, the way every list window does it:
//
//     const bool complete = ui->lstRecords->fill([&](SummaryList::Lines& lines) {
//         Archivio::scan(AppEnv::dataFolder(), [&](const TScheda& card, int position) {
//             if (Rules::pending(card))
//                 lines.appendBytes(SummaryLineBytes(card).bytes(), position);
//         });
//     });
//
// (lines.push_back({text, position}) takes a line as a string, for texts built otherwise.)
//
// fill() lists whatever was collected, sorted, also when the collecting ends on an ArchiveError
// part way (so after a filling the list holds exactly what that filling read: nothing when the
// archive could not be opened); only a complete filling is followed by the widening step (items
// 1600 units wide, scroll bars on). Windows that fill in their own way call setLines() and then
// widenItems().
//
// In a .ui file: a customwidget "SummaryList" extending QListView with header
// "platform/SummaryList.h"; the property lineFontSize sets the size.
class SummaryList : public QListView {
    Q_OBJECT
    Q_PROPERTY(int lineFontSize READ lineFontSize WRITE setLineFontSize)
public:
    // A listed line and the 1-based archive position of the card it was built from (0 if none).
    struct Line {
        QString text;
        int position = 0;
    };

    // The lines of a list, packed: each line's characters one after another in large blocks that
    // never move, one small entry per line (where its text is, and its position). A line is
    // kept as its Windows-1252 bytes, one byte a character, as the archive stores its text; a line
    // with a character that code page lacks is kept as UTF-16. Lines are decoded when asked for, so
    // a list of a million lines costs little more than the bytes of its text.
    class Lines {
    public:
        Lines();
        Lines(std::initializer_list<Line> lines);
        Lines(Lines&&) noexcept;
        Lines& operator=(Lines&&) noexcept;
        ~Lines();

        // A line given as its Windows-1252 bytes: what the lists of cards hand over.
        void appendBytes(QByteArrayView windows1252, int position);
        // A line given as a string; any text is kept as it is.
        void push_back(const Line& line);
        void reserve(size_t lines);

        size_t size() const { return m_refs.size(); }
        bool empty() const { return m_refs.empty(); }
        QString text(size_t i) const;
        int position(size_t i) const { return m_refs[line(i)].position; }
        Line operator[](size_t i) const { return {text(i), position(i)}; }

        class const_iterator {
        public:
            const_iterator(const Lines* lines, size_t i) : m_lines(lines), m_i(i) {}
            Line operator*() const { return (*m_lines)[m_i]; }
            const_iterator& operator++() {
                ++m_i;
                return *this;
            }
            bool operator==(const const_iterator& o) const { return m_i == o.m_i; }

        private:
            const Lines* m_lines;
            size_t m_i;
        };
        const_iterator begin() const { return {this, 0}; }
        const_iterator end() const { return {this, size()}; }

    private:
        friend class SummaryList;
        friend class LineSorter;
        static constexpr quint32 BlockSize = quint32(LargeMemory::LargePage);
        static constexpr quint32 Wide = 0x80000000u;

        // A line's text is preceded by its length in bytes: one byte below 255, else 255 and four
        // bytes with the Wide bit when the text is UTF-16. Its entry holds where that starts.
        struct Ref {
            quint32 start; // block * BlockSize + offset; a block longer than BlockSize takes the slots after it
            int position;
        };
        struct View {
            const uchar* text;
            quint32 bytes;
            bool wide;
            quint32 length() const { return wide ? bytes / 2 : bytes; } // in characters
        };
        View view(size_t line) const;
        void append(const void* text, quint32 bytes, bool wide, int position);
        // Room for n more bytes: in the current block, or in a new one (of its own when larger).
        char* room(quint32 n, quint32& start);
        // The entries stay in the order the lines came in; once sorted, m_order names the line of
        // each row.
        size_t line(size_t row) const { return m_order ? reinterpret_cast<const quint32*>(m_order.get())[row] : row; }

        std::vector<LargeMemory::Block> m_blocks;
        quint32 m_slot = 0, m_used = 0, m_capacity = 0; // the current block
        std::vector<Ref, LargeMemory::Allocator<Ref>> m_refs;
        LargeMemory::Block m_order; // quint32 a row
        bool m_anyWide = false;
    };

    static constexpr int ItemWidth = 1600;

    explicit SummaryList(QWidget* parent = nullptr);
    ~SummaryList() override;

    int lineFontSize() const { return m_fontSize; }
    void setLineFontSize(int size);

    // Runs collect and lists what it gathered (see above). Returns true when collect completed,
    // false when it ended on an ArchiveError. Other exceptions pass through untouched.
    bool fill(const std::function<void(Lines&)>& collect);

    // Replaces every line by these, sorted once; afterwards no line is selected.
    void setLines(Lines lines);
    void setLines(const QStringList& texts); // positions 0
    // Adds these lines to those listed, in the list's order; afterwards no line is selected.
    void addLines(const Lines& more);
    // Empties the list.
    void clear();
    // The last step of a successful filling: items 1600 units wide and scroll bars on. Both stay so
    // for the life of the list, as its own settings.
    void widenItems();
    bool isWidened() const { return m_widened; }

    int count() const;
    QString text(int row) const;
    int position(int row) const;
    // Every line in list order: what the print-out takes.
    QStringList lines() const;

    // The selected line, -1 when none.
    int selectedRow() const;
    // Selects a line (makes it current) and scrolls to it; -1 selects nothing.
    void selectRow(int row);

    // What the user is looking at: the selected line's card, the card of the top line in view, the
    // scroll bars. restoreView() puts it back after the lines were replaced: the same card selected
    // where it is still listed, the same card at the top (else the scroll bar where it was).
    struct View {
        int position = 0; // of the selected line's card; 0 when none
        int top = 0;      // of the first line in view; 0 when none
        int vertical = 0;
        int horizontal = 0;
    };
    View view() const;
    void restoreView(const View& view);

    // The list's order: true when a stands before b.
    static bool lessThan(QStringView a, QStringView b);
    // Sorts in the list's order; lines that compare equal keep the order they were collected in.
    static void sortLines(Lines& lines);

signals:
    // A line was double-clicked with the primary button (the row is in list order).
    void lineDoubleClicked(int row);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyFont();

    SummaryListModel* m_model;
    int m_fontSize = 12;
    bool m_widened = false;
};
