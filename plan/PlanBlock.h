// A booking's block on the plan: its colour, on screen and on paper, and the item that draws it on screen.
#pragma once
#include "plan/PlanDay.h"
#include "service/Tags.h"

#include <QColor>
#include <QGraphicsItem>

// The one place a block's colour is chosen, on screen and on paper: by its meal, and by what became
// of the booking (served ones paler, cancelled and no-show grey).
QColor planBlockColour(const PlanDay::Booking& booking);
// A meal's colour, by its place among the restaurant's meals (-1: a booking of no known meal).
QColor planMealColour(int mealIndex);

// The plan's ink (names, frames) and its red (two bookings on one table, the current time).
namespace PlanInk {
inline const QColor kInk(0xFF1B365Du);
inline const QColor kConflict(0xFFC62828u);
inline const QColor kLate(0xFFD32F2Fu); // a party late past the late minutes without Arrivata
} // namespace PlanInk

// A booking on one table.
class BlockItem : public QGraphicsItem {
public:
    BlockItem(const PlanDay::Layout& layout, int block, QSizeF size) : m_layout(layout), m_block(block), m_size(size) {
        setZValue(2);
        setAcceptHoverEvents(true);
    }
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }
    void setSelectedLook(bool on) {
        m_selected = on;
        update();
    }
    // While a move is proposed the block tells the time it would get; -1: the booking's own.
    void showStart(int minute) {
        m_shownStart = minute;
        update();
    }
    QString text() const;
    // The booking's tags, as small dots at the block's right end.
    void setMarks(std::vector<Tags::Chip> marks) { m_marks = std::move(marks); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    const PlanDay::Layout& m_layout;
    int m_block;
    QSizeF m_size;
    bool m_selected = false;
    int m_shownStart = -1;
    std::vector<Tags::Chip> m_marks;
};
