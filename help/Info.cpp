#include "help/Info.h"
#include "ui_Info.h"

#include "archive/Mailto.h"
#include "help/HelpLook.h"
#include "help/Maker.h"
#include "help/OpenURL.h"

TfrmInfo::TfrmInfo(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmInfo>()) {
    ui->setupUi(this);
    fixFrame();

    ui->lnkWeb->setText(Maker::contactEmail());
    ui->lnkWeb->adjustSize();
    ui->imgEmail->setAccessibleName(QStringLiteral("Richiedi informazioni per posta elettronica"));
    HelpLook::styleCloseButton(ui->btnChiudi);

    ui->lblDescrizione->setFont(HelpLook::font(QStringLiteral("Verdana"), 13));
    ui->lblDescrizione->setStyleSheet(QStringLiteral("#lblDescrizione { background: rgba(255, 255, 255, 225); color: "
                                                     "#1f1f1f; border-radius: 6px; padding: 14px; }"));
    ui->lblDescrizione->setText(
        QStringLiteral(
            "Mensoria è il libro delle prenotazioni per ristoranti, trattorie e pizzerie: registra le prenotazioni "
            "dei tavoli per colazioni, pranzi e cene, avvisa delle prenotazioni imminenti a ogni avvio, riepiloga "
            "gli impegni da assolvere, scaduti e assolti, stampa elenchi e schede ed esporta le prenotazioni in "
            "fogli di lavoro.\n\n"
            "Versione 1.0 di %1.\n\n"
            "Il programma e il suo archivio stanno in un'unica cartella: copiarla, anche su una chiavetta USB, "
            "basta per trasferire o salvare tutto.\n\n"
            "Per domande sul programma, fate clic sull'indirizzo di posta elettronica qui sotto: si aprirà un "
            "nuovo messaggio già indirizzato, con l'oggetto e il saluto pronti, da completare con la vostra "
            "richiesta.")
            .arg(Maker::name()));

    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
    connect(ui->lnkWeb, &LinkText::clicked, this, &TfrmInfo::lnkWebClick);
    connect(ui->imgEmail, &ClickablePicture::clicked, this, &TfrmInfo::lnkWebClick);
    connect(ui->lnkWeb, &LinkText::pressed, this, &TfrmInfo::lnkWebMouseDown);
    connect(ui->imgEmail, &ClickablePicture::pressed, this, &TfrmInfo::lnkWebMouseDown);
    connect(ui->lnkWeb, &LinkText::released, this, &TfrmInfo::lnkWebMouseUp);
    connect(ui->imgEmail, &ClickablePicture::released, this, &TfrmInfo::lnkWebMouseUp);
}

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
    ui->lnkWeb->setColor(LinkText::normalColor());
    TMisc::Open(QLatin1Char('"') + informationRequest() + QLatin1Char('"'));
}

void TfrmInfo::lnkWebMouseDown() {
    ui->lnkWeb->setColor(LinkText::heldColor());
}

void TfrmInfo::lnkWebMouseUp() {
    ui->lnkWeb->setColor(LinkText::normalColor());
}
