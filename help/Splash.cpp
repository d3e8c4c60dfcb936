// The credits window.
#include "help/Splash.h"
#include "ui_Splash.h"

#include "help/HelpLook.h"
#include "help/Maker.h"
#include "help/OpenURL.h"
#include "platform/Look.h"

// Builds the credits window, taking the maker's name and web site from Maker so that caption, link
// and accessible name agree. The site's text and its picture share one set of handlers: press and
// release recolour the text, and a click hands the full address to TMisc::Open. The text shows the
// address without its scheme.
TfrmSplash::TfrmSplash(QWidget* owner) : ModalForm(owner, Placement::Owner), ui(std::make_unique<Ui::TfrmSplash>()) {
    ui->setupUi(this);
    fixFrame();
    setWindowTitle(QStringLiteral(" Mensoria - ") + Maker::name());

    ui->lnkWeb->setText(Maker::webSiteShown());
    ui->lnkWeb->adjustSize();
    ui->imgWeb->setAccessibleName(QStringLiteral("Visita il sito ") + Maker::webSiteShown());
    ui->imgLogo->setAccessibleName(QStringLiteral("Crediti di Mensoria"));
    HelpLook::styleCloseButton(ui->btnChiudi);
    // Under the picture's own copyright line, as small: the licence the program is published under.
    ui->lblLicenza->setFont(Look::font(QStringLiteral("Arial"), 12));

    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
    connect(ui->lnkWeb, &LinkText::clicked, this, &TfrmSplash::lnkWebClick);
    connect(ui->imgWeb, &ClickablePicture::clicked, this, &TfrmSplash::lnkWebClick);
    connect(ui->lnkWeb, &LinkText::pressed, this, &TfrmSplash::lnkWebMouseDown);
    connect(ui->imgWeb, &ClickablePicture::pressed, this, &TfrmSplash::lnkWebMouseDown);
    connect(ui->lnkWeb, &LinkText::released, this, &TfrmSplash::lnkWebMouseUp);
    connect(ui->imgWeb, &ClickablePicture::released, this, &TfrmSplash::lnkWebMouseUp);
}

// Defined where the generated Ui class is complete, as the unique_ptr needs that to delete it.
TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::paintEvent(QPaintEvent*) {
    HelpLook::paintGradient(this, Qt::white, QColor::fromRgba(0xFF352525));
}

void TfrmSplash::btnChiudiClick() {
    close();
}

void TfrmSplash::lnkWebClick() {
    // A click made from the keyboard comes without a release signal, so the normal colour is set
    // here too.
    ui->lnkWeb->setColor(LinkText::normalColor());
    TMisc::Open(Maker::webSite()); // an address, not a path: no quotes
}

void TfrmSplash::lnkWebMouseDown() {
    ui->lnkWeb->setColor(LinkText::heldColor());
}

void TfrmSplash::lnkWebMouseUp() {
    ui->lnkWeb->setColor(LinkText::normalColor());
}
