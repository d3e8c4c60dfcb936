// The advanced search window.
#include "summaries/TrovaScadenze.h"
#include "ui_TrovaScadenze.h"

#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "archive/Rules.h"
#include "archive/Text.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/SummaryList.h"
#include "summaries/ChosenCard.h"
#include "summaries/Matching.h"
#include "summaries/SummaryLook.h"
#include "tags/ListTags.h"
#include "tags/TagChoice.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QShowEvent>

QString TfrmTrovaScadenze::s_lastSearch;

TfrmTrovaScadenze::TfrmTrovaScadenze(QWidget* owner)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmTrovaScadenze>()) {
    ui->setupUi(this);
    fixFrame();
    Formats::applyProgramFormats(); // FormCreate

    m_criteria = {{
        {ui->txtData, Campo::Data, ui->effCampo01},
        {ui->txtOra, Campo::Ora, ui->effCampo02},
        {ui->txtTipologia, Campo::Tipologia, ui->effCampo09},
        {ui->txtCausale, Campo::Causale, ui->effCampo10},
        {ui->txtDettagli, Campo::Dettagli, ui->effCampo05},
        {ui->txtContatto, Campo::Contatto, ui->effCampo06},
        {ui->txtTel, Campo::Tel, ui->effCampo07},
        {ui->txtEmail, Campo::Email, ui->effCampo08},
        {ui->txtLuogo, Campo::Luogo, ui->effCampo03},
        {ui->txtNote, Campo::Note, ui->effCampo04},
    }};

    // The look: the editor's colours, a yellow halo around the edit that has the focus.
    SummaryLook::styleHeading(ui->shpIntestazione, ui->lblIntestazione);
    SummaryLook::stylePanel(ui->shpCampi);
    for (QLabel* l : {ui->lblRigo04, ui->lblRigo05, ui->lblRigo06})
        SummaryLook::styleText(l);
    SummaryLook::styleText(ui->lblAttendere, QStringLiteral("#008b8b"), true); // dark cyan
    SummaryLook::styleText(ui->lblTrovate, QStringLiteral("#008b8b"), true);
    SummaryLook::styleButton(ui->btnCerca);
    SummaryLook::styleButton(ui->btnAnnulla);
    for (const Criterion& c : m_criteria) {
        SummaryLook::styleEdit(c.edit);
        c.edit->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; border: 1px solid #9db7d1;"
                                             " border-radius: 3px; padding: 0 4px; }"));
        c.frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: #ffff00; border: 2px solid qlineargradient("
                                              "x1:0, y1:0, x2:0, y2:1, stop:0 #ffff00, stop:1 #ffffff);"
                                              " border-radius: 5px; }")
                                   .arg(c.frame->objectName()));
        c.frame->hide();
        c.edit->installEventFilter(this);
    }
    // Under the criteria, in the panel's last strip: the cards with a tag.
    m_tag = std::make_unique<TagChoice>(ui->panAvvio, QRect(60, 437, 88, 20), QRect(150, 436, 230, 22),
                                        QStringLiteral("cboEtichetta"));
    SummaryLook::styleEdit(m_tag->combo());
    QWidget::setTabOrder(ui->txtNote, m_tag->combo());
    for (QLabel* caption : ui->panAvvio->findChildren<QLabel*>()) {
        if (caption->buddy()) {
            caption->setFont(SummaryLook::font(QStringLiteral("Verdana"), 11, true));
            caption->setStyleSheet(QStringLiteral("color: #1b365d; background: transparent;"));
        }
    }
    ui->icoIntestazione->setAccessibleName(QStringLiteral("Trova"));

    ui->panContainer->setup(QStringLiteral("Riepilogo prenotazioni in archivio"),
                            QStringLiteral(":/art/summaries/trova.svg"), &s_lastSearch);

    connect(ui->btnCerca, &QPushButton::pressed, this, &TfrmTrovaScadenze::btnCercaMouseDown);
    connect(ui->btnCerca, &QPushButton::clicked, this, &TfrmTrovaScadenze::btnCercaClick);
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &TfrmTrovaScadenze::btnAnnullaClick);
    Keyboard::bind(ui->btnAnnulla, QKeySequence(Qt::Key_Escape)); // while the criteria show
    connect(ui->panContainer, &SummaryPanel::lineChosen, this, &TfrmTrovaScadenze::lstRecordsDblClick);
    connect(ui->panContainer, &SummaryPanel::closeClicked, this, &TfrmTrovaScadenze::btnChiudiClick);
}

TfrmTrovaScadenze::~TfrmTrovaScadenze() = default;

QLabel* TfrmTrovaScadenze::lblMemory() const {
    return ui->lblMemory;
}

void TfrmTrovaScadenze::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmTrovaScadenze::done(int result) {
    FormClose();
    ModalForm::done(result);
}

void TfrmTrovaScadenze::paintEvent(QPaintEvent*) {
    SummaryLook::paintBackground(this);
}

void TfrmTrovaScadenze::FormShow() {
    ui->panContainer->resetSearch();
    ui->txtData->setFocus(Qt::OtherFocusReason);
}

void TfrmTrovaScadenze::FormClose() {
    ui->panContainer->list()->clear();
    ui->lblAttendere->hide();
}

bool TfrmTrovaScadenze::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < int(m_criteria.size()); ++i) {
        const Criterion& c = m_criteria[size_t(i)];
        if (watched != c.edit)
            continue;
        switch (event->type()) {
        case QEvent::FocusIn:
            txtCampoEnter(c);
            break;
        case QEvent::FocusOut:
            txtCampoExit(c);
            break;
        case QEvent::KeyPress:
            return txtCampoKeyDown(i, static_cast<QKeyEvent*>(event));
        default:
            break;
        }
        break;
    }
    return ModalForm::eventFilter(watched, event);
}

void TfrmTrovaScadenze::txtCampoEnter(const Criterion& criterion) {
    criterion.frame->show();
}

void TfrmTrovaScadenze::txtCampoExit(const Criterion& criterion) {
    criterion.frame->hide();
}

// Enter moves to the next edit, row by row, and from the last back to the first; it never searches.
bool TfrmTrovaScadenze::txtCampoKeyDown(int index, QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    m_criteria[size_t((index + 1) % int(m_criteria.size()))].edit->setFocus(Qt::TabFocusReason);
    return true;
}

// The waiting text shows on the press, so it is on screen while the search of the click runs.
void TfrmTrovaScadenze::btnCercaMouseDown() {
    ui->lblAttendere->show();
    ui->lblAttendere->repaint();
}

// Lists every card in which each filled-in criterion occurs in its field, letter case of A–Z aside.
// A criterion is taken as typed (not trimmed); an edit holding only blanks is no criterion. With no
// criterion every card is listed.
void TfrmTrovaScadenze::btnCercaClick() {
    struct Wanted {
        Campo field;
        QString text; // lowered, not trimmed
    };
    std::vector<Wanted> wanted;
    for (const Criterion& c : m_criteria)
        if (!Trimmed(c.edit->text()).isEmpty())
            wanted.push_back({c.field, Matching::lowerAZ(c.edit->text())});
    ui->lblConta->setText(QString::number(wanted.size()));

    SummaryList* list = ui->panContainer->list();
    SummaryList::Lines lines;
    const std::optional<TagFilter> tagged = m_tag->filter(AppEnv::dataFolder());
    ListTags tags;
    try {
        Archivio::scan(AppEnv::dataFolder(), [&](const TScheda& card, int position) {
            for (const Wanted& w : wanted)
                if (!Matching::containsLowered(card.get(w.field), w.text))
                    return;
            if (tagged && !tagged->has(position, card))
                return;
            lines.appendBytes(SummaryLineBytes(card).bytes(), position);
            tags.note(card, position);
        });
    } catch (const ArchiveError&) {
        // The criteria page stays, the waiting text too if it was shown; the lines read so far are
        // kept in the (hidden) list, as in every list window.
        list->setLines(std::move(lines));
        Dialogs::plain(this, Dialogs::archiveErrorText());
        return;
    }
    list->setLines(std::move(lines));
    tags.applyTo(list);
    list->widenItems();
    ui->lblTrovate->setText(QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(list->count()));

    ui->panContainer->show();
    ui->panAvvio->hide();
    ui->panContainer->searchText()->clear();
    ui->panContainer->searchText()->setFocus(Qt::OtherFocusReason);
}

void TfrmTrovaScadenze::btnAnnullaClick() {
    close();
}

// As in the status summaries, with one more condition: the card goes into the editor only when the
// editor opened this window (lblMemory "scadenze"). Any failure closes the window without a message.
void TfrmTrovaScadenze::lstRecordsDblClick() {
    if (Trimmed(ui->lblMemory->text()) == QLatin1String("scadenze"))
        ChosenCard::showInEditor(*ui->panContainer->list());
    close();
}

void TfrmTrovaScadenze::btnChiudiClick() {
    close();
}
