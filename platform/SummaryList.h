#pragma once
#include <QListView>
#include <QStringList>

#include <functional>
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
//                 lines.push_back({SummaryLine(card), position});
//         });
//     });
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
    using Lines = std::vector<Line>;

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
