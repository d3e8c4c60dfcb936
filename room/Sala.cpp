// "Sala": the dining rooms as they are now, during the service.
#include "room/Sala.h"
#include "ui_Sala.h"

#include "app/Avvio.h"
#include "app/SenzaEsito.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Text.h"
#include "editor/Archivio_Scadenze.h"
#include "deposits/DepositMark.h"
#include "editor/RowQuestion.h"
#include "help/HelpTopics.h"
#include "help/OpenURL.h"
#include "messages/Reminder.h"
#include "messages/WhatsApp.h"
#include "plan/BookingPauses.h"
#include "plan/PlanCards.h"
#include "plan/PlanPause.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/FolderWatch.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "room/RoomPainter.h"
#include "room/SalaView.h"
#include "service/Availability.h"
#include "service/DayBook.h"
#include "service/RoomEdits.h"
#include "store/History.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "waitlist/SenzaPrenotazione.h"
#include "waitlist/WaitlistOffer.h"

#include <QFileInfo>
#include <QListWidget>
#include <QLocale>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

using TablesNow::State;

namespace {
const QString kViewHint = QStringLiteral("La sala com'è all'ora scelta: clic su un tavolo per le sue prenotazioni, "
                                         "doppio clic per aprirne la scheda, trascinatelo su un altro tavolo per "
                                         "spostarla.");
const QString kListHint =
    QStringLiteral("Le prenotazioni del giorno al tavolo scelto: Invio o doppio clic apre la scheda.");
const QString kSliderHint = QStringLiteral("L'ora a cui la sala è mostrata: le frecce la spostano di 5 minuti, "
                                           "Pag su e Pag giù di un quarto d'ora.");
// In minutes. It is the slider's arrow step and also sets where its range ends, in showCards.
constexpr int kSliderStep = 5;

// One time shared by all the windows of the program. A default QTime is invalid, and that means
// the real clock is used; setNow() with a valid time stops it there.
QTime& fixedNow() {
    static QTime now;
    return now;
}

// An open booking gives an empty word, and showTable then leaves out the dash as well.
QString statusWord(PlanDay::Status status) {
    switch (status) {
    case PlanDay::Status::Open:
        return {};
    case PlanDay::Status::Fulfilled:
        return QStringLiteral("ottemperata");
    case PlanDay::Status::Arrived:
        return QStringLiteral("arrivata");
    case PlanDay::Status::NoShow:
        return QStringLiteral("non presentata");
    case PlanDay::Status::Cancelled:
        return QStringLiteral("annullata");
    }
    return {};
}
} // namespace

// The order matters in places: the day is written into its field before dateChanged is connected,
// and m_pause is created before the tab order that names it. Nothing is read from the archive
// here; that is left to FormShow.
TfrmSala::TfrmSala(QWidget* owner, QDate date)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmSala>()), m_date(date),
      m_clock(new QTimer(this)) {
    ui->setupUi(this);
    fixFrame();
    Look::fillLightGrey(this);
    const QFont plain = Look::font(QStringLiteral("Tahoma"), 12);
    ui->panInfo->setFont(plain);
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));
    ui->lblGiorno->setFont(Look::font(QStringLiteral("Verdana"), 14, true));
    ui->lblOra->setFont(Look::font(QStringLiteral("Verdana"), 14, true));
    ui->lblTavolo->setFont(Look::font(QStringLiteral("Tahoma"), 13, true));
    ui->lstPrenotazioni->setFont(Look::font(QStringLiteral("Tahoma"), 12));
    ui->lblLegenda->setFont(Look::font(QStringLiteral("Tahoma"), 11));
    for (QPushButton* b : {ui->cmdGiornoPrima, ui->cmdGiornoDopo, ui->cmdAdesso}) {
        b->setFont(plain);
        Look::styleButton(b);
    }
    ui->txtGiorno->setFont(plain);
    ui->txtGiorno->setCalendarPopup(true);
    ui->txtGiorno->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->txtGiorno->setDate(m_date);
    ui->txtGiorno->setAccessibleName(QStringLiteral("Giorno"));
    ui->cmdGiornoPrima->setAccessibleName(QStringLiteral("Giorno prima"));
    ui->cmdGiornoDopo->setAccessibleName(QStringLiteral("Giorno dopo"));
    ui->cmdAdesso->setAccessibleName(QStringLiteral("Adesso"));
    ui->sldOra->setAccessibleName(QStringLiteral("Ora mostrata"));
    ui->sldOra->setAccessibleDescription(kSliderHint);
    ui->sldOra->setSingleStep(kSliderStep);
    ui->sldOra->setPageStep(15);
    ui->grfSala->setAccessibleName(QStringLiteral("Sala"));
    ui->grfSala->setAccessibleDescription(kViewHint);
    ui->lstPrenotazioni->setAccessibleName(QStringLiteral("Prenotazioni del tavolo"));
    ui->lstPrenotazioni->setAccessibleDescription(kListHint);
    ui->lblLegenda->setAccessibleName(QStringLiteral("Legenda dei colori"));
    Look::markFocus(ui->lstPrenotazioni);

    // One row for each picture command: its accessible name, the hint that serves as tooltip,
    // description and status line, and the method run by a click. A new command in the form needs
    // its row here, and its place in the tab order below.
    const struct {
        ClickablePicture* command;
        const char* name;
        QString hint;
        void (TfrmSala::*handler)();
    } commands[] = {
        {ui->cmdArrivata, "Arrivata", QStringLiteral("Segna che i clienti della prenotazione scelta sono arrivati."),
         &TfrmSala::cmdArrivataClick},
        {ui->cmdNonPresentata, "Non presentata",
         QStringLiteral("Segna che i clienti della prenotazione scelta non si sono presentati: il tavolo si libera."),
         &TfrmSala::cmdNonPresentataClick},
        {ui->cmdChiama, "Chiama", QStringLiteral("Chiama il cliente della prenotazione scelta."),
         &TfrmSala::cmdChiamaClick},
        {ui->cmdWhatsApp, "WhatsApp",
         QStringLiteral("Apre la chat WhatsApp del cliente con il messaggio \"Vi stiamo aspettando…\" pronto."),
         &TfrmSala::cmdWhatsAppClick},
        {ui->cmdSenzaPrenotazione, "Senza prenotazione",
         QStringLiteral("Fa accomodare al tavolo libero scelto clienti arrivati senza prenotazione."),
         &TfrmSala::cmdSenzaPrenotazioneClick},
        {ui->cmdGuida, "Guida", QStringLiteral("Visualizza la pagina della guida sensibile al contesto."),
         &TfrmSala::cmdGuidaClick},
        {ui->cmdEsci, "Esci", QStringLiteral("Esci da questo ambiente di lavoro."), &TfrmSala::cmdEsciClick},
    };
    for (const auto& c : commands) {
        c.command->setAccessibleName(QString::fromUtf8(c.name));
        c.command->setToolTip(c.hint);
        c.command->setAccessibleDescription(c.hint);
        connect(c.command, &ClickablePicture::clicked, this, c.handler);
        // The hint is copied into the lambda because the table of commands is a local that is gone
        // when the constructor returns.
        connect(c.command, &ClickablePicture::hovered, this, [this, hint = c.hint] { ui->panInfo->setText(hint); });
    }
    // Pausa prenotazioni under the legend, with the day's pauses in red above it.
    m_pause = new ClickablePicture(ui->panContainer);
    m_pause->setObjectName(QStringLiteral("cmdPausa"));
    m_pause->setGeometry(ui->cmdSenzaPrenotazione->geometry().translated(0, 164));
    m_pauseLine = new QLabel(ui->panContainer);
    m_pauseLine->setObjectName(QStringLiteral("lblPausa"));
    m_pauseLine->setGeometry(ui->cmdSenzaPrenotazione->geometry().translated(0, 118).adjusted(0, 0, 0, 2));
    m_pauseLine->setWordWrap(true);
    m_pauseLine->setFont(Look::font(QStringLiteral("Tahoma"), 11, true));
    m_pauseLine->setStyleSheet(QStringLiteral("color: #b00020;"));
    // The pauses are read again when ask() reports true; otherwise the line and the button stay as
    // they are.
    connect(m_pause, &ClickablePicture::clicked, this, [this] {
        if (BookingPauses::ask(this, m_date, m_paused))
            showPause();
    });
    connect(m_pause, &ClickablePicture::hovered, this, [this] { ui->panInfo->setText(m_pause->toolTip()); });
    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape));
    Keyboard::bind(ui->cmdArrivata, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    Keyboard::bind(ui->cmdNonPresentata, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    Keyboard::bind(ui->cmdChiama, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    Keyboard::bind(ui->cmdWhatsApp, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    Keyboard::tabOrder({ui->grfSala, ui->lstPrenotazioni, ui->cmdArrivata, ui->cmdNonPresentata, ui->cmdChiama,
                        ui->cmdWhatsApp, ui->cmdSenzaPrenotazione, m_pause, ui->sldOra, ui->cmdAdesso, ui->cmdGiornoPrima,
                        ui->txtGiorno, ui->cmdGiornoDopo, ui->cmdGuida, ui->cmdEsci});
    clearStatusOver({this, ui->panContainer, ui->shpSfondo, ui->lblGiorno, ui->shpTavolo},
                    [this] { ui->panInfo->clear(); });
    connect(ui->imgLogo, &Picture::hovered, this, [this] { ui->panInfo->setText(kViewHint); });
    ui->lstPrenotazioni->setMouseTracking(true);
    connect(ui->lstPrenotazioni, &QListWidget::itemEntered, this, [this] { ui->panInfo->setText(kListHint); });
    ui->sldOra->setToolTip(kSliderHint);
    connect(ui->sldOra, &QSlider::sliderPressed, this, [this] { ui->panInfo->setText(kSliderHint); });

    connect(ui->grfSala, &SalaView::hoverText, ui->panInfo, &QLabel::setText);
    connect(ui->grfSala, &SalaView::currentChanged, this, &TfrmSala::showTable);
    // A table activated in the drawing opens the booking that chooseBooking settles on, whatever
    // row was selected in the list before. A table with an empty list opens nothing.
    connect(ui->grfSala, &SalaView::activated, this, [this] {
        chooseBooking();
        if (const auto* item = ui->lstPrenotazioni->currentItem())
            openCard(item->data(Qt::UserRole).toInt());
    });
    connect(ui->grfSala, &SalaView::moveRequested, this, &TfrmSala::moveBooking);
    connect(ui->lstPrenotazioni, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openCard(item->data(Qt::UserRole).toInt()); });
    // The two outcomes are offered for a booking that holds its table and is not yet marked as
    // arrived. A call needs a telephone that is not blank, while WhatsApp needs one that
    // WhatsAppNumber can turn into a number. A telephone may therefore enable the call and still
    // be turned down with a message in cmdChiamaClick.
    connect(ui->lstPrenotazioni, &QListWidget::currentRowChanged, this, [this] {
        const PlanDay::Booking* b = chosen();
        const bool open = b && PlanDay::holdsTable(b->status);
        ui->cmdArrivata->setEnabled(open && b->status != PlanDay::Status::Arrived);
        ui->cmdNonPresentata->setEnabled(open && b->status != PlanDay::Status::Arrived);
        ui->cmdChiama->setEnabled(b && !Trimmed(b->card.get(Campo::Tel)).isEmpty());
        ui->cmdWhatsApp->setEnabled(b && WhatsAppNumber(Trimmed(b->card.get(Campo::Tel))).has_value());
    });
    // A value that differs from m_minute was set on the slider by the user: the window stops
    // following the clock until cmdAdesso is pressed. showAt and showCards block this signal for
    // their own changes.
    connect(ui->sldOra, &QSlider::valueChanged, this, [this](int minute) {
        if (minute == m_minute)
            return;
        m_minute = minute;
        m_live = false;
        showAt();
    });
    connect(ui->cmdAdesso, &QPushButton::clicked, this, &TfrmSala::cmdAdessoClick);
    connect(ui->cmdGiornoPrima, &QPushButton::clicked, this, [this] { setDate(m_date.addDays(-1)); });
    connect(ui->cmdGiornoDopo, &QPushButton::clicked, this, [this] { setDate(m_date.addDays(1)); });
    // The comparison keeps the field and setDate from calling each other in a circle.
    connect(ui->txtGiorno, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (d != m_date)
            setDate(d);
    });
    const QList<std::pair<QWidget*, QString>> hints = {
        {ui->cmdAdesso, QStringLiteral("Torna all'ora attuale, che poi segue l'orologio.")},
        {ui->cmdGiornoPrima, QStringLiteral("Mostra il giorno prima.")},
        {ui->cmdGiornoDopo, QStringLiteral("Mostra il giorno dopo.")},
        {ui->txtGiorno, QStringLiteral("Il giorno mostrato.")},
    };
    for (const auto& [w, hint] : hints) {
        w->setToolTip(hint);
        w->setAccessibleDescription(hint);
    }

    // Another copy of the program, here or on another computer, may write the archive or the store.
    FolderWatch* watch = FolderWatch::forDataFolder();
    // A hidden window skips the work, since FormShow reads everything again when it is next shown.
    // Giving this as the context ends the connection when the window is destroyed, which is needed
    // because the watch is not owned by it.
    connect(watch, &FolderWatch::archiveChanged, this, [this] {
        if (isVisible())
            refresh();
    });
    connect(watch, &FolderWatch::storeChanged, this, [this] {
        if (isVisible())
            refresh();
    });
    // Every two seconds, so a new minute shows soon after it begins. Most ticks change nothing,
    // because tick() compares the minutes first.
    m_clock->setInterval(2000);
    connect(m_clock, &QTimer::timeout, this, &TfrmSala::tick);
    m_minute = nowMinute();
}

TfrmSala::~TfrmSala() = default;

SalaView* TfrmSala::view() const {
    return ui->grfSala;
}

void TfrmSala::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not start the window afresh.
    if (!event->spontaneous())
        FormShow();
}

void TfrmSala::FormShow() {
    if (dayBook) {
        dayBook->refresh(AppEnv::dataFolder());
        // UniqueConnection keeps a second showing from connecting again, which would make one
        // ready signal refresh the window twice.
        connect(dayBook, &DayBook::ready, this, &TfrmSala::refresh, Qt::UniqueConnection);
    }
    FolderWatch::forDataFolder();
    // The minute is brought up to date before refresh(), which ends in showAt() and draws with it.
    if (m_live)
        m_minute = nowMinute();
    refresh();
    m_clock->start();
    ui->grfSala->setFocus(Qt::OtherFocusReason);
}

void TfrmSala::setNow(QTime time) {
    fixedNow() = time;
}

// Minutes since midnight, seconds dropped: 20:30:45 is 1230.
int TfrmSala::nowMinute() const {
    const QTime now = fixedNow().isValid() ? fixedNow() : QTime::currentTime();
    return now.hour() * 60 + now.minute();
}

void TfrmSala::setDate(QDate date) {
    // An invalid day or the one already shown is ignored, so nothing is read again for it.
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    {
        // The day also changes through the buttons and cmdAdesso, so the field is brought into
        // line here. Its signal is blocked, as this method is what the signal would call.
        const QSignalBlocker quiet(ui->txtGiorno);
        ui->txtGiorno->setDate(date);
    }
    // A window that follows the clock keeps the present time on the new day too; a minute chosen
    // by hand stays as it was.
    if (m_live)
        m_minute = nowMinute();
    refresh();
}

// Choosing a minute ends the following of the clock, as moving the slider does. Just the state of
// the tables is worked out again; the cards are not read.
void TfrmSala::setMinute(int minute) {
    m_live = false;
    m_minute = minute;
    showAt();
}

void TfrmSala::cmdAdessoClick() {
    // Set before setDate, which takes the present minute on seeing it. On another day setDate does
    // all the rest, hence the return; on today it would do nothing, so the minute is set here.
    m_live = true;
    if (m_date != AppEnv::today()) {
        setDate(AppEnv::today());
        return;
    }
    m_minute = nowMinute();
    showAt();
}

void TfrmSala::tick() {
    // Following the clock makes sense on today's date alone: another day stays at its minute even
    // while m_live is set.
    if (m_live && m_date == AppEnv::today() && nowMinute() != m_minute) {
        m_minute = nowMinute();
        showAt();
    }
}

// The full way round: settings, cards and outcomes are read from the data folder, then showCards
// builds the day and showAt the tables at the minute shown. Changes to the archive or the store
// must come through here; a change of minute needs showAt alone.
void TfrmSala::refresh() {
    const QString folder = AppEnv::dataFolder();
    m_settings = PlanCards::settingsIn(folder);
    m_cards.clear();
    m_trouble.clear();
    try {
        m_cards = PlanCards::of(folder, m_date);
    } catch (const ArchiveError&) {
        // The assignment did not take place, so m_cards is still empty from the clear above. The
        // window goes on with an empty day, and the title carries this note to say why.
        m_trouble = QStringLiteral(" — l'archivio non si legge per intero");
    }
    m_outcomes = PlanCards::outcomesOf(folder, m_cards);
    showCards();
}

void TfrmSala::showCards() {
    m_layout = PlanDay::build(m_settings, m_date, m_cards, m_outcomes);
    DepositMark::markLate(m_layout); // a deposit past its deadline, told on the booking's line
    showPause();
    // The rooms as drawn; what no drawing places is laid out in rows, so every table in use shows.
    const RoomEdits::Reconciled drawn = RoomEdits::reconcile(m_settings.drawings, m_settings.tables);
    m_rooms.clear();
    for (size_t r = 0; r < drawn.drawings.rooms.size(); ++r) {
        // Tables known to the settings but placed in no drawing are given to laidOut together with
        // the room's index, so that they appear although nobody drew them.
        RoomDrawing::Room room =
            SalaView::laidOut(drawn.drawings.rooms[r], RoomEdits::notPlaced(drawn.drawings, m_settings.tables, int(r)),
                              m_settings.tables);
        // Placed tables no longer in use are left out with the others.
        std::erase_if(room.tables, [&](const RoomDrawing::PlacedTable& t) {
            // A table stays when its name is in the settings and is in use there. A name not found
            // falls through to true and is erased as well.
            for (const Settings::Table& c : m_settings.tables.tables)
                if (c.name == t.name)
                    return !c.inUse;
            return true;
        });
        // A room left with neither tables nor shapes is skipped, so an index in m_rooms need not
        // be the room's index in the drawings.
        if (!room.tables.empty() || !room.shapes.empty())
            m_rooms.push_back(std::move(room));
    }
    ui->lblGiorno->setText(PlanCards::dayTitle(m_settings, m_date, m_layout, m_trouble));
    const int late = m_settings.drawings.lateMinutes;
    const auto swatch = [](const QColor& c) {
        return QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>").arg(c.name());
    };
    // The order of the arg calls follows the numbers, since each call fills the lowest ones still
    // open: the first takes %1 and %2, the next %3, then %4 and %5, and the last %6. The colours
    // come from RoomPainter, so the legend matches the names used for the tables' fills.
    ui->lblLegenda->setText(
        QStringLiteral("%1 libero<br>%2 prenotato: arriva entro %3 minuti<br>%4 occupato: arrivati, fino alla fine "
                       "della permanenza<br>%5 in ritardo: %6 minuti dopo l'orario senza Arrivata")
            .arg(swatch(RoomPainter::freeColour()), swatch(RoomPainter::soonColour()))
            .arg(TablesNow::kSoonMinutes)
            .arg(swatch(RoomPainter::seatedColour()), swatch(RoomPainter::lateColour()))
            .arg(late));
    {
        // A new range can make the slider clamp its value and announce it, which the handler would
        // take for the user's hand and stop following the clock. The range reaches at least 1435,
        // that is 23:55, and further when the day's layout ends later.
        const QSignalBlocker quiet(ui->sldOra);
        ui->sldOra->setRange(0, std::max(24 * 60 - kSliderStep, m_layout.last));
    }
    showAt();
}

void TfrmSala::showAt() {
    // The state of the tables is worked out for m_minute from the cards already in memory. This
    // makes it cheap enough to run at each step of the slider.
    m_now = TablesNow::at(m_settings, m_date, m_cards, m_outcomes, m_minute, m_settings.drawings.lateMinutes);
    {
        // The slider may hold less than m_minute: at 23:58 the minute is 1438, and a range ending
        // at 1435 clamps it. With the signal blocked m_minute keeps its 1438 and the window goes
        // on following the clock.
        const QSignalBlocker quiet(ui->sldOra);
        ui->sldOra->setValue(m_minute);
    }
    const bool isNow = m_date == AppEnv::today() && m_minute == nowMinute();
    ui->lblOra->setText(
        QStringLiteral("Ore %1%2").arg(PlanDay::clock(m_minute), isNow ? QStringLiteral(" (adesso)") : QString()));
    ui->sldOra->setAccessibleName(QStringLiteral("Ora mostrata: %1").arg(PlanDay::clock(m_minute)));
    ui->grfSala->show(m_rooms, m_now);
    showTable();
}

// The bookings of the day at the chosen table, by time, the one that gives it its colour chosen.
void TfrmSala::showTable() {
    const int n = ui->grfSala->current();
    const int keep =
        ui->lstPrenotazioni->currentItem() ? ui->lstPrenotazioni->currentItem()->data(Qt::UserRole).toInt() : -1;
    const int keepPosition =
        keep >= 0 && keep < int(m_layout.bookings.size()) ? m_layout.bookings[size_t(keep)].position : 0;
    const QSignalBlocker quiet(ui->lstPrenotazioni);
    ui->lstPrenotazioni->clear();
    m_listed.clear();
    if (n < 0) {
        ui->lblTavolo->setText(QStringLiteral("Scegliete un tavolo per vederne le prenotazioni."));
        ui->cmdSenzaPrenotazione->setEnabled(false);
        emit ui->lstPrenotazioni->currentRowChanged(-1);
        return;
    }
    const QString table = ui->grfSala->tableName(n);
    ui->lblTavolo->setText(ui->grfSala->accessibleTextOf(n));
    const int row = m_layout.rowOf(table);
    // The test on row comes before its use as an index, as rowOf can give a negative one. The row
    // of bookings without a table is passed over, and a booking with more than one block on this
    // row is listed once. m_listed holds indices into m_layout.bookings, so it is good until the
    // next showCards.
    for (const PlanDay::Block& block : m_layout.blocks)
        if (block.row == row && row >= 0 && !m_layout.rows[size_t(row)].unassigned &&
            std::find(m_listed.begin(), m_listed.end(), block.booking) == m_listed.end())
            m_listed.push_back(block.booking);
    // Stable, so that bookings with the same arrival keep the order of the layout's blocks and do
    // not swap places between one refresh and the next.
    std::stable_sort(m_listed.begin(), m_listed.end(), [this](int a, int b) {
        return m_layout.bookings[size_t(a)].arrival < m_layout.bookings[size_t(b)].arrival;
    });
    for (int b : m_listed) {
        const PlanDay::Booking& booking = m_layout.bookings[size_t(b)];
        const QString word = statusWord(booking.status);
        // Built with the list as parent, the item adds itself to it and is deleted by it. With a
        // timeText of 20:30, no name, one person and an arrived status the row reads "20:30
        // (senza nome) · 1 persona — arrivata".
        auto* item = new QListWidgetItem(
            QStringLiteral("%1  %2 · %3%4")
                .arg(booking.timeText, booking.name.isEmpty() ? QStringLiteral("(senza nome)") : booking.name,
                     booking.persons == 1 ? QStringLiteral("1 persona")
                                          : QStringLiteral("%1 persone").arg(booking.persons),
                     word.isEmpty() ? QString() : QStringLiteral(" — ") + word),
            ui->lstPrenotazioni);
        // The booking's index travels with the row: chosen() and openCard() find the booking
        // through it, not through the row's number.
        item->setData(Qt::UserRole, b);
        if (!booking.depositLate.isEmpty()) {
            item->setText(item->text() + QStringLiteral(" — €!"));
            item->setToolTip(booking.depositLate);
        }
        if (!PlanDay::holdsTable(booking.status))
            item->setForeground(QColor(0x80, 0x80, 0x80));
        if (booking.position == keepPosition)
            ui->lstPrenotazioni->setCurrentItem(item);
    }
    const TablesNow::Table* t = ui->grfSala->spot(n).now;
    // Walk-ins sit down now, so the table must be free at the minute shown and the day shown must
    // be today.
    ui->cmdSenzaPrenotazione->setEnabled(t && t->state == State::Free && m_date == AppEnv::today());
    if (!ui->lstPrenotazioni->currentItem())
        chooseBooking();
    emit ui->lstPrenotazioni->currentRowChanged(ui->lstPrenotazioni->currentRow());
}

// The booking that gives the table its colour, else the next one still to come, else the first.
void TfrmSala::chooseBooking() {
    const int n = ui->grfSala->current();
    if (n < 0 || m_listed.empty())
        return;
    const TablesNow::Table* t = ui->grfSala->spot(n).now;
    // The two lists of bookings, in m_now and in m_layout, are indexed apart, so the card's
    // position in the archive is what links them. Zero stands for no booking giving the colour.
    const int position = t && t->booking >= 0 ? m_now.bookings[size_t(t->booking)].position : 0;
    int pick = 0;
    for (size_t i = 0; i < m_listed.size(); ++i) {
        const PlanDay::Booking& b = m_layout.bookings[size_t(m_listed[i])];
        // With no booking colouring the table at 20:30, which is minute 1230, and arrivals at 1170
        // and 1260, the one at 1260 is picked. A booking that no longer holds its table is passed
        // over. When none fits, pick stays 0, the first of the day.
        if (position ? b.position == position : b.arrival >= m_minute && PlanDay::holdsTable(b.status)) {
            pick = int(i);
            break;
        }
    }
    ui->lstPrenotazioni->setCurrentRow(pick);
}

// Points into m_layout, which showCards rebuilds: a caller that refreshes must copy the booking
// first, as markOutcome does. Null when no row is selected or the index is out of range.
const PlanDay::Booking* TfrmSala::chosen() const {
    const QListWidgetItem* item = ui->lstPrenotazioni->currentItem();
    if (!item)
        return nullptr;
    const int b = item->data(Qt::UserRole).toInt();
    return b >= 0 && b < int(m_layout.bookings.size()) ? &m_layout.bookings[size_t(b)] : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Acting on the bookings

// The card as the archive holds it now goes into the editor once the window has closed.
void TfrmSala::openCard(int bookingIndex) {
    if (!frmArchivio_Scadenze || bookingIndex < 0 || bookingIndex >= int(m_layout.bookings.size()))
        return;
    const PlanDay::Booking booking = m_layout.bookings[size_t(bookingIndex)];
    const std::optional<TScheda> now =
        PlanCards::filedNow(this, booking.position, booking.card, QStringLiteral("la sala è stata aggiornata"));
    // Without a card to open, the window stays and shows the day as it is now.
    if (!now) {
        refresh();
        return;
    }
    // An editor already on screen may hold work on another card, so it is asked first; a refusal
    // leaves this window open with nothing changed.
    if (frmArchivio_Scadenze->isVisible() && !frmArchivio_Scadenze->mayReplaceCard(this))
        return;
    // The card is set aside and the window closes. open() passes it to the editor through
    // handOver() once the modal loop has ended.
    m_forEditor = ForEditor{booking.position, *now};
    accept();
}

void TfrmSala::handOver() {
    if (!m_forEditor || !frmArchivio_Scadenze)
        return;
    // The editor is shown before the start window is hidden, so the program has a window on screen
    // throughout. The card goes in last, and the reset makes a second call do nothing.
    if (!frmArchivio_Scadenze->isVisible()) {
        frmArchivio_Scadenze->show();
        if (frmAvvio)
            frmAvvio->hide();
    }
    frmArchivio_Scadenze->MostraScheda(m_forEditor->card, m_forEditor->position);
    m_forEditor.reset();
}

// The booking that gives the table its colour at the minute shown goes to the other table, its other
// tables (joined) staying where they are.
void TfrmSala::moveBooking(const QString& fromTable, const QString& toTable) {
    const TablesNow::Table* from = m_now.table(fromTable);
    const int fromRow = m_layout.rowOf(fromTable), toRow = m_layout.rowOf(toTable);
    // A move needs a booking on the first table at the minute shown and a row in the day's layout
    // for both tables. Otherwise the status line says so and nothing is saved.
    if (!from || from->booking < 0 || fromRow < 0 || toRow < 0) {
        ui->panInfo->setText(
            QStringLiteral("Al tavolo %1 non c'è una prenotazione da spostare a quest'ora.").arg(fromTable));
        return;
    }
    // m_now tells which booking it is, while the block to move is in m_layout; the position joins
    // the two.
    const int position = m_now.bookings[size_t(from->booking)].position;
    const PlanDay::Block* block = nullptr;
    for (const PlanDay::Block& b : m_layout.blocks)
        if (b.row == fromRow && m_layout.bookings[size_t(b.booking)].position == position)
            block = &b;
    if (!block)
        return;
    // Copied because refresh() below rebuilds m_layout, and the booking's name is still wanted for
    // the status line.
    const PlanDay::Booking booking = m_layout.bookings[size_t(block->booking)];
    // The new list of tables as it will stand on the card: the block's table is exchanged for that
    // of toRow, and it is saved in the Causale field.
    const QString tables = PlanDay::movedTables(m_layout, *block, toRow);
    TScheda card;
    const int at = PlanCards::saveTyped(this, booking.position, booking.card, {{Campo::Causale, tables}}, &card);
    // Done whether or not the save went through, so that the drawing shows what the archive holds.
    // Selection and message follow it, since both concern the new state, and they are for a
    // position above zero, the sign of a saved card.
    refresh();
    if (at > 0) {
        ui->grfSala->setCurrent(ui->grfSala->spotOf(toTable));
        ui->panInfo->setText(QStringLiteral("%1: %2, alle %3.")
                                 .arg(booking.name.isEmpty() ? QStringLiteral("Prenotazione") : booking.name,
                                      Availability::tablesNamed(m_settings, tables).size() > 1
                                          ? QStringLiteral("tavoli ") + tables
                                          : QStringLiteral("tavolo ") + tables,
                                      Trimmed(card.get(Campo::Ora))));
    }
}

void TfrmSala::cmdArrivataClick() {
    markOutcome(Outcome::Arrivata);
}

void TfrmSala::cmdNonPresentataClick() {
    markOutcome(Outcome::NonPresentata);
}

// As after the service: the card is saved ticked only while it is as shown, then its outcome goes
// into the store (asked about when another computer set one meanwhile).
void TfrmSala::markOutcome(Outcome outcome) {
    const PlanDay::Booking* shown = chosen();
    if (!shown || !PlanDay::holdsTable(shown->status))
        return;
    // Copied, as the refresh() calls below replace the layout that shown points into, and the name
    // is used after them.
    const PlanDay::Booking booking = *shown;
    const QString folder = AppEnv::dataFolder();
    // The store is opened before the archive is touched: if it cannot be written, the card is not
    // ticked either.
    Store store(folder, Store::Need::Write);
    if (!store.canWrite()) {
        Dialogs::warning(this, QStringLiteral("L'esito non è stato registrato.\n\n") + store.problem());
        return;
    }
    // The outcome as this window last read it. The store's present one is compared with it to
    // notice a choice made meanwhile elsewhere.
    CardOutcome loaded = m_outcomes.value(booking.position);
    const QString who = RowQuestion::bookingOf(booking.card);
    try {
        const CardOutcome theirs = Outcomes::get(store.db(), booking.position, booking.card);
        if (!Outcomes::sameChoice(theirs, loaded)) {
            switch (RowQuestion::askOutcome(this, theirs, outcome, QString(), who)) {
            case SaveGuard::StaleChoice::Overwrite:
                // The user has seen the other outcome and wants to replace it, so it becomes the
                // one setOutcome starts from. Reload and Cancel both stop here, with nothing
                // written, and show the present state.
                loaded = theirs;
                break;
            case SaveGuard::StaleChoice::Reload:
            case SaveGuard::StaleChoice::Cancel:
                refresh();
                return;
            }
        }
    } catch (const StoreError& e) {
        Dialogs::warning(this, QStringLiteral("L'esito non è stato registrato.\n\n") + e.message());
        return;
    }
    const TScheda ticked = AfterService::savedTicked(booking.card);
    try {
        // The archive is rewritten on condition that the card at this position is still as shown.
        // In any other case the user is told and the method stops before history or outcome are
        // written, so neither can end up with a different card.
        const Archivio::Rewrite r = Archivio::rewriteIfUnchanged(folder, booking.position, booking.card, ticked);
        if (r.outcome != Archivio::Rewrite::Outcome::Written) {
            Dialogs::information(this, QStringLiteral("La prenotazione è stata modificata nel frattempo: la sala è "
                                                      "stata aggiornata."));
            refresh();
            return;
        }
    } catch (const ArchiveError&) {
        Dialogs::error(this, Dialogs::archiveErrorText());
        return;
    }
    // The day book is told of the new card straight after the archive is written. The pointer can
    // be null, as in FormShow.
    if (dayBook)
        dayBook->cardSaved(booking.position, ticked);
    // The same clock as nowMinute, including a time fixed with setNow, cut to the minute. The date
    // is today's even when another day is shown, because it records when the outcome was given.
    const QTime clock = fixedNow().isValid() ? fixedNow() : QTime::currentTime();
    const QDateTime when(AppEnv::today(), QTime(clock.hour(), clock.minute()));
    try {
        History::recordSave(store.db(), booking.position, booking.card, ticked, when);
        // setOutcome gets a copy of its own, so ticked is still the card as written to the archive
        // when the waiting list is consulted below.
        TScheda filed = ticked;
        RowQuestion::setOutcome(this, folder, store.db(), booking.position, filed, loaded, outcome, QString(), when,
                                who);
    } catch (const StoreError&) {
    } catch (const ArchiveError&) {
        // the card is ticked in the archive; its outcome is left unset, as when the store fails
    }
    if (!countsInCovers(outcome))
        WaitlistOffer::afterOutcome(this, ticked, outcome); // a table freed tonight may suit someone waiting
    // After the waiting list, so that whatever was changed there is shown too. The status line is
    // written after the refresh.
    refresh();
    ui->panInfo->setText(QStringLiteral("%1: %2 alle %3.")
                             .arg(booking.name.isEmpty() ? QStringLiteral("Prenotazione") : booking.name,
                                  outcomeLabel(outcome).toLower(), when.toString(QStringLiteral("HH:mm"))));
}

// Depends on its arguments alone and needs no window. The braces name the values that valuesOf
// supplies from the card and from the restaurant's trimmed name and telephone.
QString TfrmSala::lateMessage(const Settings::All& settings, const TScheda& card) {
    static const QString text = QStringLiteral(
        "Vi stiamo aspettando per la prenotazione delle {ora}[ da {ristorante}]: ci fate sapere se arrivate? "
        "[Per avvisarci: {telefono}.]");
    return Reminder::fill(
        text, Reminder::valuesOf(card, settings.restaurant.name.trimmed(), settings.restaurant.telephone.trimmed()));
}

void TfrmSala::cmdChiamaClick() {
    const PlanDay::Booking* b = chosen();
    if (!b)
        return;
    const QString telephone = Trimmed(b->card.get(Campo::Tel));
    const auto number = WhatsAppNumber(telephone);
    // The button is enabled for any telephone that is not blank, so one that gives no number
    // arrives here and is shown to the user as it was written.
    if (!number) {
        Dialogs::information(this, QStringLiteral("La prenotazione di %1 non ha un numero di telefono da chiamare: "
                                                  "\"%2\".")
                                       .arg(b->name, telephone));
        return;
    }
    // The plus is added here, so WhatsAppNumber must give the number without it, country code
    // included. The status line shows the telephone as it stands on the card.
    TMisc::Open(QStringLiteral("tel:+") + *number);
    ui->panInfo->setText(QStringLiteral("Chiamata a %1: %2.").arg(b->name, telephone));
}

void TfrmSala::cmdWhatsAppClick() {
    const PlanDay::Booking* b = chosen();
    if (!b)
        return;
    // Read again from the card although the button is enabled just for a usable number: the
    // dereference below relies on this check.
    const auto number = WhatsAppNumber(Trimmed(b->card.get(Campo::Tel)));
    if (!number) {
        Dialogs::information(this, QStringLiteral("Il telefono della prenotazione di %1 non è un numero a cui "
                                                  "scrivere per WhatsApp.")
                                       .arg(b->name));
        return;
    }
    // The chat is opened with the text ready. Sending it is left to the user, and no outcome is
    // recorded for the booking.
    TMisc::Open(WhatsAppAddress(*number, lateMessage(m_settings, b->card)));
    ui->panInfo->setText(QStringLiteral("Messaggio WhatsApp per %1 pronto da inviare.").arg(b->name));
}

// Walk-ins at the free table chosen: the walk-in window with the table written in.
void TfrmSala::cmdSenzaPrenotazioneClick() {
    const int n = ui->grfSala->current();
    if (n < 0)
        return;
    const QString table = ui->grfSala->tableName(n);
    TfrmSenzaPrenotazione window(this);
    window.fillTable(table);
    Modal::exec(&window);
    // saved() is the number of the new card, and zero means that the window was closed without
    // saving one. It is read while the window still exists, here and in the message below.
    if (!window.saved())
        return;
    // Reads the day again so that the new card is taken into account for the table. The message
    // follows, once the table's list has been rebuilt.
    refresh();
    ui->panInfo->setText(QStringLiteral("Clienti senza prenotazione fatti accomodare al tavolo %1: scheda n. %2.")
                             .arg(table)
                             .arg(window.saved()));
}

void TfrmSala::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::Sala);
}

void TfrmSala::cmdEsciClick() {
    reject();
}

bool TfrmSala::open(QWidget* owner, QDate date) {
    // An invalid day stands for today.
    TfrmSala window(owner, date.isValid() ? date : AppEnv::today());
    Modal::exec(&window);
    // True tells the caller that a card has gone to the editor; closing with Esci gives false. The
    // window is still alive here, as handOver needs the card it set aside, but its modal loop is
    // over and the editor can take the screen.
    if (!window.openedCard())
        return false;
    window.handOver();
    return true;
}

// The day's pauses in taking bookings: the red line says which, the command sets or resumes one.
void TfrmSala::showPause() {
    // The result is kept in m_paused, which the pause command hands to BookingPauses::ask.
    // showCards calls this on each refresh, so a change of day or of the store brings the line and
    // the button up to date.
    m_paused = showDayPauses(m_date, m_pause, m_pauseLine);
}
