// The one design of the three status summaries.
#include "summaries/SummaryWindow.h"
#include "ui_SummaryWindow.h"

#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "archive/Rules.h"
#include "platform/AppEnv.h"
#include "platform/FolderWatch.h"
#include "platform/SummaryList.h"
#include "summaries/ChosenCard.h"
#include "summaries/SummaryLook.h"
#include "summaries/SummaryPanel.h"
#include "tags/ListTags.h"

#include <QLineEdit>
#include <QShowEvent>

SummaryWindow::SummaryWindow(QWidget* owner, Design design, QString& lastSearch)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::SummaryWindow>()), m_design(std::move(design)) {
    ui->setupUi(this);
    setWindowTitle(m_design.caption);
    fixFrame();
    Formats::applyProgramFormats(); // FormCreate
    ui->panRiepilogo->setup(m_design.printTitle, QStringLiteral(":/art/summaries/riepilogo.svg"), &lastSearch);
    connect(ui->panRiepilogo, &SummaryPanel::lineChosen, this, &SummaryWindow::lstRecordsDblClick);
    connect(ui->panRiepilogo, &SummaryPanel::closeClicked, this, &SummaryWindow::btnChiudiClick);
    connect(FolderWatch::forDataFolder(), &FolderWatch::archiveChanged, this, &SummaryWindow::followArchive);
}

SummaryWindow::~SummaryWindow() = default;

SummaryPanel* SummaryWindow::panel() const {
    return ui->panRiepilogo;
}

void SummaryWindow::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void SummaryWindow::done(int result) {
    FormClose();
    ModalForm::done(result);
}

void SummaryWindow::paintEvent(QPaintEvent*) {
    SummaryLook::paintBackground(this);
}

// Lists every card that passes the window's test. An archive that cannot be opened or read ends the
// filling where it stands: the lines read so far stay listed, without a message.
void SummaryWindow::FormShow() {
    SummaryPanel* panel = ui->panRiepilogo;
    panel->resetSearch();
    const QDate today = AppEnv::today();
    m_readRecords = 0;
    ListTags tags; // the tags of the cards listed, as dots before their lines
    const bool complete = panel->list()->fill([&](SummaryList::Lines& lines) {
        Archivio::scan(AppEnv::dataFolder(), [&](const TScheda& card, int position) {
            if (m_design.selects(card, today)) {
                lines.appendBytes(SummaryLineBytes(card).bytes(), position);
                tags.note(card, position);
            }
            m_readRecords = position;
        });
    });
    tags.applyTo(panel->list());
    if (complete)
        panel->searchText()->setFocus(Qt::OtherFocusReason);
}

void SummaryWindow::followArchive(qint64 previousSize, qint64 newSize) {
    if (!isVisible())
        return;
    SummaryList* list = ui->panRiepilogo->list();
    SummaryList::View view = list->view();
    if (previousSize < 0) // another file: its positions are other cards
        view.position = view.top = 0;
    const QDate today = AppEnv::today();
    const QString folder = AppEnv::dataFolder();
    if (previousSize >= 0 && newSize > previousSize && newSize / TScheda::Size >= m_readRecords) {
        // Cards appended to the same file: only they are read.
        SummaryList::Lines added;
        ListTags tags;
        try {
            Archivio::scanFrom(folder, m_readRecords + 1, [&](const TScheda& card, int position) {
                if (m_design.selects(card, today)) {
                    added.appendBytes(SummaryLineBytes(card).bytes(), position);
                    tags.note(card, position);
                }
                m_readRecords = position;
            });
        } catch (const ArchiveError&) {
        }
        list->addLines(added);
        tags.applyTo(list, false);
    } else {
        m_readRecords = 0;
        ListTags tags;
        list->fill([&](SummaryList::Lines& lines) {
            Archivio::scan(folder, [&](const TScheda& card, int position) {
                if (m_design.selects(card, today)) {
                    lines.appendBytes(SummaryLineBytes(card).bytes(), position);
                    tags.note(card, position);
                }
                m_readRecords = position;
            });
        });
        tags.applyTo(list);
    }
    list->restoreView(view);
}

void SummaryWindow::FormClose() {
    ui->panRiepilogo->list()->clear();
}

// Loads the card of the selected line into the editor and closes. Whatever goes wrong (no line
// selected, an archive that cannot be read, a line no record gives any more) closes the window
// without loading and without a message.
void SummaryWindow::lstRecordsDblClick() {
    ChosenCard::showInEditor(*ui->panRiepilogo->list());
    close();
}

void SummaryWindow::btnChiudiClick() {
    close();
}
