// The startup screen: the imminent list, the alert, the calendar and the commands.
#include "app/Avvio.h"
#include "app/StripNotice.h"
#include "deposits/CaparreDaSeguire.h"
#include "app/LateNotice.h"
#include "ui_Avvio.h"

#include "app/AutoBackup.h"
#include "app/AvvioLeftOut.h"
#include "app/AvvioScan.h"
#include "backups/Copie.h"
#include "privacy/Dati.h"
#include "settings/Impostazioni.h"
#include "waitlist/ListaAttesa.h"
#include "reminders/Promemoria.h"
#include "requests/MailboxTimer.h"
#include "requests/Richieste.h"
#include "room/Sala.h"
#include "app/SenzaEsito.h"
#include "waitlist/SenzaPrenotazione.h"
#include "waitlist/WaitlistOffer.h"
#include "app/Windows.h"
#include "calls/CallsCommand.h"
#include "calls/CallsNotice.h"
#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "archive/RawField.h"
#include "archive/Rules.h"
#include "archive/SharedFolder.h"
#include "editor/Archivio_Scadenze.h"
#include "export/DaySheet.h"
#include "export/KitchenSheet.h"
#include "export/ExpGiornaliere.h"
#include "export/ExpImminenti.h"
#include "export/ExpMensili.h"
#include "help/HelpTopics.h"
#include "help/Info.h"
#include "help/LinkText.h"
#include "help/Maker.h"
#include "help/OpenURL.h"
#include "help/Splash.h"
#include "plan/PianoSala.h"
#include "platform/AlertPlayer.h"
#include "platform/AppEnv.h"
#include "platform/CalendarLook.h"
#include "platform/FolderWatch.h"
#include "platform/Form.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "platform/SummaryPrint.h"
#include "service/DayBook.h"
#include "service/DayFigures.h"
#include "stats/Statistiche.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/Requests.h"
#include "store/WaitingList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <optional>

#include <utility>

namespace {
const QString SoundFile = QStringLiteral("Avviso.mp3");
const QString PrintTitle = QStringLiteral("Riepilogo prenotazioni imminenti");
} // namespace

TfrmAvvio::TfrmAvvio(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfrmAvvio>()), MediaPlayer(new AlertPlayer(this)),
      m_backups(new AutoBackup(this)), m_noon(new QTimer(this)) {
    // The store's cancelled and no-show cards are read on a worker while the windows are built.
    AvvioLeftOut::readAhead(AppEnv::dataFolder());
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground); // the gradient of the design
    Form::setupMainFrame(this);
    MediaPlayer->setObjectName(QStringLiteral("MediaPlayer"));
    styleCalendar();
    Look::markFocus(ui->lstRecords);

    connect(ui->btnCaricaLista, &QPushButton::clicked, this, &TfrmAvvio::btnCaricaListaClick);
    connect(ui->appApriArchivio, &ClickablePicture::clicked, this, &TfrmAvvio::appApriArchivioClick);
    connect(ui->btnArchivio, &ClickablePicture::clicked, this, &TfrmAvvio::appApriArchivioClick);
    connect(ui->btnGiorno, &ClickablePicture::clicked, this, &TfrmAvvio::btnGiornoClick);
    connect(ui->btnFoglioSala, &ClickablePicture::clicked, this, &TfrmAvvio::btnFoglioSalaClick);
    connect(ui->btnPianoSala, &ClickablePicture::clicked, this, &TfrmAvvio::btnPianoSalaClick);
    connect(ui->btnMese, &ClickablePicture::clicked, this, &TfrmAvvio::btnMeseClick);
    connect(ui->btnExcel, &ClickablePicture::clicked, this, &TfrmAvvio::btnExcelClick);
    connect(ui->btnStampa, &ClickablePicture::clicked, this, &TfrmAvvio::btnStampaClick);
    connect(ui->imgGuida, &ClickablePicture::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(ui->imgInfo, &ClickablePicture::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(ui->imgCopyright, &ClickablePicture::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(ui->imgQuilmarSoftware, &ClickablePicture::clicked, this, &TfrmAvvio::imgQuilmarSoftwareClick);
    ui->imgQuilmarSoftware->setAccessibleName(QStringLiteral("Visita il sito ") + Maker::webSiteShown());
    connect(ui->imgEsci, &ClickablePicture::clicked, this, &TfrmAvvio::imgEsciClick);
    connect(ui->imgCopie, &ClickablePicture::clicked, this, &TfrmAvvio::imgCopieClick);
    connect(ui->imgDati, &ClickablePicture::clicked, this, &TfrmAvvio::imgDatiClick);
    connect(ui->imgImpostazioni, &ClickablePicture::clicked, this, &TfrmAvvio::imgImpostazioniClick);
    connect(ui->imgPromemoria, &ClickablePicture::clicked, this, &TfrmAvvio::imgPromemoriaClick);
    connect(ui->lblPromemoriaDomani, &LinkText::clicked, this, &TfrmAvvio::lblPromemoriaDomaniClick);
    m_noon->setSingleShot(true);
    // Precise: a timer this long would otherwise be rounded to whole seconds, and noon is noon.
    m_noon->setTimerType(Qt::PreciseTimer);
    connect(m_noon, &QTimer::timeout, this, &TfrmAvvio::refreshReminderNote);
    // Two lines, so that the note stays clear of the site's address in the strip.
    ui->lblPromemoriaDomani->setFont(Look::font(QStringLiteral("Tahoma"), 10, true));
    connect(ui->imgStatistiche, &ClickablePicture::clicked, this, &TfrmAvvio::imgStatisticheClick);
    connect(ui->btnListaAttesa, &ClickablePicture::clicked, this, &TfrmAvvio::btnListaAttesaClick);
    connect(ui->btnSenzaPrenotazione, &ClickablePicture::clicked, this, &TfrmAvvio::btnSenzaPrenotazioneClick);
    // The waitress's picture reaches over the two commands beside it: above it, every click on them is theirs.
    ui->btnListaAttesa->raise();
    ui->btnSenzaPrenotazione->raise();
    connect(ui->btnRichieste, &ClickablePicture::clicked, this, &TfrmAvvio::btnRichiesteClick);
    ui->btnRichieste->raise();
    m_callsCommand = CallsCommand::placeUnder(ui->btnRichieste);
    // The kitchen's sheet of the chosen day, under Sala.
    auto* kitchen = new ClickablePicture(ui->btnRichieste->parentWidget());
    kitchen->setObjectName(QStringLiteral("btnFoglioCucina"));
    kitchen->setGeometry(274, 230, 150, 18);
    kitchen->setPicture(QStringLiteral(":/art/serate/btnFoglioCucina.svg"));
    kitchen->setAccessibleName(QStringLiteral("Foglio cucina del giorno scelto"));
    kitchen->setToolTip(QStringLiteral("Stampa o visualizza il foglio cucina del giorno scelto nel calendario: i "
                                       "coperti, le scelte dei menu delle serate, le allergie"));
    kitchen->raise();
    connect(kitchen, &ClickablePicture::clicked, this, [this] { KitchenSheet::show(this, selectedDate()); });
    // Sala, under the tray: the rooms as they are now.
    m_sala = new ClickablePicture(ui->btnRichieste->parentWidget());
    m_sala->setObjectName(QStringLiteral("btnSala"));
    m_sala->setPicture(QStringLiteral(":/art/sala/btnSala.svg"));
    m_sala->setGeometry(274, 206, 150, 18);
    m_sala->setAccessibleName(QStringLiteral("Sala"));
    m_sala->setToolTip(QStringLiteral("Sala: i tavoli come sono adesso, liberi, prenotati, occupati o in ritardo"));
    connect(m_sala, &ClickablePicture::clicked, this, [this] { TfrmSala::open(this, selectedDate()); });
    m_sala->raise();
    connect(m_backups, &AutoBackup::finished, this, &TfrmAvvio::showBackupState);
    // One size smaller than the strip's other texts, so the notice fits between the site's address and
    // the icons.
    ui->lblAvvisoCopie->setFont(Look::font(QStringLiteral("Tahoma"), 10));
    // After the service: the bookings still without an outcome, in the same place of the strip.
    m_afterService = new WrappingCommand(ui->lblAvvisoCopie->parentWidget());
    m_afterService->setObjectName(QStringLiteral("btnSenzaEsito"));
    m_afterService->setFont(Look::font(QStringLiteral("Tahoma"), 10, true));
    m_afterService->setTextColor(QColor(0xb0, 0x00, 0x20));
    m_afterService->setToolTip(QStringLiteral("Segna com'è andata: arrivata o non presentata."));
    m_afterService->setAccessibleDescription(m_afterService->toolTip());
    m_afterService->hide();
    connect(m_afterService, &QPushButton::clicked, this, &TfrmAvvio::afterServiceClick);
    // The requests still to read, in the same place: clicked, it opens their window.
    m_requests = new WrappingCommand(ui->lblAvvisoCopie->parentWidget());
    m_requests->setObjectName(QStringLiteral("btnRichiesteDaLeggere"));
    m_requests->setFont(Look::font(QStringLiteral("Tahoma"), 10, true));
    m_requests->setTextColor(QColor(0x1e, 0x6b, 0x3c));
    m_requests->hide();
    connect(m_requests, &QPushButton::clicked, this, &TfrmAvvio::btnRichiesteClick);
    m_mailbox = new MailboxTimer(this);
    connect(m_mailbox, &MailboxTimer::checked, this, &TfrmAvvio::showRequestsNotice);
    // The deposits whose deadline has passed, in the same place: clicked, their list.
    m_deposits = new DepositsNotice(ui->lblAvvisoCopie->parentWidget());
    connect(m_deposits, &DepositsNotice::changed, this, &TfrmAvvio::placeNotices);
    m_calls = new CallsNotice(ui->lblAvvisoCopie->parentWidget());
    connect(m_calls, &CallsNotice::changed, this, &TfrmAvvio::placeNotices);
    m_late = new LateNotice(ui->lblAvvisoCopie->parentWidget());
    connect(m_late, &LateNotice::changed, this, &TfrmAvvio::placeNotices);
    ui->lblAvvisoCartella->setFont(ui->lblAvvisoCopie->font());
    ui->lblAvvisoCopie->setWordWrap(true);
    ui->lblAvvisoCartella->setWordWrap(true);
    FolderWatch* watch = FolderWatch::forDataFolder();
    connect(watch, &FolderWatch::archiveChanged, this, &TfrmAvvio::followArchive);
    connect(watch, &FolderWatch::storeChanged, this, [this] {
        // Read now on a worker, so that the next filling of the list finds it ready.
        AvvioLeftOut::readAhead(AppEnv::dataFolder());
        if (isVisible()) {
            loadSettings();
            showRequestsNotice();
        }
    });
    setUpKeyboard();
    FormCreate();
}

TfrmAvvio::~TfrmAvvio() = default;

QDate TfrmAvvio::selectedDate() const {
    return ui->calAppuntamenti->selectedDate();
}

void TfrmAvvio::FormCreate() {
    Formats::applyProgramFormats();
    ui->calAppuntamenti->setSelectedDate(AppEnv::today());
}

void TfrmAvvio::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        Form::centreOnScreen(this);
        FormShow();
    }
}

void TfrmAvvio::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    QApplication::quit();
}

void TfrmAvvio::FormShow() {
    FolderWatch::forDataFolder(); // watching the data folder as it is now
    loadSettings();
    btnCaricaListaClick();
    loadWaiting();
    showRequestsNotice();
    m_mailbox->start();
    if (!std::exchange(m_folderChecked, true))
        showFolderNotice(SharedFolder::notice(SharedFolder::check(AppEnv::dataFolder())));
    giveAlert();
    m_backups->startOfDay(); // on its own thread: the screen does not wait for it
}

void TfrmAvvio::FormClose() {
    m_mailbox->stop();
    if (MediaPlayer->hasSound())
        MediaPlayer->stop();
}

// The imminent list, in order of arrival. An archive error ends the filling quietly: what was
// read stays listed, and the list is not widened. The archive is opened before the list is
// emptied, so an archive that cannot be opened leaves the lines of the last showing. The same
// pass gathers the calendar's busy days and counts the imminent cards for the alert.
void TfrmAvvio::btnCaricaListaClick() {
    const QString folder = AppEnv::dataFolder();
    const QDate today = AppEnv::today();
    m_imminentCount = -1;
    try {
        Archivio::openOnly(folder);
    } catch (const ArchiveError&) {
        return;
    }
    // Cancelled and no-show bookings count nowhere: neither among the reminders nor in the figures.
    // The same pass finds the bookings of the last days still without an outcome, and tomorrow's
    // cards for the reminders' note.
    std::optional<Store> store;
    if (QFileInfo::exists(Store::pathIn(folder)))
        store.emplace(folder, Store::Need::Read, 250);
    const bool storeUsable = !store || store->canRead() || store->state() == Store::State::Absent;
    m_leftOut = AvvioScan::noneLeftOut();
    try {
        // Kept from the last showing, or read ahead, while the store is as it was.
        if (store && store->canRead())
            m_leftOut = AvvioLeftOut::current(folder, store->db());
    } catch (const StoreError&) {
    }
    // At launch the pass is made ahead while the windows are built (main); it serves when the
    // archive is still the one it read.
    std::optional<AvvioScan::Ahead> ahead = AvvioScan::take(folder, today, m_leftOut);
    AvvioScan::Pass pass = ahead ? std::move(ahead->pass) : AvvioScan::Pass(today);
    m_readRecords = 0;
    const bool complete = ui->lstRecords->fill([&](SummaryList::Lines& lines) {
        if (ahead) {
            lines = std::move(ahead->lines);
            return;
        }
        Archivio::scan(folder,
                       [&](const TScheda& card, int position) { pass.consider(card, position, *m_leftOut, lines); });
    });
    m_readRecords = pass.readRecords;
    if (complete)
        m_imminentCount = pass.imminent;
    ui->calAppuntamenti->setFigures(std::move(pass.figures));
    m_withoutOutcome.clear();
    m_withoutOutcomeOn = pass.afterService.today();
    try {
        if (storeUsable)
            m_withoutOutcome = pass.afterService.withoutOutcome(store && store->canRead() ? &store->db() : nullptr);
    } catch (const StoreError&) {
    }
    m_deposits->update(pass.coming.cards());
    showAfterServiceNotice();
    showReminderNote(pass.tomorrow);
    m_late->setCards(std::move(pass.today));
}

// The bottom strip's notice of bookings still without an outcome; the backups' notice, when there is
// one, keeps the place (a copy that failed matters more).
void TfrmAvvio::showAfterServiceNotice() {
    const QString text = AfterService::notice(m_withoutOutcome, AppEnv::today());
    m_afterService->setText(text);
    placeNotices();
}

void TfrmAvvio::afterServiceClick() {
    TfrmSenzaEsito window(this, m_withoutOutcome, m_withoutOutcomeOn);
    Modal::exec(&window);
    if (window.marked() > 0)
        btnCaricaListaClick();
}

// The count comes from the list's own reading of the archive, the one just made: one pass serves
// both. A reading that ended on an archive error leaves the pictures as they were and plays nothing.
void TfrmAvvio::followArchive(qint64 previousSize, qint64 newSize) {
    if (!isVisible())
        return; // shown again, the screen reads the archive anew
    SummaryList::View view = ui->lstRecords->view();
    if (previousSize < 0) // another file: its positions are other cards
        view.position = view.top = 0;
    // Cards appended to the same file: only they are read. Anything else (a card rewritten, a
    // restored copy, a file cut short) is read again whole.
    if (previousSize >= 0 && newSize > previousSize && newSize / TScheda::Size >= m_readRecords)
        readNewCards();
    else
        btnCaricaListaClick();
    ui->lstRecords->restoreView(view);
    showImminentState(ui->lstRecords->count() > 0);
}

void TfrmAvvio::readNewCards() {
    const QDate today = AppEnv::today();
    SummaryList::Lines lines;
    DayFigures figures = ui->calAppuntamenti->figures();
    try {
        Archivio::scanFrom(AppEnv::dataFolder(), m_readRecords + 1, [&](const TScheda& card, int position) {
            if (Rules::imminent(card, today))
                lines.appendBytes(SummaryLineBytes(card).bytes(), position);
            figures.add(card);
            m_late->consider(card, position);
            m_readRecords = position;
        });
    } catch (const ArchiveError&) {
        // What was read is shown; the next change reads on from there.
    }
    ui->lstRecords->addLines(lines);
    ui->calAppuntamenti->setFigures(std::move(figures));
    m_late->update();
}

// The archive is read once more for the count, as the list may have stopped early. An archive
// error leaves the pictures as they were and plays nothing.
void TfrmAvvio::giveAlert() {
    if (m_imminentCount < 0)
        return;
    showImminentState(m_imminentCount > 0);
    if (m_imminentCount > 0)
        MediaPlayer->playOnce(AppEnv::programFile(SoundFile));
}

void TfrmAvvio::showImminentState(bool any) {
    ui->imgAssenti->setVisible(!any);
    ui->imgPresenti->setVisible(any);
    ui->imgPrenotazioniNO->setVisible(!any);
    ui->imgPrenotazioniSI->setVisible(any);
}

void TfrmAvvio::appApriArchivioClick() {
    frmArchivio_Scadenze->show();
    hide();
}

void TfrmAvvio::btnGiornoClick() {
    TfrmExpGiornaliere window(this);
    Modal::exec(&window);
}

void TfrmAvvio::btnFoglioSalaClick() {
    DaySheet::show(this, selectedDate());
}

void TfrmAvvio::btnPianoSalaClick() {
    TfrmPianoSala::open(this, selectedDate());
}

void TfrmAvvio::btnMeseClick() {
    TfrmExpMensili window(this);
    Modal::exec(&window);
}

void TfrmAvvio::btnExcelClick() {
    TfrmExpImminenti window(this);
    Modal::exec(&window);
}

void TfrmAvvio::btnStampaClick() {
    SummaryPrint::print(this, PrintTitle, ui->lstRecords->lines());
}

void TfrmAvvio::imgGuidaClick() {
    ShowHelp(this, HelpTopic::Avvio);
}

void TfrmAvvio::imgInfoClick() {
    TfrmInfo window(this);
    Modal::exec(&window);
}

// An address, not a path: handed over as it is, without quotes.
void TfrmAvvio::imgQuilmarSoftwareClick() {
    TMisc::Open(Maker::webSite());
}

void TfrmAvvio::imgCopyrightClick() {
    TfrmSplash window(this);
    Modal::exec(&window);
}

void TfrmAvvio::imgEsciClick() {
    QApplication::quit();
}

void TfrmAvvio::imgCopieClick() {
    m_backupNotice = false;
    placeNotices();
    TfrmCopie window(this, m_backups);
    Modal::exec(&window);
    // A restore may have changed the archive: the list and its pictures follow it, without the sound.
    btnCaricaListaClick();
    showImminentState(ui->lstRecords->count() > 0);
}

void TfrmAvvio::imgDatiClick() {
    TfrmDati window(this);
    Modal::exec(&window);
    // Erased names leave the list of the day as well.
    btnCaricaListaClick();
    showImminentState(ui->lstRecords->count() > 0);
}

void TfrmAvvio::imgImpostazioniClick() {
    TfrmImpostazioni window(this);
    Modal::exec(&window);
    loadSettings();
    m_mailbox->start(); // the mailbox as now set
    ui->calAppuntamenti->refreshDays();
}

void TfrmAvvio::imgPromemoriaClick() {
    TfrmPromemoria window(this);
    Modal::exec(&window);
    refreshReminderNote();
}

void TfrmAvvio::lblPromemoriaDomaniClick() {
    imgPromemoriaClick();
}

void TfrmAvvio::refreshReminderNote() {
    const QString folder = AppEnv::dataFolder();
    const QByteArray tomorrow = AppEnv::today().addDays(1).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    try {
        showReminderNote(DayBook::cardsDated(dayBook, folder, tomorrow));
    } catch (const ArchiveError&) {
        showReminderNote({});
    }
}

// Before noon the reminders of tomorrow are not due yet: the note waits for noon. A notice about the
// backups keeps its place in the strip; the bell keeps its mark and the count in its hover text.
void TfrmAvvio::showReminderNote(const std::vector<DayCard>& tomorrow) {
    const QTime noon(12, 0);
    const QDateTime now = TfrmPromemoria::now();
    int count = 0;
    if (now.time() < noon)
        m_noon->start(std::max(1000, now.time().msecsTo(noon)));
    else
        count = TfrmPromemoria::toSendOn(AppEnv::dataFolder(), AppEnv::today().addDays(1), tomorrow);
    const QString note = QStringLiteral("Promemoria di domani: %1 da inviare").arg(count);
    ui->lblPromemoriaDomani->setText(note);
    ui->lblPromemoriaDomani->setAccessibleName(note);
    ui->lblPromemoriaDomani->setToolTip(QStringLiteral("Apre la finestra Promemoria sulle prenotazioni di domani"));
    m_remindersToSend = count;
    placeNotices();
    ui->imgPromemoria->setPicture(count > 0 ? QStringLiteral(":/art/promemoria/imgPromemoriaAvviso.svg")
                                            : QStringLiteral(":/art/promemoria/imgPromemoria.svg"));
    const QString hint = QStringLiteral("Promemoria ai clienti delle prenotazioni di domani") +
                         (count > 0 ? QStringLiteral(": %1 da inviare").arg(count) : QString()) +
                         QStringLiteral(" (%1)").arg(Keyboard::keysText(QKeySequence(Qt::CTRL | Qt::Key_R)));
    ui->imgPromemoria->setToolTip(hint);
    ui->imgPromemoria->setAccessibleDescription(hint);
}

void TfrmAvvio::imgStatisticheClick() {
    TfrmStatistiche window(this);
    Modal::exec(&window);
}

void TfrmAvvio::btnListaAttesaClick() {
    TfrmListaAttesa window(this, selectedDate());
    Modal::exec(&window);
    loadWaiting();
    if (const auto entry = window.toBook())
        WaitlistOffer::book(*entry, entry->from);
}

void TfrmAvvio::btnSenzaPrenotazioneClick() {
    TfrmSenzaPrenotazione window(this);
    Modal::exec(&window);
    if (window.saved()) { // the day's figures count them
        btnCaricaListaClick();
        showImminentState(ui->lstRecords->count() > 0);
    }
}

void TfrmAvvio::btnRichiesteClick() {
    TfrmRichieste window(this);
    Modal::exec(&window);
    showRequestsNotice();
    if (const auto entry = window.toAccept())
        TfrmRichieste::book(*entry);
}

void TfrmAvvio::showRequestsNotice() {
    int toRead = 0;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Read, 250);
        if (store.canRead())
            toRead = Requests::toReadCount(store.db());
    } catch (const StoreError&) {
    }
    m_requests->setText(TfrmRichieste::notice(toRead));
    // How the mailbox's last look went (offline, refused …), in both hover texts.
    const QString look = m_mailbox->status();
    const QString hint = QStringLiteral("Apre le richieste di prenotazione.") +
                         (look.isEmpty() ? QString() : QLatin1Char(' ') + look);
    m_requests->setToolTip(hint);
    m_requests->setAccessibleDescription(hint);
    ui->btnRichieste->setToolTip(QStringLiteral("Richieste di prenotazione arrivate per mail, messaggio o dal sito") +
                                 (look.isEmpty() ? QString() : QStringLiteral(". ") + look));
    placeNotices();
}

// A store that cannot be read shows no waiting entries; the settings' icon tells why.
void TfrmAvvio::loadWaiting() {
    QHash<QDate, int> waiting;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Read, 250);
        if (store.canRead())
            waiting = WaitingList::openCountsFrom(store.db(), AppEnv::today());
    } catch (const StoreError&) {
    }
    ui->calAppuntamenti->setWaiting(std::move(waiting));
}

// Nothing is said here: the settings window tells what is wrong when it opens.
void TfrmAvvio::loadSettings() {
    // A settings file held by another copy of the program delays the screen by a moment at most.
    const SettingsStore::Loaded loaded = SettingsStore::loadFrom(AppEnv::dataFolder(), 250);
    m_settings = loaded.settings;
    const bool problem = !loaded.problem.isEmpty() && !loaded.canSave;
    ui->imgImpostazioni->setPicture(problem ? QStringLiteral(":/art/impostazioni/imgImpostazioniAvviso.svg")
                                            : QStringLiteral(":/art/impostazioni/imgImpostazioni.svg"));
    // The hover text as Keyboard::bind writes it, with the keys at the end.
    const QString hint = QStringLiteral("Impostazioni del ristorante: sale e tavoli, pasti e orari, chiusure") +
                         (problem ? QStringLiteral(". ") + loaded.problem : QString()) +
                         QStringLiteral(" (%1)").arg(Keyboard::keysText(QKeySequence(Qt::CTRL | Qt::Key_Comma)));
    ui->imgImpostazioni->setToolTip(hint);
    ui->imgImpostazioni->setAccessibleDescription(hint);
}

// A failed copy is told once a day in the bottom strip; the icon keeps its mark and the reason in
// its hover text until a copy succeeds.
void TfrmAvvio::showBackupState() {
    const QString failure = m_backups->lastFailure();
    ui->imgCopie->setPicture(failure.isEmpty() ? QStringLiteral(":/art/copie/imgCopie.svg")
                                               : QStringLiteral(":/art/copie/imgCopieAvviso.svg"));
    const QString hint = failure.isEmpty()
                             ? QStringLiteral("Copie di sicurezza")
                             : QStringLiteral("Copie di sicurezza: l'ultima copia non è riuscita. ") + failure;
    ui->imgCopie->setToolTip(hint);
    ui->imgCopie->setAccessibleDescription(failure);
    if (!failure.isEmpty()) {
        if (m_backups->takeNotice())
            showBackupNotice(QStringLiteral("Copia di sicurezza non riuscita"), failure);
    } else if (m_backups->takeClockNotice()) {
        // A clock set back (a flat battery) dates the new copies before the old ones: said once.
        showBackupNotice(QStringLiteral("Data del computer da verificare"),
                         QStringLiteral("La data del computer sembra indietro: l'ultima copia di sicurezza è del "
                                        "%1. Controllare la data e l'ora del computer.")
                             .arg(m_backups->copyAhead().toString(QStringLiteral("dd/MM/yyyy"))));
    } else {
        m_backupNotice = false;
    }
    placeNotices();
}

void TfrmAvvio::showBackupNotice(const QString& text, const QString& detail) {
    ui->lblAvvisoCopie->setText(text);
    ui->lblAvvisoCopie->setToolTip(detail);
    ui->lblAvvisoCopie->setAccessibleDescription(detail);
    m_backupNotice = true;
    placeNotices();
}

void TfrmAvvio::showFolderNotice(const QString& text) {
    ui->lblAvvisoCartella->setToolTip(text);
    ui->lblAvvisoCartella->setAccessibleDescription(text);
    placeNotices();
}

// The strip's one place holds one notice at a time, so none is drawn over another or cut: a failed
// copy first, then the parties late now (for minutes, while the service needs it), the bookings still
// without an outcome (only this notice opens their window), the shared folder's warning (Informazioni
// says it too), tomorrow's reminders (the bell keeps their mark and count) and the requests still to
// read. Each has both lines of the place.
void TfrmAvvio::placeNotices() {
    QWidget* const notices[] = {ui->lblAvvisoCopie, m_late,     m_afterService, ui->lblAvvisoCartella,
                                ui->lblPromemoriaDomani, m_deposits, m_requests, m_calls};
    const bool wanted[] = {m_backupNotice,
                           m_late->wanted(),
                           !m_afterService->text().isEmpty(),
                           !ui->lblAvvisoCartella->toolTip().isEmpty(),
                           m_remindersToSend > 0,
                           m_deposits->wanted(),
                           !m_requests->text().isEmpty(),
                           m_calls->wanted()};
    bool placed = false;
    for (std::size_t i = 0; i < std::size(notices); ++i) {
        notices[i]->setGeometry(StripNotice::kPlace);
        notices[i]->setVisible(wanted[i] && !placed);
        placed = placed || wanted[i];
    }
}

// Shortcuts for the main commands, tooltips for the small icons, and Tab from the calendar through
// the commands.
void TfrmAvvio::setUpKeyboard() {
    ui->imgInfo->setToolTip(QStringLiteral("Informazioni sul programma"));
    ui->imgGuida->setToolTip(QStringLiteral("Guida in linea"));
    ui->imgCopyright->setToolTip(QStringLiteral("Crediti"));
    ui->imgEsci->setToolTip(QStringLiteral("Esci dal programma"));
    Keyboard::bind(ui->btnGiorno, QKeySequence(Qt::CTRL | Qt::Key_G));
    Keyboard::bind(ui->btnMese, QKeySequence(Qt::CTRL | Qt::Key_M));
    Keyboard::bind(ui->btnPianoSala, QKeySequence(Qt::CTRL | Qt::Key_L));
    Keyboard::bind(ui->btnArchivio, QKeySequence(Qt::CTRL | Qt::Key_A));
    Keyboard::bind(ui->imgGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->imgImpostazioni, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    Keyboard::bind(ui->imgPromemoria, QKeySequence(Qt::CTRL | Qt::Key_R));
    Keyboard::bind(ui->btnListaAttesa, QKeySequence(Qt::CTRL | Qt::Key_T));
    Keyboard::bind(m_sala, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)); // Ctrl+M is the month's
    // As the screen reads: the left column, the day's panel, the top bar and the bottom strip from
    // left to right; Piano di sala, under the calendar, closes the round back to it.
    Keyboard::tabOrder({ui->calAppuntamenti,
                        ui->btnFoglioSala,
                        ui->btnGiorno,
                        ui->btnMese,
                        ui->appApriArchivio,
                        ui->btnArchivio,
                        ui->btnListaAttesa,
                        ui->btnSenzaPrenotazione,
                        ui->btnRichieste,
                        m_callsCommand,
                        m_sala,
                        findChild<ClickablePicture*>(QStringLiteral("btnFoglioCucina")),
                        ui->btnStampa,
                        ui->btnExcel,
                        ui->lstRecords,
                        ui->imgInfo,
                        ui->imgImpostazioni,
                        ui->imgPromemoria,
                        ui->imgStatistiche,
                        ui->imgGuida,
                        ui->imgCopyright,
                        ui->imgQuilmarSoftware,
                        m_late,
                        ui->lblPromemoriaDomani,
                        m_deposits,
                        m_requests,
                        ui->imgDati,
                        ui->imgCopie,
                        ui->imgEsci,
                        ui->btnPianoSala});
}

// A month calendar small enough for its place, in the program's one calendar look.
void TfrmAvvio::styleCalendar() {
    CalendarLook::apply(ui->calAppuntamenti, Look::font(QStringLiteral("Tahoma"), 11));
}
