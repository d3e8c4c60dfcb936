// The plan on screen.
#pragma once
#include "plan/PlanBlock.h"
#include "plan/PlanDay.h"
#include "service/Settings.h"

#include <QGraphicsView>

#include <optional>
#include <vector>

class QGraphicsItem;
class QGraphicsItemGroup;
class QGraphicsLineItem;

// The plan on screen: table rows down the side, quarters of an hour across, a block per booking and
// table. A block is moved with the mouse (Esc or a drop where it was leaves it) or with Ctrl and the
// arrows (Enter confirms, Esc cancels); the plan only proposes the move, its window saves it.
class PlanView : public QGraphicsView {
    Q_OBJECT
public:
    // Sizes in pixels.
    static constexpr int kLabelWidth = 128, kSlotWidth = 22, kRowHeight = 30, kHeaderHeight = 34, kRoomHeight = 18;
    static constexpr int kLaneHeight = 22; // each further lane of overlapping bookings

    explicit PlanView(QWidget* parent = nullptr);

    void showDay(const PlanDay::Layout& layout, const Settings::All& settings, QDate today, int nowMinute);
    const PlanDay::Layout& layout() const { return m_layout; }

    // Where things are, in scene coordinates (for the window's tests and the print).
    double xOf(int minute) const;
    double rowTop(int row) const;
    double rowHeight(int row) const;
    int rowAt(double y) const; // -1 outside the rows
    int minuteAt(double x) const;
    QRectF blockRect(int block) const;
    // The block items, in the order of the layout's blocks.
    QGraphicsItem* blockItem(int block) const;
    // What a block says: "Rossi Mario · 4 · 20:30", the time it would get while it is being moved.
    QString blockText(int block) const;
    QGraphicsLineItem* nowLine() const { return m_nowLine; }

    int selectedBlock() const { return m_selected; }
    void selectBlock(int block);
    // A move proposed and not yet confirmed or cancelled.
    bool moving() const { return m_move.has_value(); }
    // Puts a moved block back; false when nothing was moving.
    bool cancelMove();

    // What the keys do on the plan, for the status line when the plan takes the keyboard.
    static QString keysText();

signals:
    void moveRequested(int block, int toRow, int toStart);
    void openRequested(int booking);
    void newRequested(int row, int minute);
    void hoverText(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int blockAt(QPointF scenePos) const;
    void markSelected(int block); // the chosen look only
    void placeMoved();            // draws the moving block where the move would put it
    void keepHeadersInView();
    void stepSelection(int rows, int direction);

    PlanDay::Layout m_layout;
    Settings::All m_settings;
    std::vector<double> m_rowTops;
    std::vector<BlockItem*> m_blocks;
    QGraphicsItemGroup* m_labels = nullptr;
    QGraphicsItemGroup* m_header = nullptr;
    QGraphicsItemGroup* m_corner = nullptr;
    QGraphicsLineItem* m_nowLine = nullptr;
    int m_selected = -1;
    bool m_placed = false; // scrolled to the day's work once

    struct Move {
        int block;
        int row, start;  // where it would go
        QPointF pressed; // the mouse's start, for a drag
        bool byMouse;
        bool started; // the mouse went far enough to be a drag
    };
    std::optional<Move> m_move;
};
