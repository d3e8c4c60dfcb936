// The help window.
#include "help/Guida.h"
#include "ui_Guida.h"

#include "help/HelpLook.h"
#include "help/OpenURL.h"
#include "platform/AppEnv.h"

#include <QDir>
#include <QMargins>
#include <QShowEvent>

namespace {
// The window is 676 × 598 from edge to edge on a frame with 3-pixel borders and a 23-pixel title
// bar. The window manager draws the frame here, so the window sizes the part it owns: the client
// area that this outer size leaves.
constexpr QSize kOuterSize{676, 598};
constexpr QMargins kFrame{3, 23, 3, 3};

const QColor kCrimson = QColor::fromRgb(0xDC, 0x14, 0x3C);
} // namespace

TfrmGuida::TfrmGuida(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmGuida>()) {
    ui->setupUi(this);
    fixFrame();

    ui->lblTitolo->setFont(HelpLook::font(QStringLiteral("Arial"), 16, true));
    QPalette title = ui->lblTitolo->palette();
    title.setColor(QPalette::WindowText, kCrimson);
    ui->lblTitolo->setPalette(title);
    ui->lblTitolo->setWordWrap(false);
    ui->lblTitolo->adjustSize();
    ui->lblTitolo->setBuddy(ui->txtGuida); // the memo is read out under the topic's title

    ui->txtGuida->setFont(HelpLook::font(QStringLiteral("Verdana"), 12, true));
    HelpLook::styleCloseButton(ui->btnChiudi);
    ui->imgPDF->setAccessibleName(ui->lnkWeb->text());

    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
    connect(ui->lnkWeb, &LinkText::clicked, this, &TfrmGuida::lnkWebClick);
    connect(ui->imgPDF, &ClickablePicture::clicked, this, &TfrmGuida::lnkWebClick);
    connect(ui->lnkWeb, &LinkText::pressed, this, &TfrmGuida::lnkWebMouseDown);
    connect(ui->imgPDF, &ClickablePicture::pressed, this, &TfrmGuida::lnkWebMouseDown);
    connect(ui->lnkWeb, &LinkText::released, this, &TfrmGuida::lnkWebMouseUp);
    connect(ui->imgPDF, &ClickablePicture::released, this, &TfrmGuida::lnkWebMouseUp);
}

TfrmGuida::~TfrmGuida() = default;

void TfrmGuida::setTopic(const QString& title, const QString& text) {
    ui->lblTitolo->setText(title);
    ui->lblTitolo->adjustSize();
    ui->txtGuida->setPlainText(text);
}

void TfrmGuida::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmGuida::paintEvent(QPaintEvent*) {
    HelpLook::paintGradient(this, Qt::white, QColor::fromRgba(0xFFBFD8EF));
}

void TfrmGuida::FormShow() {
    setFixedSize(kOuterSize.shrunkBy(kFrame));
}

void TfrmGuida::btnChiudiClick() {
    close();
}

void TfrmGuida::lnkWebClick() {
    ui->lnkWeb->setColor(LinkText::normalColor());
    // In quotes, so that a program folder with blanks in its path reaches the opener whole.
    TMisc::Open(QLatin1Char('"') + AppEnv::programFile(QStringLiteral("Guida.pdf")) +
                QLatin1Char('"'));
}

void TfrmGuida::lnkWebMouseDown() {
    ui->lnkWeb->setColor(LinkText::heldColor());
}

void TfrmGuida::lnkWebMouseUp() {
    ui->lnkWeb->setColor(LinkText::normalColor());
}
