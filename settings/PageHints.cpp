// The status-line texts of a settings page's own fields and commands.
#include "settings/PageHints.h"

#include "platform/Look.h"
#include "platform/Picture.h"

#include <QEvent>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace {
// The dynamic property that holds a widget's hint, so that one event filter can serve all the
// widgets added.
const char* const kHint = "mensoriaHint";
}

PageHints::PageHints(QObject* parent, std::function<void(const QString&)> say)
    : QObject(parent), m_say(std::move(say)) {}

// An empty name leaves the accessible name alone, for a field that gets it from its caption. A
// Picture reports the mouse by its own signal and returns early, without the filter, so its hint
// is not said twice.
void PageHints::add(QWidget* widget, const QString& name, const QString& hint) {
    if (!name.isEmpty())
        widget->setAccessibleName(name);
    widget->setAccessibleDescription(hint);
    widget->setProperty(kHint, hint);
    if (auto* picture = qobject_cast<Picture*>(widget)) {
        connect(picture, &Picture::hovered, this, [this, hint] { m_say(hint); });
        return;
    }
    // Without this attribute Qt sends the widget no HoverEnter events.
    widget->setAttribute(Qt::WA_Hover);
    widget->installEventFilter(this);
}

// Only listens: the result is the base class's, so the widget still gets the event.
bool PageHints::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter)
        m_say(watched->property(kHint).toString());
    return QObject::eventFilter(watched, event);
}

QLabel* PageHints::caption(QWidget* parent, const QString& text, const QRect& where, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    label->setBuddy(buddy);
    return label;
}
