// The rooms as they are at one minute of the day, each table coloured by what it is then.
#pragma once
#include "room/RoomPainter.h"
#include "service/Settings.h"
#include "service/TablesNow.h"

#include <QWidget>

#include <optional>
#include <vector>

// Sala's drawing: every room side by side at one scale, each table in the colour of what it is at
// the minute shown (free, booked soon, seated, late) with who and when on it, joined tables bound
// together. A click chooses a table; a double-click on one asks for its booking; a drag from a table
// onto another asks to move the booking there. The keyboard: Tab and Shift+Tab go from table to
// table (past the last, on to the next control), the arrows to the nearest table that way, Enter
// opens the booking. Each table is an accessible object of its own, named as a screen reader says it.
class SalaView : public QWidget {
    Q_OBJECT
public:
    // What the view shows of one table: where it is drawn and what it is now.
    struct Spot {
        int room = 0;                          // index into rooms()
        int table = 0;                         // index into that room's tables
        const TablesNow::Table* now = nullptr; // nullptr: not among the tables in use
    };

    explicit SalaView(QWidget* parent = nullptr);
    ~SalaView() override;

    // The rooms drawn (tables not placed are laid out in rows under the drawing) and the tables at a
    // minute; the chosen table stays chosen by its name.
    void show(const std::vector<RoomDrawing::Room>& rooms, const TablesNow::Now& now);
    const std::vector<RoomDrawing::Room>& rooms() const { return m_rooms; }
    const TablesNow::Now& now() const { return m_now; }
    int count() const { return int(m_spots.size()); }
    const Spot& spot(int n) const { return m_spots[size_t(n)]; }
    QString tableName(int n) const;
    // "Tavolo 5, 4 posti, occupato da Rossi Mario dalle 20:05 fino alle 22:05".
    QString accessibleTextOf(int n) const;
    QRect rectOf(int n) const;              // on the widget
    int spotOf(const QString& table) const; // -1 when not drawn

    int current() const { return m_current; }
    void setCurrent(int n);
    // A room with its tables laid out in rows, for the tables no drawing places.
    static RoomDrawing::Room laidOut(RoomDrawing::Room room, const QStringList& tables, const Settings::Tables& all);

signals:
    void currentChanged(int n);
    void activated(int n); // double-click or Enter
    void moveRequested(const QString& fromTable, const QString& toTable);
    void hoverText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void place();
    int spotAt(QPointF pos) const;
    int nearest(int from, int dx, int dy) const;
    RoomPainter::TableLook lookOf(const Spot& spot) const;
    void tellFocus();

    std::vector<RoomDrawing::Room> m_rooms;
    TablesNow::Now m_now;
    std::vector<Spot> m_spots;
    std::vector<RoomPainter::Placement> m_placements; // by room
    std::vector<QRectF> m_titles;                     // by room
    int m_current = -1;
    struct Press {
        int spot;
        QPointF at, now;
        bool dragging = false;
    };
    std::optional<Press> m_press;
};
