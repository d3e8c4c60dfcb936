// A clickable text, as links are drawn across the program.
#pragma once
#include "platform/ClickTracker.h"

#include <QColor>
#include <QLabel>

// A clickable text: underlined, dark blue, hand cursor. It reports the press, the release and the
// completed click (press and release on it); the window colours it while the button is held.
// It takes the keyboard focus by Tab and answers Space and Enter like a click.
class LinkText : public QLabel {
    Q_OBJECT
public:
    static QColor normalColor() { return QColor::fromRgba(0xFF00008B); } // dark blue
    static QColor heldColor() { return QColor::fromRgba(0xFFFFA500); }   // orange

    explicit LinkText(QWidget* parent = nullptr);

    QColor color() const;
    void setColor(const QColor& color);

signals:
    void clicked();
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClickTracker m_click;
};
