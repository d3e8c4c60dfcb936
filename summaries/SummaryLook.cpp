// The look the summary windows and the search share.
#include "summaries/SummaryLook.h"
#include "platform/Look.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace SummaryLook {

QFont font(const QString& family, int pixelSize, bool bold) {
    return Look::font(family, pixelSize, bold);
}

// Call it from the window's paintEvent, as both windows do: Qt lets a widget be painted only
// there.
void paintBackground(QWidget* window) {
    Look::paintVerticalGradient(window, Look::steelBlue(), Qt::white);
}

// The band needs its object name before this call, because the selector is built from it:
// shpTitolo gives QFrame#shpTitolo, which keeps the rule off frames inside the band.
void styleHeading(QFrame* band, QLabel* title) {
    band->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: rgba(20, 52, 86, 165); border: none;"
                                       " border-radius: 10px; }")
                            .arg(band->objectName()));
    title->setFont(font(QStringLiteral("Verdana"), 22, true));
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* shadow = new QGraphicsDropShadowEffect(title);
    shadow->setColor(QColor(14, 36, 64, 150));
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(3);
    // The label takes ownership of the effect and deletes any earlier one, so styling a title
    // twice leaves one shadow.
    title->setGraphicsEffect(shadow);
}

// As with the heading, the name is read once here; renaming the panel later would leave the rule
// matching nothing.
void stylePanel(QFrame* panel) {
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 "
                                        "rgba(255, 255, 255, 235), stop:1 rgba(220, 232, 243, 235));"
                                        " border: 1px solid #9db7d1; border-radius: 12px; }")
                             .arg(panel->objectName()));
}

void styleButton(QPushButton* button) {
    button->setFont(font(QStringLiteral("Verdana"), 13, true));
    Look::styleButton(button);
}

// The colour goes into the style sheet as text, so it must be written as style sheets accept it,
// such as #dc143c.
void styleText(QLabel* label, const QString& colour, bool bold) {
    label->setFont(font(QStringLiteral("Verdana"), 12, bold));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
}

void styleEdit(QWidget* edit) {
    edit->setFont(font(QStringLiteral("Verdana"), 12, true));
}

} // namespace SummaryLook
