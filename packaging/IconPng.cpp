// Renders the program's SVG icon into a square PNG of the given size, for the icon theme, or into a
// Windows icon file holding the sizes Windows asks for (each a PNG, as Windows reads them since Vista):
//   iconpng ICON.svg SIZE OUT.png
//   iconpng ICON.svg ico OUT.ico
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

namespace {
QByteArray png(QSvgRenderer& svg, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return bytes;
}

void put16(QByteArray& to, quint16 value) {
    value = qToLittleEndian(value);
    to.append(reinterpret_cast<const char*>(&value), 2);
}
void put32(QByteArray& to, quint32 value) {
    value = qToLittleEndian(value);
    to.append(reinterpret_cast<const char*>(&value), 4);
}

// The icon file: a header, one directory entry per size (256 written as 0), then the images.
QByteArray ico(QSvgRenderer& svg) {
    const int sides[] = {16, 20, 24, 32, 40, 48, 64, 256};
    constexpr int count = int(std::size(sides));
    QByteArray head, images;
    put16(head, 0);
    put16(head, 1); // an icon, not a cursor
    put16(head, count);
    const int firstImage = 6 + 16 * count;
    for (int side : sides) {
        const QByteArray image = png(svg, side);
        head.append(char(side % 256)).append(char(side % 256)).append(char(0)).append(char(0));
        put16(head, 1);  // planes
        put16(head, 32); // bits per pixel
        put32(head, quint32(image.size()));
        put32(head, quint32(firstImage + images.size()));
        images += image;
    }
    return head + images;
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("uso: iconpng ICONA.svg LATO|ico USCITA\n", stderr);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    const bool windowsIcon = qstrcmp(argv[2], "ico") == 0;
    const int side = QByteArray(argv[2]).toInt();
    if (!svg.isValid() || (!windowsIcon && side <= 0)) {
        std::fprintf(stderr, "iconpng: icona non valida: %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = windowsIcon ? ico(svg) : png(svg, side);
    QFile out(QString::fromLocal8Bit(argv[3]));
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush() ? 0 : 1;
}
