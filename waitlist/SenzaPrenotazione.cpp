// The walk-in window: guests seated without a booking.
#include "waitlist/SenzaPrenotazione.h"
#include "ui_SenzaPrenotazione.h"

#include "waitlist/WaitlistOffer.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/CardReading.h"
#include "editor/Archivio_Scadenze.h"
#include "help/HelpTopics.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"

#include <QLineEdit>
#include <QShowEvent>

namespace {

// Seats guests who have no booking: the window's fields become a card saved through the editor,
// and its outcome is then recorded as Arrivata. FormShow takes the time, the settings and the
// tables held that day once, and offerTables works from that snapshot whenever the number of
// persons changes. cmdSalvaClick reads the clock again for the card and keeps the card's position
// in m_saved, which stops a second save and the question on leaving. wallClock holds the one
// source of time that the windows of this class share, and setClock replaces it.
std::function<QDateTime()>& wallClock() {
    static std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    return now;
}

// Minutes from midnight with the seconds dropped: 20:45:30 gives 20 * 60 + 45 = 1245.
int minutesOf(QTime time) {
    return time.hour() * 60 + time.minute();
}

constexpr int kNameRole = Qt::UserRole + 1; // what choosing an offer writes
} // namespace

TfrmSenzaPrenotazione::TfrmSenzaPrenotazione(QWidget* owner)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmSenzaPrenotazione>()) {
    ui->setupUi(this);
    fixFrame();
    Look::fillLightGrey(this);
    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 12);
    const QFont bold = Look::font(QStringLiteral("Tahoma"), 12, true);
    ui->panInfo->setFont(tahoma);
    ui->lblLiberi->setFont(tahoma);
    ui->lblQuando->setFont(bold);
    ui->lblQuando->setStyleSheet(QStringLiteral("color: #1b365d;"));
    for (QLabel* l : {ui->lblPersone, ui->lblTavolo, ui->lblCliente})
        l->setFont(bold);
    const QFont fields = Look::font(QStringLiteral("Verdana"), 12, true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->txtPersone, ui->txtTavolo, ui->txtCliente})
        w->setFont(fields);
    ui->txtPersone->setAlignment(Qt::AlignCenter);
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));
    ui->lblQuando->setAccessibleName(QStringLiteral("Giorno, ora e pasto"));
    ui->lblLiberi->setAccessibleName(QStringLiteral("Tavoli liberi"));

    const std::pair<ClickablePicture*, QString> commands[] = {
        {ui->cmdSalva, QStringLiteral("Fai accomodare")},
        {ui->cmdGuida, QStringLiteral("Guida")},
        {ui->cmdEsci, QStringLiteral("Esci")},
    };
    for (const auto& [command, name] : commands)
        command->setAccessibleName(name);
    m_hints = {
        {ui->cmdSalva, QStringLiteral("Salva in archivio una scheda per adesso con questi clienti, già arrivati.")},
        {ui->cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
        {ui->cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")},
    };
    for (auto it = m_hints.cbegin(); it != m_hints.cend(); ++it) {
        // The cast relies on each key of m_hints being a ClickablePicture, as the three put in
        // above are. A widget of another type needs its hint connected elsewhere.
        static_cast<ClickablePicture*>(it.key())->setAccessibleDescription(it.value());
        connect(static_cast<ClickablePicture*>(it.key()), &ClickablePicture::hovered, this,
                [this, text = it.value()] { ui->panInfo->setText(text); });
    }
    connect(ui->cmdSalva, &ClickablePicture::clicked, this, &TfrmSenzaPrenotazione::cmdSalvaClick);
    connect(ui->cmdGuida, &ClickablePicture::clicked, this, &TfrmSenzaPrenotazione::cmdGuidaClick);
    connect(ui->cmdEsci, &ClickablePicture::clicked, this, &TfrmSenzaPrenotazione::cmdEsciClick);
    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape));
    Keyboard::bind(ui->cmdSalva, QKeySequence(Qt::CTRL | Qt::Key_S));
    Keyboard::tabOrder({ui->txtPersone, ui->txtTavolo, ui->txtCliente, ui->cmdSalva, ui->cmdGuida, ui->cmdEsci});
    connect(ui->imgLogo, &Picture::hovered, this, [this] { ui->panInfo->clear(); });
    clearStatusOver({this, ui->panContainer, ui->shpSfondo, ui->shpScheda}, [this] { ui->panInfo->clear(); });

    // The party's size decides both which tables suit and how long the stay is, so the offers are
    // worked out again at each change.
    connect(ui->txtPersone, &QSpinBox::valueChanged, this, [this] { offerTables(); });
    // Choosing an offer ("7 · 4 posti") writes the table's name; anything typed stays as typed.
    connect(ui->txtTavolo, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // activated is sent for the user's choice, not for changes made by code, so refilling the
        // list in offerTables does not come through here. The field already shows the offer's full
        // text by now and is overwritten with the bare name.
        const QString name = ui->txtTavolo->itemData(index, kNameRole).toString();
        if (!name.isEmpty())
            ui->txtTavolo->setEditText(name);
    });
}

TfrmSenzaPrenotazione::~TfrmSenzaPrenotazione() = default;

// The source is static, so a replacement also reaches windows already open, at their next reading
// of the clock. An empty function brings the system clock back.
void TfrmSenzaPrenotazione::setClock(std::function<QDateTime()> now) {
    wallClock() = now ? std::move(now) : [] { return QDateTime::currentDateTime(); };
}

QString TfrmSenzaPrenotazione::mealFor(const Settings::All& settings, int minutes) {
    if (const int meal = Availability::mealAt(settings, minutes); meal >= 0)
        return settings.meals[size_t(meal)].name;
    // Another meal's name would file them under a sitting they are not at; the save's question tells
    // the owner the hour is outside the meals, when the meals are the owner's.
    return QString::fromLatin1(NoMeal);
}

void TfrmSenzaPrenotazione::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Running FormShow for them would take the typed number of persons as the starting one, and
    // cmdEsciClick would no longer ask about it.
    if (!event->spontaneous())
        FormShow();
}

// The order matters: offerTables needs m_now and m_settings for the stay and m_held for the tables
// already taken, so it runs after all three are set.
void TfrmSenzaPrenotazione::FormShow() {
    m_now = wallClock()();
    m_loaded = SettingsStore::loadFrom(AppEnv::dataFolder(), 250);
    // The tables free and taken by the settings in force: only what the owner saved speaks.
    m_settings = m_loaded.inForce();
    const QDate today = m_now.date();
    // The meal is named from m_loaded.settings, as in cmdSalvaClick, and not from m_settings, so
    // the heading and the card go by the same meal hours.
    ui->lblQuando->setText(QStringLiteral("Oggi, %1 %2, ore %3: %4")
                               .arg(Availability::weekdayName(today), today.toString(QStringLiteral("dd/MM/yyyy")),
                                    m_now.toString(QStringLiteral("HH:mm")),
                                    mealFor(m_loaded.settings, minutesOf(m_now.time()))));
    // Emptied before the read: if cardsHoldingPlace throws, no bookings from an earlier showing
    // are left to hide free tables.
    m_held.clear();
    try {
        // Each card holds its tables from its arrival for the stay its party is given. A card with
        // 0 covers is counted as 1 person, so it still takes up time.
        for (const TScheda& card : WaitlistOffer::cardsHoldingPlace(AppEnv::dataFolder(), today)) {
            // The hour and minute fields read as typed numbers are, a sign and all.
            m_held.push_back({{ArrivalOf(card, Leniency::Signed), m_settings.minutesFor(std::max(CoversOf(card), 1))},
                              Availability::tablesOf(m_settings, card)});
        }
    } catch (const ArchiveError&) {
        // The offers then know nothing of the day: the save's question still checks the tables.
    }
    offerTables();
    // Taken after the offers and before the user can type; cmdEsciClick compares with it to tell
    // whether the number was changed.
    m_startPersons = ui->txtPersone->value();
    ui->txtPersone->setFocus();
    ui->txtPersone->selectAll();
}

void TfrmSenzaPrenotazione::offerTables() {
    // Kept aside because clear() also empties the edit field, and the first item added to an empty
    // combo box becomes current and writes its own text there. Hence typed is put back only after
    // the loop.
    const QString typed = ui->txtTavolo->currentText();
    ui->txtTavolo->clear();
    const int persons = ui->txtPersone->value();
    // The stay starts at the moment the window was shown, not at the moment of this call: shown at
    // 20:45, it starts at 1245 however late the persons are changed.
    const Availability::Stay stay{minutesOf(m_now.time()), m_settings.minutesFor(persons)};
    const std::vector<Availability::Offer> offers = Availability::freeTables(m_settings, persons, stay, m_held);
    for (const Availability::Offer& o : offers) {
        ui->txtTavolo->addItem(o.text());
        // The name goes under its own role, beside the longer text shown, so that choosing and
        // saving can both get from one to the other.
        ui->txtTavolo->setItemData(ui->txtTavolo->count() - 1, o.name, kNameRole);
    }
    ui->txtTavolo->setEditText(typed);
    // Tested before the offers, so that a restaurant whose tables are not described is not told
    // that it is full.
    if (m_settings.tables.tables.empty())
        ui->lblLiberi->setText(QStringLiteral("Tavoli non descritti nelle impostazioni."));
    else if (offers.empty())
        ui->lblLiberi->setText(
            QStringLiteral("Nessun tavolo libero adesso per %1.")
                .arg(persons == 1 ? QStringLiteral("1 persona") : QStringLiteral("%1 persone").arg(persons)));
    else
        ui->lblLiberi->setText(offers.size() == 1 ? QStringLiteral("1 tavolo libero adesso.")
                                                  : QStringLiteral("%1 tavoli liberi adesso.").arg(offers.size()));
}

void TfrmSenzaPrenotazione::cmdSalvaClick() {
    if (m_saved)
        return;
    // The table as its name: an offer's text chosen without the list writes the name it stands for.
    QString table = ui->txtTavolo->currentText().trimmed();
    // A field still reading "7 · 4 posti" becomes "7" here. Text that matches no offer is kept as
    // typed, so a table outside the list can be entered.
    for (int i = 0; i < ui->txtTavolo->count(); ++i)
        if (ui->txtTavolo->itemText(i) == table)
            table = ui->txtTavolo->itemData(i, kNameRole).toString();
    const QString name = ui->txtCliente->text().trimmed();
    // They sit down now, not when the window opened: past midnight that is another day.
    const QDateTime now = wallClock()();
    TScheda card;
    // Date, hour, minute and meal all come from the same reading of the clock: a window opened at
    // 23:58 and saved at 00:03 gives a card for the new day at 00 and 03.
    card.set(Campo::Data, now.date().toString(QStringLiteral("dd/MM/yyyy")));
    card.set(Campo::OreApp, now.toString(QStringLiteral("HH")));
    card.set(Campo::MinutiApp, now.toString(QStringLiteral("mm")));
    card.set(Campo::Avviso, QStringLiteral("0"));
    card.set(Campo::Tipologia, mealFor(m_loaded.settings, minutesOf(now.time())));
    card.set(Campo::Causale, table);
    card.set(Campo::Contatto, name.isEmpty() ? QString::fromLatin1(NoName) : name);
    card.set(Campo::Cel, QString::number(ui->txtPersone->value()));
    card.set(Campo::Importo, QStringLiteral("0,00"));
    card.set(Campo::Ottemperata, QString::fromUtf8("Sì")); // they are here: the booking is dealt with
    // Ticked, as they are here; their table is checked as a booking's, since they hold it now.
    const int position = frmArchivio_Scadenze ? frmArchivio_Scadenze->saveNewCard(card, true) : 0;
    // 0 means no card was saved, either because there is no editor or because its save returned 0.
    // The window stays open with its fields, and the command can be used again.
    if (position == 0)
        return;
    // Set before the outcome is tried, because the card is in the archive from here on. A failure
    // below only leads to a warning and cannot bring a second card.
    m_saved = position;
    // Arrivata, with the time they came in.
    QString note;
    // The outcome needs the position, so it can only follow the save. It is recorded against the
    // card as read back from the archive, with the same instant the card carries; whatever
    // prevents it ends up in note.
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Write);
        if (store.canWrite())
            Outcomes::set(store.db(), position, Archivio::readAt(AppEnv::dataFolder(), position), Outcome::Arrivata,
                          QString(), now);
        else
            note = store.problem();
    } catch (const StoreError& e) {
        note = QStringLiteral("Motivo: %1.").arg(StoreText::reason(e));
    } catch (const ArchiveError& e) {
        note = e.message();
    }
    // The card stands even without its outcome, so the user is told its number and the window
    // closes as after a full success.
    if (!note.isEmpty())
        Dialogs::warning(this, QStringLiteral("La scheda n. %1 è in archivio, ma l'esito Arrivata non si è potuto "
                                              "registrare.\n\n%2")
                                   .arg(position)
                                   .arg(note));
    close();
}

void TfrmSenzaPrenotazione::fillTable(const QString& table) {
    // Trimmed here because cmdEsciClick compares it with the trimmed field. The text survives the
    // showing of the window, since offerTables puts back what the field held.
    m_startTable = table.trimmed();
    ui->txtTavolo->setEditText(m_startTable);
}

void TfrmSenzaPrenotazione::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::WalkIn);
}

// Walk-ins typed in and not yet seated are asked about before they are lost; Enter keeps them.
void TfrmSenzaPrenotazione::cmdEsciClick() {
    // Persons and table are compared with their starting values, while the name starts empty, so
    // there any text but spaces counts as typed.
    const bool typed = ui->txtPersone->value() != m_startPersons ||
                       ui->txtTavolo->currentText().trimmed() != m_startTable ||
                       !ui->txtCliente->text().trimmed().isEmpty();
    // Once a card is saved nothing is asked. Any answer other than Yes keeps the window open with
    // its fields as they are.
    if (!m_saved && typed &&
        Dialogs::show(this, Dialogs::Kind::Confirmation,
                      QString::fromUtf8("I clienti scritti nei campi non sono ancora stati fatti accomodare. Uscire "
                                        "senza salvare la scheda?"),
                      Dialogs::Buttons(Dialogs::Yes) | Dialogs::No, Dialogs::No) != Dialogs::Yes)
        return;
    close();
}
