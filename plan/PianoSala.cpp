// "Piano di sala": one day's bookings as a plan of the dining room.
#include "plan/PianoSala.h"
#include "waitlist/WaitlistOffer.h"
#include "ui_PianoSala.h"

#include "app/Avvio.h"
#include "waitlist/ListaAttesa.h"
#include "reminders/Promemoria.h"
#include "waitlist/SenzaPrenotazione.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Text.h"
#include "editor/Archivio_Scadenze.h"
#include "editor/CardSave.h"
#include "editor/SaveGuard.h"
#include "help/HelpTopics.h"
#include "plan/PlanCards.h"
#include "plan/PlanLate.h"
#include "plan/PlanLegend.h"
#include "plan/PlanPause.h"
#include "plan/PlanPrint.h"
#include "plan/PlanView.h"
#include "plan/PlanWaiting.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/FolderWatch.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "platform/ServiceClock.h"
#include "service/Availability.h"
#include "service/DayBook.h"
#include "service/DayFigures.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QShowEvent>
#include <QTime>
#include <QTimer>

namespace {
const QString kAnteprimaHint = QStringLiteral("Visualizza l'anteprima di stampa del piano di sala.");
const QString kStampaHint = QStringLiteral("Stampa il piano di sala del giorno.");
const QString kGuidaHint = QStringLiteral("Visualizza la pagina della guida sensibile al contesto.");
const QString kEsciHint = QStringLiteral("Esci da questo ambiente di lavoro.");
const QString kListaAttesaHint = QStringLiteral("Lista d'attesa: i clienti che aspettano un tavolo");
const QString kSenzaPrenotazioneHint = QStringLiteral("Clienti senza prenotazione: fai accomodare chi arriva adesso");
const QString kAttesaHint =
    QStringLiteral("Chi aspetta un tavolo in questo giorno: Invio o doppio clic apre la richiesta.");
const QString kLegendaHint = QStringLiteral("I colori dei blocchi: il pasto, che cosa è stato della prenotazione, "
                                            "i tavoli sovrapposti o troppo piccoli.");
const QString kPlanHint =
    QStringLiteral("Trascinate un blocco per spostare la prenotazione; doppio clic per aprire la scheda.");

} // namespace

TfrmPianoSala::TfrmPianoSala(QWidget* owner, QDate date)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmPianoSala>()), m_date(date),
      m_clock(new QTimer(this)) {
    ui->setupUi(this);
    fixFrame();
    Look::fillLightGrey(this);

    ui->panInfo->setFont(Look::font(QStringLiteral("Tahoma"), 12));
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));
    ui->lblGiorno->setFont(Look::font(QStringLiteral("Verdana"), 14, true));
    ui->grfPiano->setAccessibleName(QStringLiteral("Piano di sala"));
    ui->grfPiano->setAccessibleDescription(kPlanHint);
    Look::markFocus(ui->grfPiano); // a frame while the plan has the keyboard
    ui->lblAttesa->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lblAttesaVuota->setFont(Look::font(QStringLiteral("Tahoma"), 11));
    ui->lstAttesa->setFont(Look::font(QStringLiteral("Tahoma"), 11));
    ui->lblLegenda->setFont(Look::font(QStringLiteral("Tahoma"), 10));
    ui->lblLegenda->setAccessibleName(QStringLiteral("Legenda dei colori"));
    Look::markFocus(ui->lstAttesa);
    m_waiting = new PlanWaiting(ui->lstAttesa, ui->lblAttesa, ui->lblAttesaVuota, this);
    connect(m_waiting, &PlanWaiting::openRequested, this, &TfrmPianoSala::openWaiting);
    m_pause = new PlanPause(ui->lstAttesa, ui->panInfo, m_date, ui->panContainer);
    connect(m_pause, &PlanPause::changed, this, &TfrmPianoSala::refresh);

    // The reminders of the plan's day when it is still to come, else of tomorrow's.
    const QString remindedHint = m_date > AppEnv::today()
                                     ? QStringLiteral("Promemoria ai clienti delle prenotazioni di questo giorno")
                                     : QStringLiteral("Promemoria ai clienti delle prenotazioni di domani");
    const struct {
        ClickablePicture* command;
        const char* name;
        QString hint;
        void (TfrmPianoSala::*handler)();
    } commands[] = {
        {ui->cmdListaAttesa, "Lista d'attesa", kListaAttesaHint, &TfrmPianoSala::cmdListaAttesaClick},
        {ui->cmdSenzaPrenotazione, "Senza prenotazione", kSenzaPrenotazioneHint,
         &TfrmPianoSala::cmdSenzaPrenotazioneClick},
        {ui->cmdPromemoria, "Promemoria", remindedHint, &TfrmPianoSala::cmdPromemoriaClick},
        {ui->cmdAnteprima, "Anteprima", kAnteprimaHint, &TfrmPianoSala::cmdAnteprimaClick},
        {ui->cmdStampa, "Stampa", kStampaHint, &TfrmPianoSala::cmdStampaClick},
        {ui->cmdGuida, "Guida", kGuidaHint, &TfrmPianoSala::cmdGuidaClick},
        {ui->cmdEsci, "Esci", kEsciHint, &TfrmPianoSala::cmdEsciClick},
    };
    for (const auto& c : commands) {
        c.command->setAccessibleName(QString::fromUtf8(c.name));
        connect(c.command, &ClickablePicture::clicked, this, c.handler);
        connect(c.command, &ClickablePicture::hovered, this, [this, hint = c.hint] { ui->panInfo->setText(hint); });
    }
    // The side panel's commands say what they open in their tooltips too, as on the startup screen
    // (the keys are added to them).
    for (ClickablePicture* command : {ui->cmdListaAttesa, ui->cmdSenzaPrenotazione, ui->cmdPromemoria})
        for (const auto& c : commands)
            if (c.command == command) {
                command->setToolTip(c.hint);
                command->setAccessibleDescription(c.hint);
            }
    Keyboard::bind(ui->cmdAnteprima, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    Keyboard::bind(ui->cmdStampa, QKeySequence(Qt::CTRL | Qt::Key_P));
    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape)); // cancels a move first
    Keyboard::bind(ui->cmdPromemoria, QKeySequence(Qt::CTRL | Qt::Key_R));
    Keyboard::bind(ui->cmdListaAttesa, QKeySequence(Qt::CTRL | Qt::Key_T));
    Keyboard::tabOrder({ui->grfPiano, ui->lstAttesa, m_pause->command(), ui->cmdListaAttesa, ui->cmdSenzaPrenotazione, ui->cmdPromemoria,
                        ui->cmdAnteprima, ui->cmdStampa, ui->cmdGuida, ui->cmdEsci});
    connect(ui->imgLogo, &Picture::hovered, this, [this] { ui->panInfo->setText(kPlanHint); });
    clearStatusOver({this, ui->panContainer, ui->shpSfondo, ui->lblGiorno}, [this] { ui->panInfo->clear(); });
    clearStatusOver({ui->lblLegenda}, [this] { ui->panInfo->setText(kLegendaHint); });
    ui->lstAttesa->setMouseTracking(true);
    connect(ui->lstAttesa, &QListWidget::itemEntered, this, [this] { ui->panInfo->setText(kAttesaHint); });

    connect(ui->grfPiano, &PlanView::hoverText, ui->panInfo, &QLabel::setText);
    connect(ui->grfPiano, &PlanView::moveRequested, this, &TfrmPianoSala::saveMove);
    connect(ui->grfPiano, &PlanView::openRequested, this, &TfrmPianoSala::openCard);
    connect(ui->grfPiano, &PlanView::newRequested, this, &TfrmPianoSala::newCard);

    // Another copy of the program, here or on another computer, may write the archive or the store
    // while the plan is open: the program's watcher tells.
    FolderWatch* watch = FolderWatch::forDataFolder();
    connect(watch, &FolderWatch::archiveChanged, this, &TfrmPianoSala::followArchive);
    connect(watch, &FolderWatch::storeChanged, this, &TfrmPianoSala::followChanges);
    // On today's plan the line of the time moves on with the minutes.
    m_clock->setInterval(2000);
    connect(m_clock, &QTimer::timeout, this, &TfrmPianoSala::tick);
    ui->grfPiano->setFocus(Qt::OtherFocusReason);
}

TfrmPianoSala::~TfrmPianoSala() = default;

PlanView* TfrmPianoSala::plan() const {
    return ui->grfPiano;
}

void TfrmPianoSala::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmPianoSala::FormShow() {
    // The cards by date, built on a worker when the archive changed since they were made: until
    // they are ready the plan reads the day itself, then reads it again from them.
    if (dayBook) {
        dayBook->refresh(AppEnv::dataFolder());
        connect(dayBook, &DayBook::ready, this, &TfrmPianoSala::checkArchive, Qt::UniqueConnection);
    }
    FolderWatch::forDataFolder(); // watching the data folder as it is now
    refresh();
    m_clock->start();
    ui->grfPiano->setFocus(Qt::OtherFocusReason);
}

void TfrmPianoSala::setNow(QTime time) {
    ServiceClock::setTime(time);
}

int TfrmPianoSala::nowMinute() const {
    return ServiceClock::minute();
}

void TfrmPianoSala::refresh() {
    const QString folder = AppEnv::dataFolder();
    m_settings = PlanCards::settingsIn(folder);
    const QFileInfo archive(Archivio::pathIn(folder));
    m_seenSize = archive.exists() ? archive.size() : -1;
    m_seenModified = archive.exists() ? archive.lastModified() : QDateTime();
    m_cards.clear();
    m_trouble.clear();
    try {
        m_cards = PlanCards::of(folder, m_date);
    } catch (const ArchiveError&) {
        m_trouble = QStringLiteral(" — l'archivio non si legge per intero");
    }
    showCards();
}

void TfrmPianoSala::showCards() {
    // Without a store every booking shows as the card says.
    const QHash<int, CardOutcome> outcomes = PlanCards::outcomesOf(AppEnv::dataFolder(), m_cards);
    PlanDay::Layout layout = PlanDay::build(m_settings, m_date, m_cards, outcomes);
    m_shownMinute = nowMinute();
    PlanLate::mark(layout, m_settings, m_cards, outcomes, AppEnv::today(), m_shownMinute);
    ui->grfPiano->showDay(layout, m_settings, AppEnv::today(), m_shownMinute);
    ui->lblGiorno->setText(PlanCards::dayTitle(m_settings, m_date, layout, m_trouble));
    ui->lblLegenda->setText(PlanLegend::html(m_settings, layout));
    m_waiting->show(m_date);
    m_pause->show();
}

// Cards appended to the file the plan read last (another computer's bookings, mostly): only they are
// read. Anything else (a card rewritten, a restored copy, a file cut short) reads the day again.
void TfrmPianoSala::followArchive(qint64 previousSize, qint64 newSize) {
    if (!isVisible())
        return;
    if (previousSize < 0 || previousSize != m_seenSize || newSize <= previousSize || !m_trouble.isEmpty() ||
        ui->grfPiano->moving()) {
        followChanges();
        return;
    }
    const QString folder = AppEnv::dataFolder();
    std::vector<int> added;
    for (qint64 at = previousSize / TScheda::Size + 1; at <= newSize / TScheda::Size; ++at)
        added.push_back(int(at));
    try {
        for (DayCard& c : DayIndex::cardsOn(folder, added))
            if (DayOfCard(c.card) == m_date)
                m_cards.push_back(std::move(c));
    } catch (const ArchiveError&) {
        followChanges();
        return;
    }
    m_seenSize = newSize;
    const QFileInfo archive(Archivio::pathIn(folder));
    m_seenModified = archive.exists() ? archive.lastModified() : QDateTime();
    showCards();
}

void TfrmPianoSala::followChanges() {
    if (!isVisible())
        return; // shown again, the plan reads the day anew
    if (ui->grfPiano->moving()) {
        m_changedMeanwhile = true; // the move is not redrawn under the hand: read once it ends
        return;
    }
    m_changedMeanwhile = false;
    refresh();
}

// The cards by date are ready: read the day from them when the archive changed since it was read.
void TfrmPianoSala::checkArchive() {
    const QFileInfo archive(Archivio::pathIn(AppEnv::dataFolder()));
    const qint64 size = archive.exists() ? archive.size() : -1;
    const QDateTime modified = archive.exists() ? archive.lastModified() : QDateTime();
    if (size != m_seenSize || modified != m_seenModified)
        followChanges();
}

void TfrmPianoSala::tick() {
    if (ui->grfPiano->moving())
        return;
    if (m_changedMeanwhile)
        followChanges();
    else if (m_date == AppEnv::today() && nowMinute() != m_shownMinute)
        showCards(); // the line of the time moves on; nothing to read
}

// ---------------------------------------------------------------------------------------------------
// Acting on the plan

void TfrmPianoSala::saveMove(int blockIndex, int toRow, int toStart) {
    const PlanDay::Layout& layout = ui->grfPiano->layout();
    const PlanDay::Block block = layout.blocks[size_t(blockIndex)];
    const PlanDay::Booking booking = layout.bookings[size_t(block.booking)];
    std::vector<std::pair<Campo, QString>> typed;
    if (toRow != block.row)
        typed.push_back({Campo::Causale, PlanDay::movedTables(layout, block, toRow)});
    if (toStart != block.start) {
        typed.push_back({Campo::OreApp, QStringLiteral("%1").arg(toStart / 60 % 24, 2, 10, QLatin1Char('0'))});
        typed.push_back({Campo::MinutiApp, QStringLiteral("%1").arg(toStart % 60, 2, 10, QLatin1Char('0'))});
    }
    TScheda card;
    const int at = PlanCards::saveTyped(this, booking.position, booking.card, typed, &card);
    ui->grfPiano->cancelMove();
    refresh();
    if (at > 0) {
        const QString tables = Trimmed(card.get(Campo::Causale));
        ui->panInfo->setText(QStringLiteral("%1: %2, alle %3.")
                                 .arg(booking.name.isEmpty() ? QStringLiteral("Prenotazione") : booking.name,
                                      tables.isEmpty() ? QStringLiteral("nessun tavolo")
                                      : Availability::tablesNamed(m_settings, tables).size() > 1
                                          ? QStringLiteral("tavoli ") + tables
                                          : QStringLiteral("tavolo ") + tables,
                                      Trimmed(card.get(Campo::Ora))));
    }
}

void TfrmPianoSala::handOver() {
    if (!m_forEditor || !frmArchivio_Scadenze)
        return;
    // A request from the waiting list: the editor is shown and filled as from the waiting list window.
    if (m_forEditor->waiting) {
        WaitlistOffer::book(*m_forEditor->waiting, m_forEditor->waiting->from);
        m_forEditor.reset();
        return;
    }
    // The editor starts each showing on a blank card: shown first, then given the card.
    if (!frmArchivio_Scadenze->isVisible()) {
        frmArchivio_Scadenze->show();
        if (frmAvvio)
            frmAvvio->hide();
    }
    if (m_forEditor->position > 0)
        frmArchivio_Scadenze->MostraScheda(m_forEditor->card, m_forEditor->position);
    else
        frmArchivio_Scadenze->NuovaSchedaCon(m_forEditor->fields);
    m_forEditor.reset();
}

// The card of that block, as it is in the archive now: a twin elsewhere in the archive is another card.
void TfrmPianoSala::openCard(int bookingIndex) {
    if (!frmArchivio_Scadenze)
        return;
    const PlanDay::Booking booking = ui->grfPiano->layout().bookings[size_t(bookingIndex)];
    const std::optional<TScheda> now =
        PlanCards::filedNow(this, booking.position, booking.card, QStringLiteral("il piano è stato aggiornato"));
    if (!now) {
        refresh();
        return;
    }
    // A hidden editor holds nothing unsaved: leaving it asks first.
    if (frmArchivio_Scadenze->isVisible() && !frmArchivio_Scadenze->mayReplaceCard(this))
        return;
    m_forEditor = ForEditor{booking.position, *now, {}, {}};
    accept();
}

// A new card for that table at that time: date, time, meal and table written, the rest to type.
void TfrmPianoSala::newCard(int row, int minute) {
    if (!frmArchivio_Scadenze || (frmArchivio_Scadenze->isVisible() && !frmArchivio_Scadenze->mayReplaceCard(this)))
        return;
    const PlanDay::Layout& layout = ui->grfPiano->layout();
    const int at = minute % (24 * 60);
    QList<std::pair<Campo, QString>> fields = {
        {Campo::Data, m_date.toString(QStringLiteral("dd/MM/yyyy"))},
        {Campo::OreApp, QStringLiteral("%1").arg(at / 60, 2, 10, QLatin1Char('0'))},
        {Campo::MinutiApp, QStringLiteral("%1").arg(at % 60, 2, 10, QLatin1Char('0'))},
    };
    const int meal = Availability::mealAt(m_settings, at);
    if (meal >= 0)
        fields.append({Campo::Tipologia, m_settings.meals[size_t(meal)].name});
    if (!layout.rows[size_t(row)].unassigned)
        fields.append({Campo::Causale, layout.rows[size_t(row)].name});
    m_forEditor = ForEditor{0, TScheda(), fields, {}};
    accept();
}

// ---------------------------------------------------------------------------------------------------
// Commands

void TfrmPianoSala::cmdListaAttesaClick() {
    openWaiting(m_waiting->currentId());
}

void TfrmPianoSala::openWaiting(qint64 id) {
    TfrmListaAttesa window(this, m_date);
    if (id != 0)
        window.chooseOnShow(id);
    Modal::exec(&window);
    refresh();
    const auto entry = window.toBook();
    if (!entry || !frmArchivio_Scadenze)
        return;
    // The editor takes the request once the plan has closed, as it takes a card; unsaved changes on
    // its screen are asked about there, as when the request comes from the startup screen.
    m_forEditor = ForEditor{0, TScheda(), {}, *entry};
    accept();
}

// Walk-ins are seated now, whatever day the plan shows; today's plan shows them at once.
void TfrmPianoSala::cmdSenzaPrenotazioneClick() {
    TfrmSenzaPrenotazione window(this);
    Modal::exec(&window);
    if (!window.saved())
        return;
    refresh();
    ui->panInfo->setText(QStringLiteral("Clienti senza prenotazione fatti accomodare: scheda n. %1%2.")
                             .arg(window.saved())
                             .arg(m_date == AppEnv::today() ? QString() : QStringLiteral(", di oggi")));
}

void TfrmPianoSala::cmdPromemoriaClick() {
    TfrmPromemoria window(this, m_date > AppEnv::today() ? m_date : QDate());
    Modal::exec(&window);
    refresh(); // confirmed bookings
}

void TfrmPianoSala::cmdAnteprimaClick() {
    const auto report = PlanPrint::make(ui->grfPiano->layout(), m_settings);
    report->preview(this, Report::Prepared::PreviewAll);
}

void TfrmPianoSala::cmdStampaClick() {
    const auto report = PlanPrint::make(ui->grfPiano->layout(), m_settings);
    report->print(this);
}

void TfrmPianoSala::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::PianoSala);
}

void TfrmPianoSala::cmdEsciClick() {
    if (ui->grfPiano->cancelMove()) // Esc first takes back a move under way
        return;
    reject();
}

bool TfrmPianoSala::open(QWidget* owner, QDate date) {
    TfrmPianoSala window(owner, date.isValid() ? date : AppEnv::today());
    Modal::exec(&window);
    if (!window.openedCard())
        return false;
    window.handOver();
    return true;
}
