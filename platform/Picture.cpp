#include "platform/Picture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

Picture::Picture(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

Picture::~Picture() { delete m_raster; }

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

void Picture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_svg && m_svg->isValid())
        m_svg->render(&painter, rect());
    else if (m_raster && !m_raster->isNull())
        painter.drawPixmap(rect(), *m_raster);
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
