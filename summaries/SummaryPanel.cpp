// The working area the summaries and the search's results share.
#include "summaries/SummaryPanel.h"
#include "ui_SummaryPanel.h"

#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/SummaryPrint.h"
#include "summaries/Matching.h"
#include "summaries/SummaryLook.h"

#include <QKeyEvent>
#include <QMouseEvent>

SummaryPanel::SummaryPanel(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::SummaryPanel>()), m_lastSearch(&m_ownLastSearch) {
    ui->setupUi(this);

    SummaryLook::styleHeading(ui->shpTitolo, ui->lblTitolo);
    SummaryLook::stylePanel(ui->shpTrova);
    SummaryLook::stylePanel(ui->shpElenco);
    SummaryLook::styleText(ui->lblRigo01);
    SummaryLook::styleText(ui->lblRigo02);
    SummaryLook::styleText(ui->lblRigo03, QStringLiteral("#dc143c"), true); // crimson
    SummaryLook::styleEdit(ui->txtTrova);
    for (QPushButton* b : {ui->btnTrova, ui->btnStampa, ui->btnChiudi})
        SummaryLook::styleButton(b);
    ui->lstRecords->setStyleSheet(
        QStringLiteral("SummaryList { background: white; border: 1px solid #9db7d1; border-radius: 4px;"
                       " selection-background-color: #2f6da3; selection-color: white; }"));
    Look::markFocus(ui->lstRecords);

    // Screen readers: the search field and the list have no caption of their own.
    ui->txtTrova->setAccessibleName(QStringLiteral("Testo da cercare"));
    ui->txtTrova->setAccessibleDescription(ui->lblRigo01->text());
    ui->lstRecords->setAccessibleDescription(ui->lblRigo03->text());
    ui->imgLente->setAccessibleName(QStringLiteral("Lente"));
    ui->icoTitolo->setAccessibleName(QStringLiteral("Riepilogo"));

    connect(ui->btnTrova, &QPushButton::clicked, this, &SummaryPanel::btnTrovaClick);
    connect(ui->btnStampa, &QPushButton::clicked, this, &SummaryPanel::btnStampaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &SummaryPanel::closeClicked);
    Keyboard::bind(ui->btnChiudi, QKeySequence(Qt::Key_Escape)); // Esc closes the window as Chiudi does
    connect(ui->lstRecords, &SummaryList::lineDoubleClicked, this, &SummaryPanel::lineChosen);
    ui->txtTrova->installEventFilter(this);
    ui->lstRecords->installEventFilter(this);
    ui->lstRecords->viewport()->installEventFilter(this);
}

SummaryPanel::~SummaryPanel() = default;

void SummaryPanel::setup(const QString& title, const QString& headingPicture, QString* lastSearch) {
    m_title = title;
    ui->lblTitolo->setText(title);
    ui->lstRecords->setAccessibleName(title);
    ui->icoTitolo->setPicture(headingPicture);
    m_lastSearch = lastSearch ? lastSearch : &m_ownLastSearch;
}

SummaryList* SummaryPanel::list() const {
    return ui->lstRecords;
}

QLineEdit* SummaryPanel::searchText() const {
    return ui->txtTrova;
}

void SummaryPanel::resetSearch() {
    m_lastSearch->clear();
    ui->txtTrova->clear();
}

bool SummaryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtTrova && event->type() == QEvent::KeyPress)
        return txtTrovaKeyDown(static_cast<QKeyEvent*>(event));
    if (watched == ui->lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double-click on a line reaches the list, which selects the line and reports it. One
        // beside the lines chooses whatever line is selected (none on an empty list).
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!ui->lstRecords->indexAt(mouse->position().toPoint()).isValid()) {
            emit lineChosen();
            return true;
        }
    }
    if (watched == ui->lstRecords && event->type() == QEvent::KeyPress) {
        // Enter on a line does what the double-click does, for those who work from the keyboard; it
        // must not reach the window, which would press its default button.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (ui->lstRecords->selectedRow() >= 0)
                emit lineChosen();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Enter moves on to "Trova" and does not search by itself; the next Enter presses it.
bool SummaryPanel::txtTrovaKeyDown(QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    ui->btnTrova->setFocus(Qt::TabFocusReason);
    return true;
}

// Find-next with wrap-around. A new search text starts at the top and tests line 0 first; the same
// text again (in any case of A–Z) goes on from the selected line, which is tested last.
void SummaryPanel::btnTrovaClick() {
    SummaryList* list = ui->lstRecords;
    const int count = list->count();
    if (count == 0) {
        Dialogs::plain(window(), QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    if (list->selectedRow() < 0)
        list->selectRow(0);

    const QString wanted = Matching::lowerAZ(ui->txtTrova->text());
    int found = -1;
    int start = 0;
    if (wanted != *m_lastSearch) {
        if (Matching::containsLowered(list->text(0), wanted))
            found = 0;
    } else {
        start = list->selectedRow();
    }
    for (int row = start; found < 0;) {
        row = (row + 1) % count;
        if (Matching::containsLowered(list->text(row), wanted))
            found = row;
        if (row == start)
            break;
    }
    if (found >= 0)
        list->selectRow(found);
    *m_lastSearch = wanted;
}

void SummaryPanel::btnStampaClick() {
    SummaryPrint::print(window(), m_title, ui->lstRecords->lines());
}
