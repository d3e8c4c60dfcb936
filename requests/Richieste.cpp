// The booking requests window.
#include "requests/Richieste.h"
#include "editor/GuestLanguage.h"
#include "messages/GuestMessages.h"
#include "ui_Richieste.h"

#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Text.h"
#include "customers/CustomerKey.h"
#include "editor/Archivio_Scadenze.h"
#include "editor/SaveGuard.h"
#include "help/HelpTopics.h"
#include "help/OpenURL.h"
#include "messages/RequestReply.h"
#include "plan/BookingPauses.h"
#include "platform/AppEnv.h"
#include "platform/CommandHints.h"
#include "platform/Dialogs.h"
#include "platform/FolderWatch.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "service/Availability.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"
#include "waitlist/WaitlistOffer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QShowEvent>
#include <QTreeWidgetItem>

namespace {
// The values are the column indexes of lstRichieste, so their order is the order on screen. Stato
// has to stay the last one: fill() sets the bold font on the columns from 0 up to Stato.
enum Column { Arrivata, Da, Giorno, Ora, Persone, Provenienza, Stato };

const QString NotFound = QStringLiteral("non trovato");

QString dayText(QDate date) {
    return Availability::weekdayName(date) + QLatin1Char(' ') + date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The name read in the text wins over the name the sender goes by, and the bare address comes
// last. A pasted request carries no sender, so the result can be empty when no name was read in
// it.
QString who(const Requests::Entry& e) {
    if (e.fields.name)
        return *e.fields.name;
    if (!e.senderName.isEmpty())
        return e.senderName;
    return e.senderAddress;
}

QString stateText(const Requests::Entry& e) {
    // An accepted request without a card position falls through to the plain state name. With
    // cardPosition 12 the list shows "Accettata → scheda n. 12".
    if (e.state == Requests::State::Accepted && e.cardPosition > 0)
        return QStringLiteral("Accettata \u2192 scheda n. %1").arg(e.cardPosition);
    return Requests::stateName(e.state);
}

// The card a save of the request would write, as the editor fills it.
TScheda cardOf(const Requests::Entry& e, const QString& meal) {
    TScheda card;
    const RequestText::Request& f = e.fields;
    // What was not read stays unset in the card: without a day Data is not touched, and without an
    // hour none of the three time fields is.
    if (f.day)
        card.set(Campo::Data, f.day->toString(QStringLiteral("dd/MM/yyyy")));
    // The hour goes into the card twice, split and whole, and the two must agree: 19:30 gives
    // OreApp "19", MinutiApp "30" and Ora "19:30".
    if (f.time) {
        card.set(Campo::OreApp, f.time->toString(QStringLiteral("HH")));
        card.set(Campo::MinutiApp, f.time->toString(QStringLiteral("mm")));
        card.set(Campo::Ora, f.time->toString(QStringLiteral("HH:mm")));
    }
    card.set(Campo::Tipologia, meal);
    // The number of persons is kept in the field called Cel.
    if (f.persons)
        card.set(Campo::Cel, QString::number(*f.persons));
    // For name and e-mail the sender's own data fill in for what the text did not give; the
    // telephone has no such substitute and becomes empty.
    card.set(Campo::Contatto, f.name.value_or(e.senderName));
    card.set(Campo::Tel, f.telephone.value_or(QString()));
    card.set(Campo::Email, f.email.value_or(e.senderAddress));
    card.set(Campo::Avviso, QStringLiteral("0"));
    card.set(Campo::Ottemperata, QStringLiteral("No"));
    return card;
}

// Minutes since midnight, so 19:30 is 19 * 60 + 30 = 1170. Midnight itself is 0, which is why a
// missing hour is -1 and not 0.
int minutesOf(const std::optional<QTime>& time) {
    return time ? time->hour() * 60 + time->minute() : -1;
}

// The meal of the request's hour among the meals the owner has set; empty when none holds it.
QString mealOf(const Requests::Entry& e) {
    // Settings that cannot be had now give the same empty meal as an hour outside the meals, so
    // callers cannot tell the two apart.
    const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250);
    if (!settings || !e.fields.time)
        return {};
    // A negative index means that no meal holds the hour; it must be tested before the cast to
    // size_t, which would turn it into a huge index.
    const int meal = Availability::mealAt(*settings, minutesOf(e.fields.time));
    return meal >= 0 ? settings->meals[size_t(meal)].name : QString();
}

// The nearest free times of the request's day, a meal whose bookings are paused left out. An archive that
// cannot be read offers none: the reply then says the day is full, which is what the desk can tell.
std::vector<int> freeTimes(const Settings::All& settings, const Requests::Entry& e) {
    // Both the day and the number of persons are needed to look for a place. The hour is not:
    // minutesOf() passes -1 for it.
    if (!e.fields.day || !e.fields.persons)
        return {};
    try {
        // The cards, the day and the paused arrivals all refer to the same day of the request.
        // Only ArchiveError is turned into an empty list; any other exception goes on to the
        // caller.
        return RequestReply::nearestFree(settings, WaitlistOffer::cardsHoldingPlace(AppEnv::dataFolder(), *e.fields.day),
                                         *e.fields.day, *e.fields.persons, minutesOf(e.fields.time), 2,
                                         BookingPauses::pausedArrivals(*e.fields.day));
    } catch (const ArchiveError&) {
        return {};
    }
}

// "Da proporre, per un pasto non in pausa: alle 13:00 o alle 22:30."
QString otherTimesLine(const Settings::All& settings, const Requests::Entry& e) {
    const std::vector<int> free = freeTimes(settings, e);
    return free.empty() ? QStringLiteral("Nessun altro orario libero da proporre quel giorno.")
                        : QStringLiteral("Da proporre, per un pasto non in pausa: %1.").arg(RequestReply::timesText(free));
}

// The customer as the store knows them, on one line: VIP, no-shows, not to be accepted, allergies.
QString profileLine(const QString& name) {
    // Without a key there is nobody to look up, so the store is not even opened.
    const QByteArray key = CustomerKey::ofCustomer(name);
    if (key.isEmpty())
        return {};
    QStringList parts;
    try {
        // The profile is extra information beside the request: a store that cannot be read, or
        // fails while being read, leaves the line empty and reports nothing.
        Store store(AppEnv::dataFolder(), Store::Need::Read, 250);
        if (!store.canRead())
            return {};
        const CustomerProfile profile = Profiles::get(store.db(), key);
        const int noShows = Outcomes::noShowsOf(store.db(), key, QDate()).total;
        if (profile.vip)
            parts << QStringLiteral("Cliente VIP");
        if (noShows > 0)
            parts << (noShows == 1 ? QStringLiteral("1 volta non presentato")
                                   : QStringLiteral("%1 volte non presentato").arg(noShows));
        if (profile.refuse)
            parts << (profile.refuseNote.isEmpty() ? QStringLiteral("Da non accettare")
                                                   : QStringLiteral("Da non accettare: ") + profile.refuseNote);
        // simplified() turns line breaks and runs of blanks into single spaces, so that notes
        // typed on several lines still fit the single line of the label.
        if (!profile.allergies.isEmpty())
            parts << QStringLiteral("Allergie: ") + profile.allergies.simplified();
        if (!profile.note.isEmpty())
            parts << profile.note.simplified();
    } catch (const StoreError&) {
        return {};
    }
    return parts.isEmpty() ? QString() : QStringLiteral("Cliente: ") + parts.join(QStringLiteral(" · "));
}
} // namespace

TfrmRichieste::TfrmRichieste(QWidget* owner)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmRichieste>()) {
    ui->setupUi(this);
    fixFrame();
    Look::fillLightGrey(this);

    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 12);
    const QFont bold = Look::font(QStringLiteral("Tahoma"), 12, true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->panInfo, ui->lstRichieste, ui->lblEsito, ui->lblProfilo})
        w->setFont(tahoma);
    // Only labels with a buddy, those that caption a field, become bold. This runs after
    // setupUi(), which creates the labels.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy())
            l->setFont(bold);
    const QFont fields = Look::font(QStringLiteral("Verdana"), 11, true);
    for (QLineEdit* e :
         {ui->txtGiorno, ui->txtOra, ui->txtPersone, ui->txtNome, ui->txtTelefono, ui->txtEmail, ui->txtNote}) {
        e->setFont(fields);
        e->setPlaceholderText(NotFound); // a field the reading did not find shows so, never a guess
    }
    QFont text = Look::font(QStringLiteral("Courier New"), 11);
    // Where Courier New is not installed, the hint makes Qt choose another typewriter font.
    text.setStyleHint(QFont::TypeWriter);
    ui->txtTesto->setFont(text);
    ui->txtTesto->setAccessibleName(QStringLiteral("Testo della richiesta"));
    ui->lstRichieste->header()->setFont(bold);
    ui->lstRichieste->header()->setSectionsMovable(false);
    ui->lstRichieste->setAccessibleName(QStringLiteral("Richieste di prenotazione"));
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));
    ui->lblEsito->setAccessibleName(QStringLiteral("Che cosa direbbe il salvataggio"));
    ui->lblProfilo->setAccessibleName(QStringLiteral("Profilo del cliente"));
    Look::markFocus(ui->lstRichieste);
    // The first six columns take 700 pixels together (130 + 190 + 150 + 60 + 70 + 100). Stato is
    // the last section and is stretched over what remains, so its 190 is only a starting width.
    const std::pair<Column, int> widths[] = {{Arrivata, 130}, {Da, 190},          {Giorno, 150}, {Ora, 60},
                                             {Persone, 70},   {Provenienza, 100}, {Stato, 190}};
    for (const auto& [column, width] : widths)
        ui->lstRichieste->setColumnWidth(column, width);
    ui->lstRichieste->header()->setStretchLastSection(true);
    ui->lstRichieste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    CommandHints::attach(
        ui->panInfo,
        {
            {ui->cmdIncolla, QStringLiteral("Incolla richiesta"),
             QStringLiteral("Fa una richiesta del testo copiato: un messaggio WhatsApp o SMS, una mail, l'avviso di "
                            "un sito di prenotazioni.")},
            {ui->cmdAccetta, QStringLiteral("Accetta"),
             QStringLiteral("Apre l'archivio con una nuova scheda dalla richiesta scelta: con Salva la richiesta è "
                            "accettata e la conferma preparata.")},
            {ui->cmdRifiuta, QStringLiteral("Rifiuta"),
             QStringLiteral("Prepara la risposta che propone gli orari liberi più vicini di quel giorno, o dice che "
                            "è al completo.")},
            {ui->cmdScarta, QStringLiteral("Scarta"),
             QStringLiteral("Toglie dall'elenco un messaggio che non è una prenotazione (pubblicità, un errore): "
                            "non torna più, nemmeno dalla casella di posta.")},
            {ui->cmdGuida, QStringLiteral("Guida"),
             QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
            {ui->cmdEsci, QStringLiteral("Esci"), QStringLiteral("Esci da questo ambiente di lavoro.")},
        },
        ui->imgLogo, {this, ui->panContainer, ui->shpSfondo, ui->shpScheda, ui->lstRichieste->viewport()});
    connect(ui->cmdIncolla, &ClickablePicture::clicked, this, &TfrmRichieste::cmdIncollaClick);
    connect(ui->cmdAccetta, &ClickablePicture::clicked, this, &TfrmRichieste::cmdAccettaClick);
    connect(ui->cmdRifiuta, &ClickablePicture::clicked, this, &TfrmRichieste::cmdRifiutaClick);
    connect(ui->cmdScarta, &ClickablePicture::clicked, this, &TfrmRichieste::cmdScartaClick);
    connect(ui->cmdGuida, &ClickablePicture::clicked, this, &TfrmRichieste::cmdGuidaClick);
    connect(ui->cmdEsci, &ClickablePicture::clicked, this, &TfrmRichieste::cmdEsciClick);
    Keyboard::bind(ui->cmdIncolla, QKeySequence(Qt::CTRL | Qt::Key_V));
    Keyboard::bind(ui->cmdScarta, QKeySequence(Qt::Key_Delete));
    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape));
    Keyboard::tabOrder({ui->lstRichieste, ui->txtGiorno, ui->txtOra, ui->txtPersone, ui->txtNome, ui->txtTelefono,
                        ui->txtEmail, ui->txtNote, ui->txtTesto, ui->cmdIncolla, ui->cmdAccetta, ui->cmdRifiuta,
                        ui->cmdScarta, ui->cmdGuida, ui->cmdEsci});
    // The details follow the current row through this one connection, whether the user moves or
    // fill() chooses a row. No valid row empties them.
    connect(ui->lstRichieste, &QTreeWidget::currentItemChanged, this, [this] {
        if (const Requests::Entry* e = selected())
            showRequest(*e);
        else
            clearRequest();
    });
    // A check of the mailbox, or another computer's answer, shows here at once.
    connect(FolderWatch::forDataFolder(), &FolderWatch::storeChanged, this, [this] {
        // A hidden window skips the work, as showing it fills the list anyway. The id is passed by
        // value, so it outlives the entries that fill() throws away, and the same request stays
        // chosen.
        if (isVisible())
            fill(selected() ? selected()->id : 0);
    });
}

// Defined here and not in the header, where Ui::TfrmRichieste is only declared: unique_ptr needs
// the complete type to delete it.
TfrmRichieste::~TfrmRichieste() = default;

void TfrmRichieste::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Filling again then would move the choice back to the first row.
    if (!event->spontaneous())
        FormShow();
}

void TfrmRichieste::FormShow() {
    fill();
    ui->lstRichieste->setFocus();
}

QString TfrmRichieste::notice(int toRead) {
    // Zero and negative counts give an empty text; 1 has its own singular wording, and 3 gives "3
    // richieste da leggere".
    if (toRead <= 0)
        return {};
    return toRead == 1 ? QStringLiteral("1 richiesta da leggere")
                       : QStringLiteral("%1 richieste da leggere").arg(toRead);
}

// Reads the requests again and rebuilds the list, choosing the one with the given id. Row i of the
// tree is m_entries[i], and selected() relies on it, so the two must be rebuilt together and in
// the same order. Pointers and references into m_entries are dead after this call; whoever needs
// the request later must hold a copy.
void TfrmRichieste::fill(qint64 choose) {
    m_entries.clear();
    QString problem;
    {
        // The inner block destroys this Store before a row is chosen below: showing a request can
        // open the store again, for writing, through answer().
        Store store(AppEnv::dataFolder(), Store::Need::Read, 250);
        if (store.canRead()) {
            try {
                m_entries = Requests::all(store.db());
            } catch (const StoreError& e) {
                problem = QStringLiteral("Le richieste non si possono leggere: %1.").arg(StoreText::reason(e));
            }
        } else if (store.state() != Store::State::Absent) {
            // A store that does not exist yet is no problem, just an empty list. Any other state
            // that prevents reading is told in the status line.
            problem = store.problem();
        }
    }
    {
        // Clearing and adding rows could otherwise report a change of current item while tree and
        // m_entries do not match. The block ends before setCurrentItem(), whose signal is needed
        // to show the request.
        const QSignalBlocker block(ui->lstRichieste);
        ui->lstRichieste->clear();
        int toRead = 0;
        for (const Requests::Entry& e : m_entries) {
            // The tree owns the row from its construction, and clear() deletes it at the next
            // filling.
            auto* row = new QTreeWidgetItem(ui->lstRichieste);
            row->setText(Arrivata, e.arrived.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
            row->setText(Da, who(e));
            row->setText(Giorno, e.fields.day ? dayText(*e.fields.day) : QString());
            row->setText(Ora, e.fields.time ? e.fields.time->toString(QStringLiteral("HH:mm")) : QString());
            row->setText(Persone, e.fields.persons ? QString::number(*e.fields.persons) : QString());
            row->setTextAlignment(Persone, Qt::AlignRight | Qt::AlignVCenter);
            row->setText(Provenienza, Requests::sourceName(e.source));
            row->setText(Stato, stateText(e));
            row->setToolTip(Da,
                            e.senderAddress.isEmpty() ? who(e) : who(e) + QStringLiteral(" <%1>").arg(e.senderAddress));
            // Requests still to read are counted for the status line and set in bold over the
            // whole row; the others keep the normal font.
            if (e.state == Requests::State::ToRead) {
                ++toRead;
                QFont strong = row->font(Da);
                strong.setBold(true);
                for (int c = 0; c <= Stato; ++c)
                    row->setFont(c, strong);
            }
        }
        // The problem is looked at first, because a failed reading also leaves m_entries empty and
        // would pass for a mailbox without requests.
        ui->panInfo->setText(!problem.isEmpty() ? problem
                             : m_entries.empty()
                                 ? QStringLiteral("Nessuna richiesta di prenotazione.")
                                 : QStringLiteral("%1 richieste, %2 da leggere.").arg(m_entries.size()).arg(toRead));
    }
    // When no entry has the id looked for, as with the default 0 or a request gone meanwhile, the
    // first row is chosen.
    int row = 0;
    for (int i = 0; i < int(m_entries.size()); ++i)
        if (m_entries[size_t(i)].id == choose)
            row = i;
    // This runs showRequest() through the signal, which may mark the request as already booked and
    // call fill() once more. The inner call has then rebuilt everything, so nothing after this
    // line may use row or the old entries.
    if (!m_entries.empty())
        ui->lstRichieste->setCurrentItem(ui->lstRichieste->topLevelItem(row)); // shows it
    else
        clearRequest();
}

// A copy and not a pointer: the buttons go on using the request after fill() has replaced
// m_entries, for example to name the sender in the status line.
std::optional<Requests::Entry> TfrmRichieste::chosenOr(const QString& what) {
    if (const Requests::Entry* e = selected())
        return *e;
    Dialogs::warning(this, QStringLiteral("Scegliere nell'elenco la richiesta %1.").arg(what));
    return std::nullopt;
}

const Requests::Entry* TfrmRichieste::selected() const {
    // The index is -1 when no row is current. The upper limit also matters, since m_entries is
    // emptied before the tree is. The pointer returned is good only until the next fill().
    const int row = ui->lstRichieste->indexOfTopLevelItem(ui->lstRichieste->currentItem());
    return row >= 0 && row < int(m_entries.size()) ? &m_entries[size_t(row)] : nullptr;
}

void TfrmRichieste::clearRequest() {
    for (QLineEdit* e :
         {ui->txtGiorno, ui->txtOra, ui->txtPersone, ui->txtNome, ui->txtTelefono, ui->txtEmail, ui->txtNote})
        e->clear();
    ui->txtTesto->clear();
    ui->lblEsito->clear();
    ui->lblProfilo->clear();
}

void TfrmRichieste::showRequest(const Requests::Entry& entry) {
    const RequestText::Request& f = entry.fields;
    QString persons;
    // The children are part of the persons and are shown only with them: 4 persons of whom 2
    // children read "4 (2 bambini)".
    if (f.persons)
        persons = f.children ? QStringLiteral("%1 (%2 bambini)").arg(*f.persons).arg(*f.children)
                             : QString::number(*f.persons);
    const std::pair<QLineEdit*, QString> shown[] = {
        {ui->txtGiorno, f.day ? dayText(*f.day) : QString()},
        {ui->txtOra, f.time ? f.time->toString(QStringLiteral("HH:mm")) : QString()},
        {ui->txtPersone, persons},
        {ui->txtNome, f.name.value_or(QString())},
        {ui->txtTelefono, f.telephone.value_or(QString())},
        {ui->txtEmail, f.email.value_or(QString())},
        {ui->txtNote, f.notes.value_or(QString())},
    };
    for (const auto& [edit, value] : shown) {
        edit->setText(value);
        // Back to the start, or a value longer than its field would show its end.
        edit->setCursorPosition(0);
    }
    ui->txtTesto->setPlainText(
        entry.subject.isEmpty() ? entry.text : QStringLiteral("Oggetto: %1\n\n%2").arg(entry.subject, entry.text));

    // What Salva would say of the card made of it: the one answer the editor's save asks.
    QStringList said;
    // Missing notes, e-mail and telephone are not asked for here; the names of the other missing
    // fields are listed as still to be completed in the card.
    const QList<RequestText::Field> missing = f.missing();
    QStringList missingNames;
    for (RequestText::Field field : missing)
        if (field != RequestText::Field::Notes && field != RequestText::Field::Email &&
            field != RequestText::Field::Telephone)
            missingNames << RequestText::fieldName(field).toLower();
    if (!missingNames.isEmpty())
        said << QStringLiteral("Da completare nella scheda: %1.").arg(missingNames.join(QStringLiteral(", ")));
    bool alreadyBooked = false;
    // Without a day there is nothing to compare with the archive, so only the missing fields are
    // told.
    if (f.day) {
        // The card exists only for this check and is not saved.
        const TScheda card = cardOf(entry, mealOf(entry));
        if (const std::optional<ConflictReport> report = SaveGuard::report(card, 0)) {
            // One conflict with the same customer is enough to hold the request as already booked.
            for (const BookingConflict& c : report->conflicts)
                alreadyBooked = alreadyBooked || c.sameCustomer;
            QString question = ConflictQuestion(*report);
            // Only the warnings are wanted, not the question that closes them. The sentence must
            // match the one in ConflictQuestion() letter by letter, or it stays in the label; an
            // empty rest means that there is nothing to warn of.
            question.remove(QStringLiteral("Salvare comunque la scheda?"));
            question = question.simplified();
            said << (question.isEmpty() ? QStringLiteral("Salvando, nessun avviso: il giorno è libero per questa "
                                                         "richiesta.")
                                        : QStringLiteral("Salvando: ") + question);
            // Its meal paused: the times of that day the customer may be offered instead.
            const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250);
            if (settings && BookingPauses::holdingFor(*settings, card))
                said << otherTimesLine(*settings, entry);
        } else {
            said << QStringLiteral("L'archivio non si può leggere: nessun controllo sul giorno.");
        }
    }
    // The order of the tests matters: answer() writes to the store, so it comes last and only for
    // a request still to read. Once written, the state is no longer ToRead, so the fill() below
    // cannot come back here for the same request without end. If the writing fails, the request is
    // shown as it stands.
    if (alreadyBooked && entry.state == Requests::State::ToRead && answer(entry, Requests::State::AlreadyBooked)) {
        fill(entry.id); // listed again with its new state; shows it again
        return;
    }
    ui->lblEsito->setText(said.join(QLatin1Char(' ')));
    ui->lblEsito->setToolTip(ui->lblEsito->text());
    // The same choice of name as in the card, so that profile and card speak of the same customer.
    const QString profile = profileLine(f.name.value_or(entry.senderName));
    ui->lblProfilo->setText(profile);
    ui->lblProfilo->setToolTip(profile);
}

// Passes ToRead as the state to start from, so that of two computers answering the same request
// only the first succeeds. The reason of a failure goes to the status line and not to a dialog,
// since showRequest() also calls this while the user just moves through the list.
bool TfrmRichieste::answer(const Requests::Entry& entry, Requests::State to) {
    QString reason;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Write);
        // Noted before the test, for the case that the store cannot be written; a later failure
        // replaces it with its own reason.
        reason = store.problem();
        if (store.canWrite()) {
            if (Requests::setState(store.db(), entry.id, Requests::State::ToRead, to))
                return true;
            reason = QStringLiteral("La richiesta ha già avuto risposta su un altro computer.");
        }
    } catch (const StoreError& e) {
        reason = QStringLiteral("Motivo: %1.").arg(StoreText::reason(e));
    }
    ui->panInfo->setText(reason);
    return false;
}

qint64 TfrmRichieste::paste(const QString& text) {
    // A text of blanks only counts as nothing to paste. Otherwise the text is kept as copied, its
    // outer blanks included.
    if (text.trimmed().isEmpty()) {
        Dialogs::warning(this, QStringLiteral("Non c'è testo da incollare: copiare prima il messaggio della "
                                              "richiesta."));
        return 0;
    }
    const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250);
    Requests::Entry entry;
    entry.source = Requests::Source::Message;
    // The date comes from AppEnv::today() and only the time from the clock, so the arrival agrees
    // with the day the reading starts from.
    entry.arrived = QDateTime(AppEnv::today(), QTime::currentTime());
    // The limit is 65536 characters. The fields are read from the shortened text, so they cannot
    // hold anything that the stored text does not show.
    entry.text = text.left(64 * 1024); // a message, not a book: what is past this is not a request's
    RequestText::Context context;
    context.arrived = AppEnv::today();
    context.today = AppEnv::today();
    // A borrowed pointer, null when the settings cannot be read: the local settings must live
    // until read() has returned.
    context.settings = settings.get();
    entry.fields = RequestText::read(entry.text, context);
    QString reason;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Write);
        reason = store.problem();
        if (store.canWrite()) {
            const qint64 id = Requests::add(store.db(), entry);
            // fill() writes its own count in the status line, so the message about the pasting has
            // to follow it.
            fill(id);
            QStringList warnings;
            for (const RequestText::Warning& w : entry.fields.warnings)
                warnings << w.text;
            ui->panInfo->setText(warnings.isEmpty() ? QStringLiteral("La richiesta incollata è nell'elenco.")
                                                    : warnings.join(QLatin1Char(' ')));
            return id;
        }
    } catch (const StoreError& e) {
        reason = QStringLiteral("Motivo: %1.").arg(StoreText::reason(e));
    }
    // Reached when the store cannot be written or the adding failed. The id 0 then tells the
    // caller that nothing was stored.
    Dialogs::error(this, QStringLiteral("Attenzione: la richiesta non si può salvare nel file %1; nulla è stato "
                                        "cambiato.\n\n%2")
                             .arg(QString::fromLatin1(Store::FileName), reason));
    return 0;
}

void TfrmRichieste::cmdIncollaClick() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A clipboard that holds no text, such as a picture, becomes an empty string and gets the
    // warning of paste().
    paste(data && data->hasText() ? data->text() : QString());
}

void TfrmRichieste::cmdAccettaClick() {
    const std::optional<Requests::Entry> chosen = chosenOr(QStringLiteral("da accettare"));
    if (!chosen)
        return;
    // Only a request still to read can go on; this also stops one that showRequest() has marked as
    // already booked.
    if (chosen->state != Requests::State::ToRead) {
        Dialogs::information(this, QStringLiteral("La richiesta di %1 è già stata trattata: %2.")
                                       .arg(who(*chosen), stateText(*chosen).toLower()));
        return;
    }
    // Set before closing, as the opener asks toAccept() once the window is closed. The state in
    // the store is not touched here.
    m_toAccept = *chosen;
    close();
}

void TfrmRichieste::book(const Requests::Entry& entry) {
    // The editor is used, not created: without it the call does nothing.
    if (!frmArchivio_Scadenze)
        return;
    if (!frmArchivio_Scadenze->isVisible()) {
        // The editor appears before the startup window goes, so there is no moment with neither on
        // screen. When the editor is already visible, the startup window is left as it is.
        frmArchivio_Scadenze->show();
        if (frmAvvio)
            frmAvvio->hide();
    }
    frmArchivio_Scadenze->raise();
    frmArchivio_Scadenze->activateWindow();
    frmArchivio_Scadenze->prepareFromRequest(entry, mealOf(entry));
}

void TfrmRichieste::cmdRifiutaClick() {
    const std::optional<Requests::Entry> chosen = chosenOr(QStringLiteral("a cui rispondere"));
    if (!chosen)
        return;
    const Requests::Entry& entry = *chosen;
    if (entry.state != Requests::State::ToRead) {
        Dialogs::information(
            this,
            QStringLiteral("La richiesta di %1 è già stata trattata: %2.").arg(who(entry), stateText(entry).toLower()));
        return;
    }
    const RequestText::Request& f = entry.fields;
    std::vector<int> free;
    // Without day or persons there are no times to propose, and the settings are not asked for.
    if (f.day && f.persons) {
        const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250);
        if (settings)
            free = freeTimes(*settings, entry);
    }
    // In the language the request is written in (or the customer's own), Italian as ever.
    const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250);
    // A language can be set only when the settings were read, which is what allows *settings to be
    // used in the two choices below. Without one, the reply is the text of RequestReply.
    const auto language =
        settings ? GuestLanguage::forReply(AppEnv::dataFolder(), f.name.value_or(entry.senderName), entry.text, false)
                 : std::nullopt;
    // What the request lacks goes in as a null date, -1 for the hour and 0 for the persons.
    const QString text =
        language ? GuestMessages::refusalText(*settings, language, f.name.value_or(entry.senderName),
                                              f.day.value_or(QDate()), minutesOf(f.time), f.persons.value_or(0), free)
                 : RequestReply::refusalText(f.name.value_or(entry.senderName), f.day.value_or(QDate()),
                                             minutesOf(f.time), f.persons.value_or(0), free);
    const QString reply = RequestReply::address(
        f.email.value_or(entry.senderAddress), f.telephone.value_or(QString()),
        language ? GuestMessages::refusalSubject(*settings, language) : RequestReply::RefusalSubject, text);
    // Tested before the state is written, so a request that cannot be answered stays to read.
    if (reply.isEmpty()) {
        Dialogs::warning(this, QStringLiteral("La richiesta non ha un indirizzo e-mail né un numero di telefono a cui "
                                              "rispondere: nulla è stato cambiato."));
        return;
    }
    // The state is written before the reply is opened: when another computer has already answered,
    // the customer does not get a second reply from here.
    if (!answer(entry, Requests::State::Refused))
        return;
    TMisc::Open(reply);
    fill(entry.id);
    // After fill(), which would overwrite it; entry is the copy made by chosenOr(), so it can
    // still be used.
    ui->panInfo->setText(QStringLiteral("Risposta a %1 preparata: la richiesta è rifiutata.").arg(who(entry)));
}

void TfrmRichieste::cmdScartaClick() {
    const std::optional<Requests::Entry> chosen = chosenOr(QStringLiteral("da scartare"));
    if (!chosen)
        return;
    const Requests::Entry& entry = *chosen;
    // Only an accepted request is kept from being dropped; one refused or already booked can go.
    if (entry.state == Requests::State::Accepted) {
        Dialogs::information(this, QStringLiteral("La richiesta di %1 è stata accettata: è una prenotazione e non si "
                                                  "scarta.")
                                       .arg(who(entry)));
        return;
    }
    const QString question =
        QStringLiteral("Scartare la richiesta di %1 arrivata il %2?\r\n\r\nEsce dall'elenco con tutto il suo testo e "
                       "non torna più, nemmeno dalla casella di posta. Va scartato solo un messaggio che non è una "
                       "prenotazione.")
            .arg(who(entry), entry.arrived.toString(QStringLiteral("dd/MM/yyyy 'alle' HH:mm")));
    if (Dialogs::show(this, Dialogs::Kind::Confirmation, question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No,
                      Dialogs::No) != Dialogs::Yes)
        return;
    // The row below takes its place in the list (or the one above, for the last).
    const int row = ui->lstRichieste->indexOfTopLevelItem(ui->lstRichieste->currentItem());
    // With five rows, dropping row 2 gives 3, and dropping the last, row 4, gives 3. For the only
    // row it is -1, which becomes the id 0 below.
    const int next = row + 1 < int(m_entries.size()) ? row + 1 : row - 1;
    // The id is noted now because the row numbers shift once the request is gone.
    const qint64 nextId = next >= 0 ? m_entries[size_t(next)].id : 0;
    QString reason;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Write);
        reason = store.problem();
        if (store.canWrite()) {
            // False means that the store did not drop it, because another computer accepted or
            // removed it first.
            if (Requests::drop(store.db(), entry.id)) {
                fill(nextId);
                ui->panInfo->setText(QStringLiteral("La richiesta di %1 è stata scartata.").arg(who(entry)));
                return;
            }
            reason = QStringLiteral("La richiesta è stata accettata o tolta su un altro computer.");
        }
    } catch (const StoreError& e) {
        reason = QStringLiteral("Motivo: %1.").arg(StoreText::reason(e));
    }
    Dialogs::error(this, QStringLiteral("Attenzione: la richiesta di %1 non è stata scartata.\n\n%2").arg(who(entry), reason));
    // Shows what the store holds now; if the request is no longer there, the first row is chosen.
    fill(entry.id);
}

void TfrmRichieste::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::Richieste);
}

void TfrmRichieste::cmdEsciClick() {
    close();
}
