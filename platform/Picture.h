#pragma once
#include "platform/ClickTracker.h"

#include <QWidget>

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

private:
    QString m_source;
    bool m_muted = false;
    QSvgRenderer* m_svg = nullptr;
    QPixmap* m_raster = nullptr;
};

// A picture that works as a command: hand cursor, click, press and release. Its accessible name is
// set by the window (usually its status-line text), so screen readers can reach it.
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

private:
    ClickTracker m_click;
};
