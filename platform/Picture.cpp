// Pictures from the program's artwork, plain and clickable.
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
    paintPicture(m_muted || !isEnabled() ? Shade::Faint : Shade::Plain);
}

namespace {
// The artwork drawn once at the screen's scale, so that its pixels can be worked on.
QImage rendered(QWidget* widget, QSvgRenderer* svg, const QPixmap* raster) {
    const qreal scale = widget->devicePixelRatioF();
    QImage image(widget->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter colour(&image);
    colour.setRenderHint(QPainter::Antialiasing);
    colour.setRenderHint(QPainter::SmoothPixmapTransform);
    if (svg && svg->isValid())
        svg->render(&colour, QRectF(QPointF(0, 0), QSizeF(widget->size())));
    else if (raster && !raster->isNull())
        colour.drawPixmap(QRect(QPoint(0, 0), widget->size()), *raster);
    return image;
}

// Premultiplied pixels stay valid as long as no channel passes the alpha.
void toGrey(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
}

// Livelier: each colour moved away from its grey, so the artwork's tints deepen and glow while white
// stays white and the text keeps its weight (a wash towards white is what a disabled command looks
// like).
void toLit(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(line[x]);
            const int grey = qGray(line[x]);
            auto vivid = [a, grey](int c) { return qBound(0, grey + (c - grey) * 3 / 2, a); };
            line[x] = qRgba(vivid(qRed(line[x])), vivid(qGreen(line[x])), vivid(qBlue(line[x])), a);
        }
    }
}

// The artwork's outline in one colour, for its shadow.
QImage silhouette(const QImage& image, const QColor& colour) {
    QImage shadow = image;
    QPainter painter(&shadow);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(shadow.deviceIndependentSize())), colour);
    return shadow;
}
} // namespace

void Picture::paintPicture(Shade shade) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (shade == Shade::Plain) {
        if (m_svg && m_svg->isValid())
            m_svg->render(&painter, rect());
        else if (m_raster && !m_raster->isNull())
            painter.drawPixmap(rect(), *m_raster);
        return;
    }
    QImage image = rendered(this, m_svg, m_raster);
    if (shade == Shade::Faint) {
        toGrey(image);
        painter.setOpacity(0.45);
        painter.drawImage(rect(), image);
        return;
    }
    // Lit: a soft navy shadow below, the livelier artwork raised a pixel above its place.
    const QImage shadow = silhouette(image, QColor(0x1b, 0x36, 0x5d, 110));
    painter.drawImage(QRectF(rect()).translated(0, 1), shadow);
    toLit(image);
    painter.drawImage(QRectF(rect()).translated(0, -1), image);
}

void Picture::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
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
    if (!isEnabled()) { // nothing the mouse does changes a command that cannot act
        paintPicture(Shade::Faint);
        return;
    }
    paintPicture(isMuted() ? Shade::Faint : m_hover && !m_held ? Shade::Lit : Shade::Plain);
    if (!m_held && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = qMin<qreal>(6, qMin(area.width(), area.height()) / 4);
    if (m_held) { // held down: a navy shade over it
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1b, 0x36, 0x5d, 70));
        painter.drawRoundedRect(area, radius, radius);
        painter.setBrush(Qt::NoBrush);
    }
    if (hasFocus()) { // a dashed frame over a solid one of the opposite tone, dark on light artwork, light on dark
        const bool dark = edgeLooksDark();
        const QColor solid = dark ? QColor(0x1b, 0x36, 0x5d) : QColor(Qt::white);
        const QColor dashes = dark ? QColor(0xff, 0xf3, 0xb0) : QColor(0x1f, 0x4e, 0x79);
        painter.setPen(QPen(solid, 3));
        painter.drawRoundedRect(area, radius, radius);
        painter.setPen(QPen(dashes, 1.6, Qt::DashLine));
        painter.drawRoundedRect(area, radius, radius);
    }
}

bool Picture::edgeLooksDark() {
    const QImage image = rendered(this, m_svg, m_raster);
    // The tone along the frame's path, a band a few pixels wide inside the edge, where the frame lies.
    const int band = qMax(2, int(4 * image.devicePixelRatio()));
    qint64 light = 0;
    qint64 weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const bool edgeRow = y < band || y >= image.height() - band;
        for (int x = 0; x < image.width(); ++x) {
            if (!edgeRow && x >= band && x < image.width() - band)
                continue;
            const int a = qAlpha(line[x]);
            if (a == 0)
                continue;
            light += qGray(line[x]) * 255; // premultiplied grey: the pixel's own grey weighted by its coverage
            weight += a;
        }
    }
    const qint64 pixels = qMax<qint64>(1, qint64(image.width()) * image.height() -
                                              qint64(image.width() - 2 * band) * (image.height() - 2 * band));
    if (weight < pixels * 255 / 2) { // mostly bare: the background shows through
        const QWidget* under = parentWidget() ? parentWidget() : this;
        return under->palette().color(QPalette::Window).lightness() < 110;
    }
    return light / weight < 110;
}

void ClickablePicture::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (!isEnabled())
            m_held = false;
    }
    Picture::changeEvent(event);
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
