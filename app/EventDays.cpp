// The events (Serate) on the startup screen's calendar.
#include "app/EventDays.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace EventDays {

// Days without an event get no key, so the calendar can decide whether to paint the mark by
// looking up the date alone.
QHash<QDate, QString> of(const Settings::All& settings) {
    QHash<QDate, QString> days;
    for (const Settings::Event& e : settings.events) {
        if (!e.date.isValid())
            continue;
        const QString meal = e.meal.simplified().toLower();
        QString line = QStringLiteral("Serata «%1»").arg(e.name.simplified());
        // "Cena" gives "Serata «X» a cena", while "Brunch" gives "Serata «X», brunch"; an empty
        // meal adds nothing.
        if (!meal.isEmpty())
            line += (meal.startsWith(QLatin1String("pranzo")) || meal.startsWith(QLatin1String("cena"))
                         ? QStringLiteral(" a ")
                         : QStringLiteral(", ")) +
                    meal;
        // The first event of a date creates an empty text here; later ones join it on a new line,
        // in settings order.
        QString& text = days[e.date];
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
    return days;
}

void paintMark(QPainter* painter, const QRect& cell) {
    // A cell 30 high gives a radius of 6; below 17.5 the minimum of 3.5 holds.
    const qreal r = std::max<qreal>(3.5, cell.height() / 5.0);
    const QPointF centre(cell.right() - r - 1.5, cell.top() + r + 1.5);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, the first straight up since y grows downwards; alternating
        // radii make five tips.
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal radius = i % 2 ? r * 0.45 : r;
        const QPointF p(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        i == 0 ? star.moveTo(p) : star.lineTo(p);
    }
    star.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::white, 0.6));
    painter->setBrush(QColor(0x7A, 0x1F, 0x5C));
    painter->drawPath(star);
    painter->restore();
}

} // namespace EventDays
