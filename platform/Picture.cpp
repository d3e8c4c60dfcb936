#include "platform/Picture.h"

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
    setFocusPolicy(Qt::NoFocus);
}

void ClickablePicture::mousePressEvent(QMouseEvent* event) {
    if (m_click.press(event))
        emit pressed();
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    const ClickTracker::Release r = m_click.release(this, event);
    if (r == ClickTracker::Release::Ignored)
        return;
    emit released();
    if (r == ClickTracker::Release::Clicked)
        emit clicked();
}

void ClickablePicture::keyPressEvent(QKeyEvent* event) {
    if (ClickTracker::isActivationKey(event)) {
        emit clicked();
        return;
    }
    Picture::keyPressEvent(event);
}
