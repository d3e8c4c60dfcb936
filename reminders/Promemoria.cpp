// The reminders window: the day's round of messages to the guests.
#include "reminders/Promemoria.h"
#include "archive/Text.h"
#include "editor/GuestLanguage.h"
#include "editor/RowQuestion.h"
#include "ui_Promemoria.h"
#include "deposits/CaparreDaSeguire.h"

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/RawField.h"
#include "help/HelpTopics.h"
#include "help/OpenURL.h"
#include "messages/Mailto.h"
#include "messages/Reminder.h"
#include "messages/WhatsApp.h"
#include "platform/AppEnv.h"
#include "platform/CalendarLook.h"
#include "platform/Dialogs.h"
#include "platform/FolderWatch.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "service/DayBook.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShowEvent>

#include <cstdlib>

namespace {
using ReminderDay::Row;
using ReminderDay::State;

// One value for the whole program, not for each window. While it is invalid the real clock is
// used, so passing an invalid QDateTime to setNow returns to it.
QDateTime g_fixedNow;

// The order is shared: the widths in the constructor and the texts in fill are listed in this same
// sequence, and must change with it.
enum Column { Name, Time, Persons, Tables, Telephone, Email, StateColumn, ColumnCount };

const QColor kLate(0xFF, 0xF1, 0xBF);
const QColor kNoContact(0x6B, 0x6B, 0x6B);

// Bytes rather than a QString, so that follow can compare them directly with the raw date field of
// a card.
QByteArray dateBytes(QDate date) {
    return date.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
}

QString lateNote() {
    return QStringLiteral("prenotata meno di 24 ore prima del giorno");
}
} // namespace

QDateTime TfrmPromemoria::now() {
    return g_fixedNow.isValid() ? g_fixedNow : QDateTime::currentDateTime();
}

void TfrmPromemoria::setNow(const QDateTime& fixed) {
    g_fixedNow = fixed;
}

// Goes through the same rows and the same count as the window's summary line, so for the same
// cards the two figures agree.
int TfrmPromemoria::toSendOn(const QString& dataFolder, QDate day, const std::vector<DayCard>& cards) {
    return ReminderDay::toSend(ReminderDay::rows(day, cards, ReminderDay::knownIn(dataFolder, cards)));
}

TfrmPromemoria::TfrmPromemoria(QWidget* owner, QDate day)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmPromemoria>()),
      m_firstDay(day.isValid() ? day : AppEnv::today().addDays(1)) {
    ui->setupUi(this);
    fixFrame();
    Look::fillLightGrey(this);

    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 12);
    // Sets every child to the common font, so the labels with a font of their own must be set
    // after this loop.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(tahoma);
    ui->lblGiorno->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lblRiepilogo->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lblLegenda->setFont(Look::font(QStringLiteral("Tahoma"), 10));
    ui->lblLegenda->setStyleSheet(QStringLiteral("#lblLegenda { background: #FFF1BF; border: 1px solid #E0C060; "
                                                 "border-radius: 3px; padding: 2px 4px; }"));
    ui->lblTesto->setFont(Look::font(QStringLiteral("Tahoma"), 11));
    ui->lblGiorno->setBuddy(ui->txtGiorno);
    ui->txtGiorno->setAccessibleName(QStringLiteral("Giorno"));
    CalendarLook::apply(ui->txtGiorno->calendarWidget(), Look::font(QStringLiteral("Tahoma"), 11));
    // Set before dateChanged is connected, so it reads nothing yet: the first load comes from
    // FormShow, once the settings are there.
    ui->txtGiorno->setDate(m_firstDay);

    QTableWidget* grid = ui->grdPromemoria;
    grid->setAccessibleName(QStringLiteral("Prenotazioni da ricordare"));
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->horizontalHeader()->setFont(Look::font(QStringLiteral("Tahoma"), 11, true));
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setSectionsClickable(false); // the order is by time
    // Tab leaves the grid for the next control instead of walking through the cells.
    grid->setTabKeyNavigation(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int widths[] = {165, 50, 64, 70, 125, 170}; // the rest for the state, "Inviato il 18/12 alle 12:05"
    // Stops before StateColumn, which has no width in the list because the last section stretches
    // over what the six others leave.
    for (int c = 0; c < StateColumn; ++c)
        grid->setColumnWidth(c, widths[c]);
    Look::markFocus(grid);
    // Lets eventFilter see Enter before the grid does.
    grid->installEventFilter(this);
    ui->lblTesto->setAccessibleName(QStringLiteral("Testo del promemoria"));
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));

    setUpCommands();
    m_deposits = new DepositsCommand(ui->lblRiepilogo->parentWidget());
    m_deposits->setGeometry(640, 84, 228, 28);
    // Any change of date reads the day again, whether typed, picked in the calendar or made by
    // setDay.
    connect(ui->txtGiorno, &QDateEdit::dateChanged, this, [this] { load(); });
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { sendAndMoveOn(); });
    // A booking taken, a reminder marked or an outcome set on the other computer shows here too.
    FolderWatch::follow(
        this, [this] { return m_readRecords; }, [this](Change change) { follow(change); });
}

TfrmPromemoria::~TfrmPromemoria() = default;

void TfrmPromemoria::setUpCommands() {
    const std::pair<ClickablePicture*, QString> commands[] = {
        {ui->cmdWhatsApp, QStringLiteral("WhatsApp")}, {ui->cmdEmail, QStringLiteral("E-mail")},
        {ui->cmdInviato, QStringLiteral("Inviato")},   {ui->cmdConfermata, QStringLiteral("Confermata")},
        {ui->cmdGuida, QStringLiteral("Guida")},       {ui->cmdEsci, QStringLiteral("Esci")},
    };
    for (const auto& [command, name] : commands)
        command->setAccessibleName(name);
    m_hints = {
        {ui->cmdWhatsApp, QStringLiteral("Apre la chat WhatsApp del cliente con il promemoria pronto da inviare.")},
        {ui->cmdEmail, QStringLiteral("Prepara un messaggio di posta al cliente con il promemoria.")},
        {ui->cmdInviato, QStringLiteral("Segna il promemoria come inviato senza aprire nulla (per esempio dopo una "
                                        "telefonata).")},
        {ui->cmdConfermata, QStringLiteral("Segna la prenotazione come confermata dal cliente.")},
        {ui->cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
        {ui->cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")},
    };
    // Each key of m_hints must be a ClickablePicture, because the cast is not checked. The text is
    // copied into the lambda, so it does not depend on the map afterwards.
    for (auto it = m_hints.cbegin(); it != m_hints.cend(); ++it)
        connect(static_cast<ClickablePicture*>(it.key()), &ClickablePicture::hovered, this,
                [this, text = it.value()] { ui->panInfo->setText(text); });
    connect(ui->imgLogo, &Picture::hovered, this, [this] { sayNext(); });
    clearStatusOver({this, ui->panContainer, ui->shpSfondo}, [this] { sayNext(); });

    connect(ui->cmdWhatsApp, &ClickablePicture::clicked, this, &TfrmPromemoria::cmdWhatsAppClick);
    connect(ui->cmdEmail, &ClickablePicture::clicked, this, &TfrmPromemoria::cmdEmailClick);
    connect(ui->cmdInviato, &ClickablePicture::clicked, this, &TfrmPromemoria::cmdInviatoClick);
    connect(ui->cmdConfermata, &ClickablePicture::clicked, this, &TfrmPromemoria::cmdConfermataClick);
    connect(ui->cmdGuida, &ClickablePicture::clicked, this, &TfrmPromemoria::cmdGuidaClick);
    connect(ui->cmdEsci, &ClickablePicture::clicked, this, &TfrmPromemoria::cmdEsciClick);

    // WhatsApp has no shortcut here; from the keyboard it is reached with Enter in the grid, which
    // prefers it to e-mail.
    Keyboard::bind(ui->cmdEmail, QKeySequence(Qt::CTRL | Qt::Key_E));
    Keyboard::bind(ui->cmdInviato, QKeySequence(Qt::CTRL | Qt::Key_I));
    Keyboard::bind(ui->cmdConfermata, QKeySequence(Qt::CTRL | Qt::Key_K));
    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape));
    Keyboard::tabOrder({ui->grdPromemoria, ui->txtGiorno, ui->cmdWhatsApp, ui->cmdEmail, ui->cmdInviato,
                        ui->cmdConfermata, ui->cmdGuida, ui->cmdEsci});
}

void TfrmPromemoria::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. It must not reload the day and move the user's selection.
    if (!event->spontaneous())
        FormShow();
}

void TfrmPromemoria::FormShow() {
    // Read before load, because filling the grid already composes the chosen row's message from
    // these settings.
    m_settings = SettingsStore::loadFrom(AppEnv::dataFolder()).settings;
    load();
    m_deposits->refresh();
    ui->grdPromemoria->setFocus();
}

QDate TfrmPromemoria::day() const {
    return ui->txtGiorno->date();
}

void TfrmPromemoria::setDay(QDate day) {
    ui->txtGiorno->setDate(day); // loads the day through dateChanged
}

// The day's cards from the program's day index (read from the archive while the index is being
// built), what the store knows of them, and the rows they make.
void TfrmPromemoria::load(std::optional<int> keepPosition) {
    const QString folder = AppEnv::dataFolder();
    std::vector<DayCard> cards;
    try {
        // Rebuilds only when the index is unready or belongs to another folder, and never starts a
        // second build over one under way.
        if (dayBook && (!dayBook->isReady() || dayBook->folder() != folder) && !dayBook->building())
            dayBook->rebuild(folder); // on its worker: the next opening reads only the day's cards
        // Also sets m_readRecords, the point from which follow goes on when cards are appended.
        cards = DayBook::cardsDated(dayBook, folder, dateBytes(day()), &m_readRecords);
    } catch (const ArchiveError& e) {
        // -1 marks that no reading stands: with it, follow reads the cards again even for a change
        // in the store alone.
        m_readRecords = -1;
        // Emptied and shown before the error box, so the previous day's bookings do not stay under
        // the new date while the box is open.
        m_cards.clear();
        m_rows.clear();
        fill(std::nullopt);
        Dialogs::error(this, Dialogs::archiveErrorText() + QStringLiteral("\n\n") + e.message());
        return;
    }
    m_cards = cards;
    // Replaces the vector that current() points into: a Row pointer or reference taken before a
    // load must not be used after it.
    m_rows = ReminderDay::rows(day(), cards, ReminderDay::knownIn(folder, cards));
    fill(keepPosition);
}

// Brings the list up to date after a change made elsewhere while keeping the user's place. It
// notes the chosen booking, the top booking and the scroll value, reads only what the kind of
// change requires, then fills the grid and restores them.
void TfrmPromemoria::follow(Change change) {
    const bool anotherFile = change == Change::AnotherFile;
    if (!isVisible())
        return; // shown again, the window reads the day anew
    QTableWidget* grid = ui->grdPromemoria;
    // Turns a grid row into the card's position in the archive. The heading row, or no row at all,
    // gives none.
    const auto positionAt = [this](int gridRow) -> std::optional<int> {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_gridRowOf[i] == gridRow && gridRow >= 0)
                return m_rows[i].position;
        return std::nullopt;
    };
    // In another file (a restore) the same position is another booking: nothing is kept by it.
    const Row* chosen = current();
    const std::optional<int> keep = chosen && !anotherFile ? std::optional<int>(chosen->position) : std::nullopt;
    const std::optional<int> top = anotherFile ? std::nullopt : positionAt(grid->rowAt(0));
    // Taken now because fill empties the grid, and both the current row and the scroll value go
    // with it.
    const int rowBefore = grid->currentRow();
    const int scrolled = grid->verticalScrollBar()->value();

    const QString folder = AppEnv::dataFolder();
    const QByteArray date = dateBytes(day());
    // Starts from the cards already held. A change in the store alone leaves them as they are, and
    // only what the store knows of them is looked up again below.
    std::vector<DayCard> cards = m_cards;
    try {
        if (change == Change::Appended) {
            // Reads just the new cards: with m_readRecords at 120 the scan starts at 121.
            Archivio::scanFrom(folder, m_readRecords + 1, [&](const TScheda& card, int position) {
                // Moves on for each card scanned, also those of other days, so that the next
                // notice does not read them twice.
                m_readRecords = position;
                if (TrimmedRaw(card, Campo::Data) == QByteArrayView(date))
                    cards.push_back({position, card});
            });
        } else if (change != Change::Store || m_readRecords < 0) {
            cards = DayBook::cardsDated(dayBook, folder, date, &m_readRecords);
        }
    } catch (const ArchiveError&) {
        m_readRecords = -1; // half-written or being replaced: the next notice reads it again whole
        return;
    }
    if (change == Change::Store)
        m_settings = SettingsStore::loadFrom(folder).settings;
    m_cards = cards;
    m_rows = ReminderDay::rows(day(), cards, ReminderDay::knownIn(folder, cards));
    // rowBefore counts only when the chosen booking is not found again; then the row nearest to it
    // is taken.
    fill(keep, rowBefore);

    // The booking that was at the top goes back to the top, so rows added above it do not shift
    // the view. If it has gone, or the heading was there, the old scroll value is used instead.
    int topRow = -1;
    for (size_t i = 0; top && i < m_rows.size(); ++i)
        if (m_rows[i].position == *top)
            topRow = m_gridRowOf[i];
    if (topRow >= 0)
        grid->scrollTo(grid->model()->index(topRow, 0), QAbstractItemView::PositionAtTop);
    else
        grid->verticalScrollBar()->setValue(scrolled);
}

void TfrmPromemoria::fill(std::optional<int> keepPosition, int nearRow) {
    QTableWidget* grid = ui->grdPromemoria;
    // Without this, emptying and filling the grid would call showCurrent while m_gridRowOf is only
    // partly set. It lasts to the end of the function, hence the explicit showCurrent there.
    const QSignalBlocker quiet(grid);
    grid->clearSpans();
    grid->setRowCount(0);
    // Maps each index of m_rows to its grid row. The two differ once the heading is in, so neither
    // may be used for the other.
    m_gridRowOf.assign(m_rows.size(), -1);
    const int apart = ReminderDay::unreachable(m_rows);
    int gridRow = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        // True at the first unreachable row after a reachable one, or at the very top. One heading
        // therefore relies on the unreachable rows standing together. With five bookings, the last
        // two unreachable, the grid rows are 0, 1, 2, the heading at 3, then 4 and 5.
        if (!row.reachable() && (i == 0 || m_rows[i - 1].reachable())) {
            // The rows without any usable contact, apart under their own heading.
            grid->insertRow(gridRow);
            auto* heading = new QTableWidgetItem(QStringLiteral("Nessun recapito: %1").arg(apart));
            // Without flags the heading can be neither selected nor edited.
            heading->setFlags(Qt::NoItemFlags);
            heading->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
            heading->setForeground(QColor(0x8A, 0x2B, 0x0F));
            grid->setItem(gridRow, 0, heading);
            grid->setSpan(gridRow, 0, 1, ColumnCount);
            ++gridRow;
        }
        grid->insertRow(gridRow);
        const QString texts[] = {
            row.name, row.time, row.persons, row.tables, row.telephone, row.email, ReminderDay::stateText(row)};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c == Time || c == Persons)
                item->setTextAlignment(Qt::AlignCenter);
            if (row.late) {
                item->setBackground(kLate);
                // Both texts go in with one call, so a "%2" inside a guest's name is left as it
                // is.
                item->setToolTip(QStringLiteral("%1: %2.").arg(row.name, lateNote()));
            }
            if (!row.reachable())
                item->setForeground(kNoContact);
            grid->setItem(gridRow, c, item);
        }
        // The yellow background says nothing to a screen reader, so the note is added to what it
        // reads for the name.
        if (row.late)
            grid->item(gridRow, Name)
                ->setData(Qt::AccessibleTextRole, QStringLiteral("%1, %2").arg(row.name, lateNote()));
        m_gridRowOf[i] = gridRow++;
    }

    const int toSend = ReminderDay::toSend(m_rows);
    ui->lblRiepilogo->setText(
        m_rows.empty() ? QStringLiteral("Nessuna prenotazione da ricordare per questo giorno.")
                       : QStringLiteral("%1 %2, %3 da inviare")
                             .arg(m_rows.size())
                             .arg(m_rows.size() == 1 ? QStringLiteral("prenotazione") : QStringLiteral("prenotazioni"))
                             .arg(toSend));

    // The choice goes in order: the booking asked for, then the row nearest the old place, then
    // the first one still to send, then the first row of the list.
    std::optional<size_t> chosen;
    for (size_t i = 0; keepPosition && i < m_rows.size(); ++i)
        if (m_rows[i].position == *keepPosition)
            chosen = i;
    if (!chosen && nearRow >= 0 && !m_rows.empty()) {
        // The chosen booking went (moved to another day, deleted): the row now nearest its place.
        chosen = 0;
        // Measured in grid rows, heading included. Only a strictly smaller distance wins, so on a
        // tie the upper row stays: for an old place of 3, row 2 is kept over row 4.
        for (size_t i = 1; i < m_rows.size(); ++i)
            if (std::abs(m_gridRowOf[i] - nearRow) < std::abs(m_gridRowOf[*chosen] - nearRow))
                chosen = i;
    }
    // Starting after the last row makes the search begin at index 0.
    if (!chosen && !m_rows.empty())
        chosen = nextToSend(m_rows.size() - 1).value_or(0);
    if (chosen)
        selectRow(*chosen);
    showCurrent();
}

// Null when nothing is chosen or the heading is current. The pointer leads into m_rows and lasts
// only until load or follow replaces it, which can also happen while a question is open.
const Row* TfrmPromemoria::current() const {
    const int gridRow = ui->grdPromemoria->currentRow();
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_gridRowOf[i] == gridRow && gridRow >= 0)
            return &m_rows[i];
    return nullptr;
}

void TfrmPromemoria::selectRow(size_t index) {
    // Outside fill this fires currentCellChanged, and so refreshes the message and the status
    // line.
    if (index < m_gridRowOf.size())
        ui->grdPromemoria->setCurrentCell(m_gridRowOf[index], Name);
}

// The next row after `after` still to remind and reachable, round to the top; none when all are done.
std::optional<size_t> TfrmPromemoria::nextToSend(size_t after) const {
    // With no rows the loop does not run, so there is no division by zero.
    const size_t n = m_rows.size();
    for (size_t step = 1; step <= n; ++step) {
        // With five rows and after = 3 the order is 4, 0, 1, 2, 3. The starting row comes last, so
        // it can be the answer itself when it is the only one left.
        const size_t i = (after + step) % n;
        if (m_rows[i].state == State::ToSend && m_rows[i].reachable())
            return i;
    }
    return std::nullopt;
}

QString TfrmPromemoria::messageFor(const Row& row) const {
    Reminder::Values values = Reminder::valuesOf(row.card, m_settings.restaurant.name, m_settings.restaurant.telephone);
    // The day is worded as seen from the current date, so the same booking can read differently
    // when the message is composed on another day.
    values.day = Reminder::dayAsRead(day(), now().date());
    // In the customer's language when they have one (Messaggi); the Italian of Il ristorante otherwise.
    return Messages::compose(m_settings, Messages::Kind::Reminder,
                             GuestLanguage::of(AppEnv::dataFolder(), Trimmed(row.card.get(Campo::Contatto))), values);
}

// The text the chosen row would receive, and the status line.
void TfrmPromemoria::showCurrent() {
    const Row* row = current();
    ui->lblTesto->setText(row ? messageFor(*row) : QString());
    sayNext();
}

// Who is next: the chosen row when it is still to remind, otherwise the next one after it.
void TfrmPromemoria::sayNext() {
    const Row* row = current();
    std::optional<size_t> next;
    // The pointer minus the start of the vector gives the row's index, which holds because
    // current() points into m_rows.
    if (row && row->state == State::ToSend && row->reachable())
        next = size_t(row - m_rows.data());
    else if (!m_rows.empty())
        next = nextToSend(row ? size_t(row - m_rows.data()) : m_rows.size() - 1);
    if (!next) {
        ui->panInfo->setText(m_rows.empty() ? QString()
                                            : QStringLiteral("Tutti i promemoria del giorno sono inviati."));
        return;
    }
    const Row& r = m_rows[*next];
    // Names the channel that Enter would use, by the same preference for WhatsApp as
    // sendAndMoveOn.
    ui->panInfo->setText(QStringLiteral("Prossimo da avvisare: %1 alle %2 (Invio: %3)")
                             .arg(r.name, r.time, r.whatsApp ? QStringLiteral("WhatsApp") : QStringLiteral("e-mail")));
}

bool TfrmPromemoria::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->grdPromemoria && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Enter without modifiers sends. Returning true keeps the key from the grid; other
        // keys go on to the base class.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            sendAndMoveOn();
            return true;
        }
    }
    return ModalForm::eventFilter(watched, event);
}

// Enter and double click come here: the chosen reminder is sent by WhatsApp if possible, otherwise
// by e-mail, and the selection passes to the next one to send. The command buttons call send
// directly and stay on the row.
void TfrmPromemoria::sendAndMoveOn() {
    const Row* row = current();
    if (!row)
        return;
    if (!row->reachable()) {
        ui->panInfo->setText(
            QStringLiteral("%1 non ha un telefono né un indirizzo e-mail utilizzabili: va avvisato in altro modo.")
                .arg(row->name));
        return;
    }
    // Copied before sending, because a recorded reminder reloads the list and leaves row pointing
    // at replaced data.
    const int position = row->position;
    // On a failure or a cancelled question the selection stays, so the same booking can be tried
    // again.
    if (!send(row->whatsApp ? Channel::WhatsApp : Channel::Email))
        return;
    // The booking is looked up by position, since its index may have changed in the reload.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].position == position) {
            // When no other is left to send, the selection stays on the booking just done.
            if (const auto next = nextToSend(i))
                selectRow(*next);
            break;
        }
    showCurrent();
}

void TfrmPromemoria::cmdWhatsAppClick() {
    send(Channel::WhatsApp);
}

void TfrmPromemoria::cmdEmailClick() {
    send(Channel::Email);
}

// Opens the chat or the mail with the text, then records the reminder as sent.
bool TfrmPromemoria::send(Channel channel) {
    // The checks come before anything is opened, so a refused row neither starts a chat or mail
    // nor leaves a record.
    const Row* row = current();
    if (!row) {
        Dialogs::warning(this, QStringLiteral("Attenzione: scegliere nell'elenco la prenotazione da ricordare."));
        return false;
    }
    if (channel == Channel::WhatsApp && !row->whatsApp) {
        Dialogs::warning(this, QStringLiteral("Attenzione: la prenotazione di %1 non ha un numero di telefono valido "
                                              "per WhatsApp.")
                                   .arg(row->name));
        return false;
    }
    if (channel == Channel::Email && !row->emailUsable) {
        Dialogs::warning(
            this,
            QStringLiteral("Attenzione: la prenotazione di %1 non ha un indirizzo e-mail valido.").arg(row->name));
        return false;
    }
    // Composed before recording, while row still points into the current list.
    const QString message = messageFor(*row);
    if (channel == Channel::WhatsApp) {
        // This only opens the chat with the text ready. The reminder is recorded just after,
        // without knowing whether the user really sent it.
        TMisc::Open(WhatsAppAddress(*row->whatsApp, message));
    } else {
        // Each part percent-encoded on its own, quoted as the editor's confirmation is.
        const auto language = GuestLanguage::of(AppEnv::dataFolder(), Trimmed(row->card.get(Campo::Contatto)));
        const QString subject =
            language ? Messages::subject(Messages::Kind::Reminder, Messages::languageFor(m_settings.messages, language))
                     : QStringLiteral("Promemoria prenotazione");
        TMisc::Open(QLatin1Char('"') + MailtoAddress(row->email, subject, message) + QLatin1Char('"'));
    }
    // The result tells whether the record was written, not whether the message left.
    return recordSent(*row, channel == Channel::WhatsApp ? ReminderChannel::WhatsApp : ReminderChannel::Email);
}

void TfrmPromemoria::cmdInviatoClick() {
    const Row* row = current();
    if (!row) {
        Dialogs::warning(this, QStringLiteral("Attenzione: scegliere nell'elenco la prenotazione da segnare."));
        return;
    }
    // Needs no usable contact, so guests under the heading can be marked too, for example after
    // being told in person.
    recordSent(*row, ReminderChannel::Other);
}

// Records the sending in the store and the card's history, and shows the row's new state.
bool TfrmPromemoria::recordSent(const Row& row, ReminderChannel channel) {
    // Position and name are copied because row refers into m_rows, which can be replaced while a
    // question is open and is replaced by the load below.
    const int position = row.position;
    const QString name = row.name;
    Store store(AppEnv::dataFolder(), Store::Need::Write);
    // Checked before any question is asked, so the user does not answer for a record that cannot
    // be written.
    if (!store.canWrite()) {
        Dialogs::error(this,
                       QStringLiteral("Il promemoria per %1 non è stato registrato. %2").arg(name, store.problem()));
        return false;
    }
    TScheda card = row.card;
    RowQuestion::Settled settled = RowQuestion::Settled::Written;
    try {
        // The record is written from inside whileFiled, through the lambda, with the time given by
        // now(). Errors of the store and of the archive are caught apart, as each has its own way
        // of giving the reason.
        settled = RowQuestion::whileFiled(this, AppEnv::dataFolder(), position, card, QStringLiteral("il promemoria"),
                                          RowQuestion::bookingOf(card),
                                          [&] { Reminders::record(store.db(), position, card, channel, now()); });
    } catch (const StoreError& e) {
        Dialogs::error(this, QStringLiteral("Il promemoria per %1 non è stato registrato. %2")
                                 .arg(name, QStringLiteral("Motivo: %1.").arg(StoreText::reason(e))));
        return false;
    } catch (const ArchiveError& e) {
        Dialogs::error(this, QStringLiteral("Il promemoria per %1 non è stato registrato. %2").arg(name, e.message()));
        return false;
    }
    // A cancelled question leaves the list as it was, without a reload.
    if (settled == RowQuestion::Settled::Cancelled)
        return false;
    // Reads the day again even when nothing was written, so the list shows the archive as it now
    // stands, with the same booking chosen if it is still there.
    load(position);
    // Only a written record counts as sent. After any other outcome sendAndMoveOn does not pass to
    // the next guest.
    return settled == RowQuestion::Settled::Written;
}

void TfrmPromemoria::cmdConfermataClick() {
    const Row* chosen = current();
    if (!chosen) {
        Dialogs::warning(this, QStringLiteral("Attenzione: scegliere nell'elenco la prenotazione confermata."));
        return;
    }
    // A copy: under the question below the list may be read again (another copy's change).
    const Row copy = *chosen;
    // From here on row points to the copy, so the messages and the card below do not depend on
    // m_rows.
    const Row* row = &copy;
    const int position = row->position;
    Store store(AppEnv::dataFolder(), Store::Need::Write);
    if (!store.canWrite()) {
        Dialogs::error(this,
                       QStringLiteral("La conferma di %1 non è stata registrata. %2").arg(row->name, store.problem()));
        return;
    }
    // The list shows only bookings with no outcome or confirmed: that is the outcome it read.
    CardOutcome loaded{row->state == State::Confirmed ? Outcome::Confermata : Outcome::None, QString(), QDateTime()};
    TScheda card = row->card;
    try {
        // Only a cancelled question skips the reload; with any other result the day is read again.
        // The selection stays on this booking and does not move on as it does after sending with
        // Enter.
        if (RowQuestion::setOutcome(this, AppEnv::dataFolder(), store.db(), position, card, loaded,
                                    Outcome::Confermata, QString(), now(),
                                    RowQuestion::bookingOf(row->card)) == RowQuestion::Settled::Cancelled)
            return;
    } catch (const StoreError& e) {
        Dialogs::error(this, QStringLiteral("La conferma di %1 non è stata registrata. %2")
                                 .arg(row->name, QStringLiteral("Motivo: %1.").arg(StoreText::reason(e))));
        return;
    } catch (const ArchiveError& e) {
        Dialogs::error(this, QStringLiteral("La conferma di %1 non è stata registrata. %2").arg(row->name, e.message()));
        return;
    }
    // Fills the list again with the booking's new state and the count still to send.
    load(position);
}

void TfrmPromemoria::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::Promemoria);
}

void TfrmPromemoria::cmdEsciClick() {
    close();
}
