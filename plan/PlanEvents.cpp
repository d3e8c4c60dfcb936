// The events (Serate) on the plan of their day.
#include "plan/PlanEvents.h"

#include "platform/Look.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>

namespace PlanEvents {

// Draws a day's events behind the bookings and puts an event into words. addBands picks the events
// of the date, clips their hours to the plan's span and adds a band, a top edge and a name to the
// scene, all three with the text made here as their tooltip.
QString describe(const Settings::Event& e) {
    QString text = QString::fromUtf8("Serata «%1», %2–%3")
                       .arg(e.name.simplified(), Settings::timeText(e.starts), Settings::timeText(e.ends));
    if (e.coversLimit)
        text += QStringLiteral(", al massimo %1 coperti").arg(*e.coversLimit);
    return text;
}

void addBands(QGraphicsScene* scene, const Settings::All& settings, QDate day, int first, int last,
              const std::function<double(int)>& xOf, double top, double bottom) {
    constexpr int kDay = 24 * 60;
    const QColor ink(0x7A, 0x1F, 0x5C);
    for (const Settings::Event& e : settings.events) {
        if (e.date != day)
            continue;
        // The plan's minutes run past midnight for a late meal; so does an event that ends after it.
        const int ends = e.ends <= e.starts ? e.ends + kDay : e.ends;
        // An event from 19:00 to 01:00 on a plan that ends at midnight is drawn from 1140 to 1440;
        // one wholly outside the span is left out.
        const int from = std::max(first, e.starts), to = std::min(last, ends);
        if (to <= from)
            continue;
        auto* band = scene->addRect(QRectF(xOf(from), top, xOf(to) - xOf(from), bottom - top), QPen(Qt::NoPen),
                                    QColor(ink.red(), ink.green(), ink.blue(), 22));
        band->setToolTip(describe(e));
        band->setData(0, QStringLiteral("serata"));
        auto* edge = scene->addRect(QRectF(xOf(from), top, xOf(to) - xOf(from), 4), QPen(Qt::NoPen), ink);
        edge->setToolTip(band->toolTip());
        // The band keeps the default depth of 0 and the name lies just above it at 0.5, so items
        // between 0.5 and 2 cover both but not this edge.
        edge->setZValue(2);
        auto* name = new QGraphicsSimpleTextItem(e.name.simplified());
        name->setFont(Look::font(QStringLiteral("Tahoma"), 10, true));
        name->setBrush(ink);
        name->setPos(xOf(from) + 4, top + 5);
        name->setZValue(0.5);
        name->setToolTip(band->toolTip());
        scene->addItem(name);
    }
}

} // namespace PlanEvents
