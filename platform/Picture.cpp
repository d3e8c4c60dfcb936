#include "platform/Picture.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

Picture::Picture(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

Picture::~Picture() {
    delete m_raster;
}

void Picture::setPicture(const QString& source) {
    m_source = source;
    delete m_svg;
    m_svg = nullptr;
    delete m_raster;
    m_raster = nullptr;
    if (source.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        m_svg = new QSvgRenderer(source, this);
        m_svg->setAspectRatioMode(Qt::KeepAspectRatio);
    } else if (!source.isEmpty()) {
        m_raster = new QPixmap(source);
    }
    update();
}

void Picture::setMuted(bool muted) {
    if (muted == m_muted)
        return;
    m_muted = muted;
    update();
}

void Picture::paintEvent(QPaintEvent*) {
    paintPicture();
}

void Picture::paintPicture() {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_muted) {
        if (m_svg && m_svg->isValid())
            m_svg->render(&painter, rect());
        else if (m_raster && !m_raster->isNull())
            painter.drawPixmap(rect(), *m_raster);
        return;
    }
    // Drawn once in colour at the screen's scale, then turned grey and laid down faintly.
    const qreal scale = devicePixelRatioF();
    QImage image(size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter colour(&image);
        colour.setRenderHint(QPainter::Antialiasing);
        colour.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_svg && m_svg->isValid())
            m_svg->render(&colour, rect());
        else if (m_raster && !m_raster->isNull())
            colour.drawPixmap(rect(), *m_raster);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x])); // premultiplied stays valid: grey <= alpha
        }
    }
    painter.setOpacity(0.45);
    painter.drawImage(rect(), image);
}

void Picture::mouseMoveEvent(QMouseEvent* event) {
    emit hovered();
    QWidget::mouseMoveEvent(event);
}

ClickablePicture::ClickablePicture(QWidget* parent) : Picture(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus); // the keyboard's Tab, never a click
    setAttribute(Qt::WA_Hover);
}

void ClickablePicture::mousePressEvent(QMouseEvent* event) {
    if (m_click.press(event)) {
        m_held = true;
        update();
        emit pressed();
    }
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    const ClickTracker::Release r = m_click.release(this, event);
    if (r == ClickTracker::Release::Ignored)
        return;
    m_held = false;
    update();
    emit released();
    if (r == ClickTracker::Release::Clicked)
        emit clicked();
}

void ClickablePicture::keyPressEvent(QKeyEvent* event) {
    if (ClickTracker::isActivationKey(event)) {
        if (!event->isAutoRepeat())
            emit clicked();
        return;
    }
    Picture::keyPressEvent(event);
}

void ClickablePicture::keyReleaseEvent(QKeyEvent* event) {
    if (ClickTracker::isActivationKey(event))
        return;
    Picture::keyReleaseEvent(event);
}

void ClickablePicture::focusInEvent(QFocusEvent* event) {
    Picture::focusInEvent(event);
    update();
    // As if the mouse came to rest on it: the window's status line shows the command's text.
    const QPoint centre = rect().center();
    QMouseEvent rest(QEvent::MouseMove, centre, mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &rest);
}

void ClickablePicture::focusOutEvent(QFocusEvent* event) {
    Picture::focusOutEvent(event);
    update();
}

void ClickablePicture::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    Picture::enterEvent(event);
}

void ClickablePicture::leaveEvent(QEvent* event) {
    m_hover = false;
    m_held = false;
    update();
    Picture::leaveEvent(event);
}

void ClickablePicture::paintEvent(QPaintEvent*) {
    paintPicture();
    if (!m_hover && !m_held && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = qMin<qreal>(6, qMin(area.width(), area.height()) / 4);
    if (m_held || m_hover) { // held down: a navy shade over it; under the mouse: lit
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_held ? QColor(0x1b, 0x36, 0x5d, 70) : QColor(255, 255, 255, 60));
        painter.drawRoundedRect(area, radius, radius);
        painter.setBrush(Qt::NoBrush);
    }
    if (hasFocus()) { // a navy frame inside a white one, seen on dark and light artwork alike
        painter.setPen(QPen(Qt::white, 3));
        painter.drawRoundedRect(area, radius, radius);
        painter.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 1.6, Qt::DashLine));
        painter.drawRoundedRect(area, radius, radius);
    }
}

namespace {
class StatusClearer : public QObject {
public:
    StatusClearer(QObject* parent, std::function<void()> clear) : QObject(parent), m_clear(std::move(clear)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (!qobject_cast<ClickablePicture*>(static_cast<QWidget*>(watched)->childAt(at)))
                m_clear();
        }
        return false;
    }

private:
    std::function<void()> m_clear;
};
} // namespace

void clearStatusOver(const QList<QWidget*>& surfaces, std::function<void()> clear) {
    if (surfaces.isEmpty())
        return;
    auto* clearer = new StatusClearer(surfaces.first(), std::move(clear));
    for (QWidget* surface : surfaces) {
        surface->setMouseTracking(true);
        surface->installEventFilter(clearer);
    }
}
