// A one-line field that shows its whole text as its tooltip when it is cut.
#include "platform/TextTip.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The room QLineEdit paints its text in: the style's contents rectangle less the text margins and
// the two pixels the field keeps clear on each side.
int textRoom(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    constexpr int kHorizontalMargin = 2;
    // A contents rectangle 100 pixels wide with no text margins leaves 96 for the text.
    return contents.width() - margins.left() - margins.right() - 2 * kHorizontalMargin;
}

class Watcher : public QObject {
public:
    explicit Watcher(QLineEdit* field) : QObject(field), m_field(field) {
        connect(field, &QLineEdit::textChanged, this, &Watcher::refresh);
        field->installEventFilter(this);
        refresh();
    }

protected:
    // Returning false lets the field handle the event itself. Setting the tooltip raises an event
    // that is not among these cases, so refresh cannot set itself off again.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Show:
            refresh();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void refresh() { m_field->setToolTip(TextTip::overflows(m_field) ? m_field->text() : QString()); }

    QLineEdit* m_field;
};

} // namespace

namespace TextTip {

void watch(QLineEdit* field) {
    // The field is the Watcher's parent and deletes it; a second call for the same field would add
    // a second Watcher.
    new Watcher(field);
}

bool overflows(const QLineEdit* field) {
    const QString text = field->text();
    return !text.isEmpty() && field->fontMetrics().horizontalAdvance(text) > textRoom(field);
}

} // namespace TextTip
