// Fonts, colours and the fulfilled badge of the editor window, set once when it is made.
#include "editor/EditorLook.h"
#include "ui_Archivio_Scadenze.h"

#include "platform/Look.h"

namespace EditorLook {
namespace {
// Dresses the editor's widgets in code: apply styles the entry fields, then the captions, then
// single widgets, and ties the badge to its check box. Fonts go through makeFont, which passes a
// Latin-1 family name and a pixel size on to Look::font. The sweep over the labels sees only those
// that exist at that moment, so a label made later must style itself.
QFont makeFont(const char* family, int pixels, bool bold, QFont::StyleHint hint = QFont::SansSerif) {
    return Look::font(QString::fromLatin1(family), pixels, bold, hint);
}
} // namespace

void apply(QWidget* window, Ui::TfrmArchivio_Scadenze* ui) {
    const QFont fieldFont = makeFont("Verdana", 12, true);
    // The list mixes line edits and combo boxes, and a braced list in a range for needs one
    // element type, hence the casts.
    for (QWidget* w : {static_cast<QWidget*>(ui->txtData), static_cast<QWidget*>(ui->txtOreApp),
                       static_cast<QWidget*>(ui->txtMinutiApp), static_cast<QWidget*>(ui->txtAvviso),
                       static_cast<QWidget*>(ui->txtTipologia), static_cast<QWidget*>(ui->txtCausale),
                       static_cast<QWidget*>(ui->txtDettagli), static_cast<QWidget*>(ui->txtContatto),
                       static_cast<QWidget*>(ui->txtTel), static_cast<QWidget*>(ui->txtCel),
                       static_cast<QWidget*>(ui->txtEmail), static_cast<QWidget*>(ui->txtLuogo),
                       static_cast<QWidget*>(ui->txtImporto), static_cast<QWidget*>(ui->txtNote)})
        w->setFont(fieldFont);
    const QFont captionFont = makeFont("Verdana", 11, true);
    for (QLabel* l : window->findChildren<QLabel*>()) {
        // Only a label with a buddy counts as a field's caption; the rest keep their look unless
        // styled by name below.
        if (l->buddy()) {
            l->setFont(captionFont);
            l->setStyleSheet(QStringLiteral("color: #1b365d;"));
        }
    }
    ui->lblDuePunti->setFont(makeFont("Verdana", 16, true));
    ui->lblDuePunti->setStyleSheet(QStringLiteral("color: #1b365d;"));
    ui->chkOttemperata->setFont(makeFont("Verdana", 12, true));
    ui->chkOttemperata->setCursor(Qt::PointingHandCursor);
    ui->chkOttemperata->setStyleSheet(QStringLiteral("QCheckBox#chkOttemperata { color: #1e6b3c; }"));
    // The tick badge beside the box says "fulfilled" only while the box is ticked.
    ui->icoEffettuata->setMuted(true);
    // toggled fires only on a change, so the call above sets the starting state. As context
    // object, window ends the connection when it is destroyed.
    QObject::connect(ui->chkOttemperata, &QCheckBox::toggled, window,
                     [ui](bool on) { ui->icoEffettuata->setMuted(!on); });
    ui->lblPosizione->setFont(makeFont("Verdana", 16, true));
    ui->lblPosizione->setStyleSheet(QStringLiteral("color: #1b365d;"));
    ui->panInfo->setFont(makeFont("Tahoma", 12, false));
}

} // namespace EditorLook
