// How a tag looks on screen.
#include "tags/TagLook.h"

#include "platform/Look.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace TagLook {

// Turns tags into colours and paints them as named chips or as dots. The chip and dot painters
// both take their fill from colour(), so a tag looks the same everywhere, and paintAtEnd() works
// out the room before leaving the drawing to paintDots(). The painter's state is restored after
// each drawing.
QColor colour(const Tags::Chip& chip) {
    const QColor c(chip.colour);
    // An empty or unreadable colour code falls back to the colour for tags that are not in the
    // list.
    return c.isValid() ? c : QColor(QString::fromLatin1(Tags::NotListedColour));
}

QColor textOn(const QColor& background) {
    // Relative luminance, roughly: light colours take black text.
    const double l = 0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
    // Pure yellow gives 0.299 + 0.587 = 0.886 and takes black text. Pure red gives 0.299 and takes
    // white.
    return l > 0.62 ? QColor(Qt::black) : QColor(Qt::white);
}

QFont chipFont() {
    return Look::font(QStringLiteral("Verdana"), 11, true);
}

int chipWidth(const QString& name, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(name) + 14;
}

void paintChip(QPainter& painter, const QRect& rect, const Tags::Chip& chip, const QFont& font) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = colour(chip);
    QPainterPath path;
    // The half pixel inset keeps the one-pixel outline inside rect, and a radius of half the
    // height makes the ends round.
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), rect.height() / 2.0, rect.height() / 2.0);
    painter.fillPath(path, fill);
    painter.setPen(fill.darker(130));
    painter.drawPath(path);
    painter.setPen(textOn(fill));
    painter.setFont(font);
    painter.drawText(rect, Qt::AlignCenter, chip.name);
    painter.restore();
}

int paintDots(QPainter& painter, const QRect& rect, const std::vector<Tags::Chip>& chips) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int d = qMin(8, rect.height());
    int x = rect.left();
    for (const Tags::Chip& chip : chips) {
        // QRect::right() is left + width - 1, hence the + 1. In a width of 40, dots of 8 start at
        // 0, 10, 20 and 30, and a fifth would end at 48.
        if (x + d > rect.right() + 1)
            break;
        const QColor fill = colour(chip);
        painter.setBrush(fill);
        painter.setPen(QPen(fill.darker(150), 1));
        painter.drawEllipse(QRectF(x + 0.5, rect.center().y() - d / 2.0 + 0.5, d - 1, d - 1));
        x += DotStep;
    }
    painter.restore();
    return x - rect.left();
}

int paintAtEnd(QPainter& painter, const QRectF& block, const std::vector<Tags::Chip>& chips) {
    // A block 100 wide has 33 pixels for dots, so at most 3 are drawn and 32 is returned. Below 30
    // there is room for none.
    const int fit = std::min(int(chips.size()), std::max(0, int(block.width() / 3) / DotStep));
    if (fit == 0)
        return 0;
    const int width = fit * DotStep;
    const QRect room(int(block.right()) - width - 2, int(block.top()), width, int(block.height()));
    paintDots(painter, room, std::vector<Tags::Chip>(chips.begin(), chips.begin() + fit));
    return width + 2;
}

} // namespace TagLook
