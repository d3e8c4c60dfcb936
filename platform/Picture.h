// Pictures from the program's artwork, plain and clickable.
#pragma once
#include "platform/ClickTracker.h"

#include <QList>
#include <QWidget>

#include <functional>

class QSvgRenderer;

// A picture from the program's artwork (SVG, drawn sharp at any scale; raster files are accepted
// too). Decoration pictures report the mouse passing over them, so windows can empty their status
// line there.
class Picture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
public:
    explicit Picture(QWidget* parent = nullptr);
    ~Picture() override;

    QString picture() const { return m_source; }
    void setPicture(const QString& source);

    // A muted picture is drawn grey and faint: a badge that shows a state which does not hold.
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);

signals:
    void hovered(); // the mouse moved over the picture

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // How the artwork is laid down: as drawn; lit and raised (under the mouse); grey and faint (muted,
    // or a disabled command).
    enum class Shade { Plain, Lit, Faint };
    void paintPicture(); // the artwork, muted or not
    void paintPicture(Shade shade);
    // Whether the artwork, along its edge (where a focus frame lies), is dark; where the artwork
    // leaves the edge bare, the window's background decides.
    bool edgeLooksDark();

private:
    QString m_source;
    bool m_muted = false;
    QSvgRenderer* m_svg = nullptr;
    QPixmap* m_raster = nullptr;
};

// A picture that works as a command: hand cursor, click, press and release. Its accessible name is
// set by the window (usually its status-line text), so screen readers can reach it.
//
// The keyboard reaches it with Tab and Shift+Tab (a mouse click gives it no focus); while it holds the
// focus it shows a frame and acts on Space and Enter as on a click. Taking the focus from the keyboard
// counts as the mouse coming to rest on it: windows that put a command's text in their status line on
// a mouse move do so then too. It lights up and rises under the mouse, darkens while held down, and a
// disabled command is drawn grey and faint, with no hand cursor, whatever the mouse does.
class ClickablePicture : public Picture {
    Q_OBJECT
public:
    explicit ClickablePicture(QWidget* parent = nullptr);

signals:
    void clicked();
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ClickTracker m_click;
    bool m_held = false;
    bool m_hover = false;
};

// The background of a window with a status line: moving the mouse over these surfaces calls clear,
// except over a command, whose own text stands also when its move travels on to the background.
void clearStatusOver(const QList<QWidget*>& surfaces, std::function<void()> clear);
