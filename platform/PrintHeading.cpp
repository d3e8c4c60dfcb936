// The heading each page of the day's print-outs opens with.
#include "platform/PrintHeading.h"

#include <QLocale>

namespace PrintHeading {

QString title(const QString& sheet, QDate date) {
    // The locale is fixed to Italian, so day and month names come out in Italian whatever language
    // the system runs in.
    return sheet + QStringLiteral(" — ") +
           QLocale(QLocale::Italian, QLocale::Italy).toString(date, QStringLiteral("dddd d MMMM yyyy"));
}

// The returned reference is the band just added to the page, already holding the bar, so further
// memos go into that same band.
Report::Band& addTo(Report::Page& page, double height, const QRectF& bar, double points, const QString& title) {
    Report::Band& head = page.addBand(Report::BandKind::ReportTitle, QStringLiteral("ReportTitle"), height);
    Report::TextStyle style;
    style.family = QStringLiteral("Verdana");
    style.hint = QFont::SansSerif;
    style.size = Report::pt(points);
    style.bold = true;
    style.colour = Qt::white;
    // Opaque: red 0x70, green 0x80, blue 0x90.
    style.fill = QColor(0xFF708090u);
    style.alignment = Qt::AlignCenter;
    head.addMemo(QStringLiteral("txtTitolo"), bar, style).setText(title);
    return head;
}

} // namespace PrintHeading
