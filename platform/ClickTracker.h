// The press-release-click cycle of widgets that work like buttons.
#pragma once
class QKeyEvent;
class QMouseEvent;
class QWidget;

// The press-release-click cycle of a widget that works like a button without being one (clickable
// pictures, clickable texts): a click is a left press and a release on the same widget. Space and
// Enter count as a click where the widget takes the keyboard focus.
class ClickTracker {
public:
    enum class Release { Ignored, Released, Clicked };

    // True when the event starts a press (the widget then reports it).
    bool press(QMouseEvent* event);
    // What the release means: not ours, a release away from the widget, or a completed click.
    Release release(const QWidget* widget, QMouseEvent* event);
    static bool isActivationKey(const QKeyEvent* event);

private:
    bool m_down = false;
};
