// The colours of a booking's block and how its item draws itself: fill, frames for conflicts and short seats, its line.
#include "plan/PlanBlock.h"

#include "platform/Look.h"
#include "tags/TagLook.h"

#include <QPainter>

namespace {

using PlanInk::kConflict;
using PlanInk::kInk;
const QColor kShort(0xFFF57C00u); // the frame of a party its tables cannot seat

QColor mix(QColor a, QColor b, double share) {
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                            float(a.greenF() * (1 - share) + b.greenF() * share),
                            float(a.blueF() * (1 - share) + b.blueF() * share));
}

} // namespace

// The one place a block's colour is chosen: by its meal, and by what became of the booking.
QColor planMealColour(int mealIndex) {
    static const QColor meals[] = {QColor(0xFF3F7FBFu), QColor(0xFFE0803Au), QColor(0xFF3FAE5Au),
                                   QColor(0xFF8E6CC0u), QColor(0xFFC9A227u), QColor(0xFF2E9C9Cu)};
    return mealIndex >= 0 ? meals[mealIndex % 6] : QColor(0xFF7A8CA0u);
}

QColor planBlockColour(const PlanDay::Booking& booking) {
    if (booking.minutesLate > 0)
        return PlanInk::kLate;
    const QColor base = planMealColour(booking.mealIndex);
    switch (booking.status) {
    case PlanDay::Status::Open:
        return base;
    case PlanDay::Status::Arrived:
        return base.darker(125);
    case PlanDay::Status::Fulfilled:
        return mix(base, Qt::white, 0.55);
    case PlanDay::Status::NoShow:
    case PlanDay::Status::Cancelled:
        return QColor(0xFFB9BEC6u);
    }
    return base;
}

QString BlockItem::text() const {
    const PlanDay::Block& b = m_layout.blocks[size_t(m_block)];
    const PlanDay::Booking& booking = m_layout.bookings[size_t(b.booking)];
    const QString time = m_shownStart >= 0            ? PlanDay::clock(m_shownStart)
                         : booking.timeText.isEmpty() ? QStringLiteral("?")
                                                      : booking.timeText;
    QString text = QStringLiteral("%1 · %2 · %3").arg(booking.name, QString::number(booking.persons), time);
    if (b.joined)
        text = QStringLiteral("\u2194 ") + text; // joined tables
    if (booking.status == PlanDay::Status::Fulfilled)
        text = QStringLiteral("\u2713 ") + text;
    if (!booking.seatsProblem.isEmpty())
        text = QStringLiteral("\u26A0 ") + text; // too few seats
    if (!booking.depositLate.isEmpty())
        text = QStringLiteral("\u20AC! ") + text; // its deposit is late
    return text;
}

void BlockItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const PlanDay::Block& b = m_layout.blocks[size_t(m_block)];
    const PlanDay::Booking& booking = m_layout.bookings[size_t(b.booking)];
    const QRectF r = boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor fill = planBlockColour(booking);
    painter->setPen(QPen(b.conflict ? kConflict : fill.darker(140), b.conflict ? 1.6 : 1));
    painter->setBrush(b.conflict ? QColor(0xFFF6D5D5u) : fill);
    painter->drawRoundedRect(r, 4, 4);
    if (b.conflict) { // hatched red: two bookings on one table at once
        painter->setBrush(QBrush(kConflict, Qt::BDiagPattern));
        painter->drawRoundedRect(r, 4, 4);
    }
    if (!booking.seatsProblem.isEmpty()) { // its tables seat fewer than the party
        painter->setPen(QPen(kShort, 2.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
    }
    if (!booking.depositLate.isEmpty()) { // its deposit is late: a red corner
        painter->setPen(Qt::NoPen);
        painter->setBrush(kConflict);
        const QPointF corner = r.topRight();
        painter->drawPolygon(QPolygonF{corner, corner + QPointF(-10, 0), corner + QPointF(0, 10)});
    }
    if (booking.arrival < 0) { // no time to place it by: drawn at the start, dashed
        painter->setPen(QPen(kInk, 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(r, 4, 4);
    }
    if (m_selected) {
        painter->setPen(QPen(kInk, 2.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
    }
    const bool light =
        b.conflict || booking.status == PlanDay::Status::Fulfilled || !PlanDay::holdsTable(booking.status);
    painter->setPen(light ? kInk : Qt::white);
    QFont font = Look::font(QStringLiteral("Tahoma"), 11, true);
    painter->setFont(font);
    const QString text = this->text();
    QRectF textRect = r.adjusted(5, 0, -4, 0);
    if (!m_marks.empty()) // the tags' dots take the right end; the name is cut short before them
        textRect.setRight(textRect.right() - TagLook::paintAtEnd(*painter, r, m_marks));
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, int(textRect.width())));
}
