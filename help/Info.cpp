// The information window.
#include "help/Info.h"
#include "ui_Info.h"

#include "archive/SharedFolder.h"
#include "help/HelpLook.h"
#include "help/Maker.h"
#include "help/OpenURL.h"
#include "messages/Mailto.h"
#include "platform/AppEnv.h"
#include "store/CardLinks.h"

#include <QByteArray>
#include <QDir>
#include <QFontMetrics>

// Builds the information window: the constructor fills in the fixed texts, lets three helpers add
// the archive folder and the notices that apply to it, then makes the window tall enough and
// connects the signals. The description label is the shared state, as the helpers append
// paragraphs to whatever text it already holds. Clicks on the mail address, its picture and the
// folder link end in TMisc::Open, which passes the target to the desktop. The link colours follow
// the press and release signals, and the picture drives the colour of the text link beside it.
TfrmInfo::TfrmInfo(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmInfo>()) {
    ui->setupUi(this);
    fixFrame();

    ui->lnkWeb->setText(Maker::contactEmail());
    ui->lnkWeb->adjustSize();
    ui->imgEmail->setAccessibleName(QStringLiteral("Richiedi informazioni per posta elettronica"));
    HelpLook::styleCloseButton(ui->btnChiudi);

    ui->lblDescrizione->setFont(HelpLook::font(QStringLiteral("Verdana"), 13));
    ui->lblDescrizione->setStyleSheet(QStringLiteral("#lblDescrizione { background: rgba(255, 255, 255, 225); color: "
                                                     "#1f1f1f; border-radius: 6px; padding: 12px 14px; }"));
    ui->lblDescrizione->setText(
        QStringLiteral(
            "Mensoria è il libro delle prenotazioni per ristoranti, trattorie e pizzerie: registra le prenotazioni "
            "dei tavoli per colazioni, pranzi e cene, avvisa delle prenotazioni imminenti a ogni avvio, riepiloga "
            "gli impegni da assolvere, scaduti e assolti, stampa elenchi e schede ed esporta le prenotazioni in "
            "fogli di lavoro.\n\n"
            "Versione 1.0 di %1.\n\n"
            "%2\n\n"
            "Per domande sul programma, fate clic sull'indirizzo di posta elettronica qui sotto: si aprirà un "
            "nuovo messaggio già indirizzato, con l'oggetto e il saluto pronti, da completare con la vostra "
            "richiesta.")
            .arg(Maker::name(), AppEnv::portable() ? QStringLiteral("Il programma e il suo archivio stanno in un'unica "
                                                                    "cartella: copiarla, anche su una chiavetta USB, "
                                                                    "basta per trasferire o salvare tutto.")
                                                   : QStringLiteral("Il programma è installato nel sistema; le "
                                                                    "prenotazioni stanno nella vostra cartella dei "
                                                                    "dati: copiarla, a programma chiuso, basta per "
                                                                    "trasferirle o salvarle.")));
    // The order matters: showSetAside and showSharedFolder append to the description set just
    // above, and fitDescription measures the finished text. A paragraph added after fitDescription
    // would not be counted in the height and could be cut off.
    showArchiveFolder();
    showSetAside();
    showSharedFolder();
    fitDescription();

    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
    connect(ui->lnkWeb, &LinkText::clicked, this, &TfrmInfo::lnkWebClick);
    // The picture shares the handlers of the address, so holding the mouse on either one colours
    // the address, and a click on either one opens the same message.
    connect(ui->imgEmail, &ClickablePicture::clicked, this, &TfrmInfo::lnkWebClick);
    connect(ui->lnkWeb, &LinkText::pressed, this, &TfrmInfo::lnkWebMouseDown);
    connect(ui->imgEmail, &ClickablePicture::pressed, this, &TfrmInfo::lnkWebMouseDown);
    connect(ui->lnkWeb, &LinkText::released, this, &TfrmInfo::lnkWebMouseUp);
    connect(ui->imgEmail, &ClickablePicture::released, this, &TfrmInfo::lnkWebMouseUp);
    connect(ui->lnkCartella, &LinkText::clicked, this, &TfrmInfo::lnkCartellaClick);
    connect(ui->lnkCartella, &LinkText::pressed, this, [this] { ui->lnkCartella->setColor(LinkText::heldColor()); });
    connect(ui->lnkCartella, &LinkText::released, this, [this] { ui->lnkCartella->setColor(LinkText::normalColor()); });
}

// The folder that holds the archive, as a link that opens it. A path too long for the line is
// shortened in the middle; the whole of it is in the hover text and the accessible description.
void TfrmInfo::showArchiveFolder() {
    ui->lblCartella->setFont(HelpLook::font(QStringLiteral("Verdana"), 12));
    ui->lblCartella->setStyleSheet(QStringLiteral("#lblCartella { background: rgba(255, 255, 255, 225); color: "
                                                  "#1f1f1f; border-radius: 6px; padding: 5px 14px; }"));
    QFont f = ui->lnkCartella->font();
    f.setPixelSize(13);
    ui->lnkCartella->setFont(f);
    const QString folder = QDir::toNativeSeparators(AppEnv::dataFolder());
    // The text is measured with the same font the link has just received, so the size must be set
    // before this line. The limit is the link's current width less two pixels.
    ui->lnkCartella->setText(QFontMetrics(f).elidedText(folder, Qt::ElideMiddle, ui->lnkCartella->width() - 2));
    ui->lnkCartella->setToolTip(folder);
    ui->lnkCartella->setAccessibleName(QStringLiteral("Apri la cartella dell'archivio"));
    ui->lnkCartella->setAccessibleDescription(folder);
    ui->lblCartella->setBuddy(ui->lnkCartella);
}

// Information the settings file keeps about bookings whose card has changed elsewhere (a restored
// older archive, a copied file): kept, never shown against another card, and counted here.
void TfrmInfo::showSetAside() {
    const int count = CardLinks::setAsideIn(AppEnv::dataFolder());
    // With nothing set aside the description stays as it is. Otherwise the sentence is chosen by
    // number, because Italian changes both the noun and the verbs between one item and several.
    if (count == 0)
        return;
    ui->lblDescrizione->setText(
        ui->lblDescrizione->text() + QStringLiteral("\n\n") +
        (count == 1 ? QStringLiteral("1 informazione del file delle impostazioni riguarda una prenotazione che "
                                     "nell'archivio non è più la stessa: è conservata a parte e non viene mostrata.")
                    : QStringLiteral("%1 informazioni del file delle impostazioni riguardano prenotazioni che "
                                     "nell'archivio non sono più le stesse: sono conservate a parte e non vengono "
                                     "mostrate.")
                          .arg(count)));
}

// A folder where the archive's lock does not keep two computers apart: said here as in the strip.
void TfrmInfo::showSharedFolder() {
    const QString notice = SharedFolder::notice(SharedFolder::check(AppEnv::dataFolder()));
    // An empty notice means there is nothing to say about this folder, so no blank paragraph is
    // added.
    if (!notice.isEmpty())
        ui->lblDescrizione->setText(ui->lblDescrizione->text() + QStringLiteral("\n\n") + notice);
}

// Measures the description as it would wrap at the label's present width and, if it needs more
// room, grows the label, the panel and the window by the same amount. The widgets underneath are
// moved by hand by that amount too, so the gaps between them stay as designed.
void TfrmInfo::fitDescription() {
    QLabel* text = ui->lblDescrizione;
    // The text's own height inside the box's padding (12 above and below, 14 at the sides, as styled).
    const QRect wrapped = QFontMetrics(text->font())
                              .boundingRect(QRect(0, 0, text->width() - 2 * 14, 100000),
                                            Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text->text());
    // The 6 is spare room beyond the padding. With wrapped text 300 high in a label 280 high, grow
    // is 300 + 24 + 6 - 280 = 50. A zero or negative result means the text fits, and the window is
    // never made smaller.
    const int grow = wrapped.height() + 2 * 12 + 6 - text->height();
    if (grow <= 0)
        return;
    // The old bottom edge is read before the label is resized. Taken afterwards, it would lie
    // lower, and widgets that need moving could fail the test against it.
    const int below = text->geometry().bottom();
    // The casts give the two different widget classes one common pointer type, which the braced
    // list needs. A widget added under the description inside the panel must be listed here as
    // well, or the taller label will cover it.
    for (QWidget* w : {static_cast<QWidget*>(ui->lblCartella), static_cast<QWidget*>(ui->lnkCartella)})
        if (w->y() > below)
            w->move(w->x(), w->y() + grow);
    text->resize(text->width(), text->height() + grow);
    QWidget* panel = ui->panContainer;
    const int panelBottom = panel->geometry().bottom();
    // Only direct children of the window are moved, since a nested widget travels with its parent
    // and would otherwise shift twice. The panel itself keeps its position and is only made
    // taller.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != panel && w->y() > panelBottom)
            w->move(w->x(), w->y() + grow);
    panel->resize(panel->width(), panel->height() + grow);
    // setFixedSize sets the minimum and maximum size together, so a size fixed earlier cannot hold
    // the window back.
    setFixedSize(width(), height() + grow);
}

// The destructor is defined here because the unique_ptr must see the complete Ui class to delete
// it, and the header only declares that class.
TfrmInfo::~TfrmInfo() = default;

QString TfrmInfo::informationRequest() {
    return MailtoAddress(Maker::contactEmail(), QStringLiteral("Software Mensoria"),
                         QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:"));
}

void TfrmInfo::paintEvent(QPaintEvent*) {
    HelpLook::paintGradient(this, Qt::black, Qt::white);
}

void TfrmInfo::btnChiudiClick() {
    close();
}

void TfrmInfo::lnkWebClick() {
    // Space and Enter on the link emit clicked without pressed or released, so the handler sets
    // the normal colour itself instead of relying on the release.
    ui->lnkWeb->setColor(LinkText::normalColor());
    TMisc::Open(QLatin1Char('"') + informationRequest() + QLatin1Char('"'));
}

// Opens the archive's folder in the desktop's file manager.
void TfrmInfo::lnkCartellaClick() {
    ui->lnkCartella->setColor(LinkText::normalColor());
    // The path is asked for again rather than taken from the link's text, which may have been
    // shortened in the middle and would then name no real folder.
    TMisc::Open(QLatin1Char('"') + AppEnv::dataFolder() + QLatin1Char('"'));
}

void TfrmInfo::lnkWebMouseDown() {
    ui->lnkWeb->setColor(LinkText::heldColor());
}

void TfrmInfo::lnkWebMouseUp() {
    ui->lnkWeb->setColor(LinkText::normalColor());
}
