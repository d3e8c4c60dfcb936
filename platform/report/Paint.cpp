// The report engine's measuring and drawing of prepared pages.
#include "platform/report/Paint.h"

#include "platform/report/Prepared.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace Report {

namespace {
// A device of exactly 96 dots per inch, so that one report unit is one device pixel.
const QImage& unitDevice() {
    // Built once and kept. One pixel is enough, since only the resolution matters to the metrics:
    // 96 / 0.0254 rounds to 3780 dots per metre, which Qt reads back as 96 dpi.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(96 / 0.0254));
        image.setDotsPerMeterY(qRound(96 / 0.0254));
        return image;
    }();
    return device;
}

// sx and sy are device pixels per report unit. They scale the box, padding and pitch but not the
// font, whose size is in points and already follows the device's resolution.
void paintText(QPainter& painter, const PreparedItem& item, double sx, double sy) {
    const QRectF box(item.rect.left() * sx, item.rect.top() * sy, item.rect.width() * sx, item.rect.height() * sy);
    // Filled before the early return below, so an item without lines still shows its background.
    if (item.style.fill.isValid() && item.style.fill.alpha() > 0)
        painter.fillRect(box, item.style.fill);
    if (item.lines.isEmpty() || box.isEmpty())
        return;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip); // no wrap: what does not fit is cut at the edges
    painter.setFont(item.style.font());
    painter.setPen(item.style.colour);
    const QFontMetricsF metrics(painter.font(), painter.device());
    // A set pitch is in report units and needs scaling: 12.822 at 600 dpi (sy 6.25) is about 80.14
    // pixels. The font's own spacing was measured on this device and is already in pixels.
    const double pitch = item.style.linePitch > 0 ? item.style.linePitch * sy : metrics.lineSpacing();
    const QRectF inner = box.adjusted(item.style.padding * sx, 0, -item.style.padding * sx, 0);
    const double block = pitch * double(item.lines.size());
    double y = inner.top();
    // A block taller than its box gets a negative offset: two lines of 12 in a box of 20 start at
    // -2, so centring cuts both ends equally and bottom alignment cuts the first lines.
    if (item.style.alignment & Qt::AlignVCenter)
        y += (inner.height() - block) / 2;
    else if (item.style.alignment & Qt::AlignBottom)
        y += inner.height() - block;
    // The block's vertical place is already in y, so only the horizontal alignment is passed on;
    // each line is then centred within its own pitch.
    const int flags = int(item.style.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine;
    for (const QString& line : item.lines) {
        painter.drawText(QRectF(inner.left(), y, inner.width(), pitch), flags, line);
        y += pitch;
    }
    painter.restore();
}
} // namespace

double measuredLineSpacing(const QFont& font) {
    return QFontMetricsF(font, &unitDevice()).lineSpacing();
}

double measuredWidth(const QFont& font, const QString& text) {
    return QFontMetricsF(font, &unitDevice()).horizontalAdvance(text);
}

// Items are drawn in list order, so a later one covers an earlier one where they overlap.
void paintPreparedPage(QPainter& painter, const PreparedPage& page) {
    const QPaintDevice* device = painter.device();
    const double sx = device->logicalDpiX() / 96.0;
    const double sy = device->logicalDpiY() / 96.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PreparedItem& item : page.items) {
        switch (item.kind) {
        case PreparedItem::Kind::Text:
            paintText(painter, item, sx, sy);
            break;
        case PreparedItem::Kind::Rect: {
            const QRectF box(item.rect.left() * sx, item.rect.top() * sy, item.rect.width() * sx,
                             item.rect.height() * sy);
            if (item.fill.isValid() && item.fill.alpha() > 0)
                painter.fillRect(box, item.fill);
            // Qt draws a pen of width 0 as a one-pixel line, so no border at all has to mean not
            // drawing.
            if (item.penWidth > 0) {
                painter.setPen(QPen(item.pen, item.penWidth * sx));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
            }
            break;
        }
        case PreparedItem::Kind::Line:
            if (item.penWidth > 0) {
                // The flat cap ends the line exactly at its two points; Qt's default square cap
                // would lengthen it by half the pen width at each end.
                painter.setPen(QPen(item.pen, item.penWidth * sx, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(QPointF(item.rect.left() * sx, item.rect.top() * sy),
                                 QPointF(item.rect.right() * sx, item.rect.bottom() * sy));
            }
            break;
        }
    }
    painter.restore();
}

} // namespace Report
