// The waiting list window.
#include "waitlist/ListaAttesa.h"
#include "editor/RowQuestion.h"
#include "ui_ListaAttesa.h"

#include "waitlist/WaitlistOffer.h"
#include "help/HelpTopics.h"
#include "archive/Windows1252.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/FolderWatch.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "service/Availability.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QShowEvent>
#include <QTreeWidgetItem>

#include <utility>

namespace {
// Numbers the columns of lstAttesa from 0, left to right. Stato must stay last: fill() greys a
// whole row by counting from 0 up to and including it.
enum Column { Giorno, Pasto, Orario, Persone, Cliente, Telefono, Note, Stato };

// Entries keep times as minutes after midnight: 1230 gives 1230 / 60 = 20 and 1230 % 60 = 30, so
// 20:30. Only 0 to 1439 make a valid time.
QTime timeOf(int minutes) {
    return QTime(minutes / 60, minutes % 60);
}

// The fixed pattern keeps the day before the month whatever the locale of the computer.
QString dayText(QDate date) {
    return Availability::weekdayName(date) + QLatin1Char(' ') + date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The reverse of timeOf: 20:30 gives 20 * 60 + 30 = 1230. Seconds are dropped.
int minutesOf(QTime time) {
    return time.hour() * 60 + time.minute();
}

// What the fields show of an entry.
bool sameFields(const WaitingList::Entry& a, const WaitingList::Entry& b) {
    // The id, the time the request was taken and its open or closed state are left out on purpose:
    // fromFields() cannot read them from the form, so comparing them would make untouched fields
    // look edited.
    return a.date == b.date && a.meal == b.meal && a.from == b.from && a.to == b.to && a.persons == b.persons &&
           a.name == b.name && a.telephone == b.telephone && a.note == b.note;
}
} // namespace

// Builds and connects the widgets only. Settings, dates and entries are loaded by FormShow() when
// the window is shown, so day is just remembered here.
TfrmListaAttesa::TfrmListaAttesa(QWidget* owner, QDate day)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmListaAttesa>()), m_firstDay(day) {
    ui->setupUi(this);
    fixFrame();
    Look::fillLightGrey(this);

    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 12);
    const QFont bold = Look::font(QStringLiteral("Tahoma"), 12, true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->panInfo, ui->lstAttesa, ui->chkTutti, ui->lblStato})
        w->setFont(tahoma);
    // Only labels with a buddy, the captions of input fields, turn bold; the other labels keep
    // their font.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy())
            l->setFont(bold);
    const QFont fields = Look::font(QStringLiteral("Verdana"), 12, true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->txtGiorno, ui->txtData, ui->txtPasto, ui->txtDalle, ui->txtAlle,
                                         ui->txtPersone, ui->txtCliente, ui->txtTelefono, ui->txtNote})
        w->setFont(fields);
    ui->lblStato->setStyleSheet(QStringLiteral("color: #1e6b3c;"));
    ui->lstAttesa->header()->setFont(bold);
    ui->lstAttesa->header()->setSectionsMovable(false);
    ui->lstAttesa->setAccessibleName(QStringLiteral("Clienti in lista d'attesa"));
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));
    ui->lblStato->setAccessibleName(QStringLiteral("Stato della richiesta"));
    Look::markFocus(ui->lstAttesa);
    // The columns fit the list beside its scroll bar: the notes take what is left, the state keeps
    // its width at the right (a long one shows whole in its tooltip).
    const std::pair<Column, int> widths[] = {{Giorno, 146},  {Pasto, 76},     {Orario, 96}, {Persone, 68},
                                             {Cliente, 160}, {Telefono, 124}, {Stato, 150}};
    for (const auto& [column, width] : widths)
        ui->lstAttesa->setColumnWidth(column, width);
    // Qt would otherwise widen the last column, Stato, to fill the list, and the Note column set
    // to stretch on the next line would lose that room.
    ui->lstAttesa->header()->setStretchLastSection(false);
    ui->lstAttesa->header()->setSectionResizeMode(Note, QHeaderView::Stretch);
    ui->lstAttesa->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->lstAttesa->headerItem()->setTextAlignment(Persone, Qt::AlignRight | Qt::AlignVCenter);
    ui->txtPersone->setAlignment(Qt::AlignCenter);

    const std::pair<ClickablePicture*, QString> commands[] = {
        {ui->cmdAggiungi, QStringLiteral("Aggiungi")},
        {ui->cmdModifica, QStringLiteral("Salva modifiche")},
        {ui->cmdElimina, QStringLiteral("Elimina")},
        {ui->cmdWhatsApp, QStringLiteral("WhatsApp")},
        {ui->cmdTrasforma, QStringLiteral("Trasforma in prenotazione")},
        {ui->cmdGuida, QStringLiteral("Guida")},
        {ui->cmdEsci, QStringLiteral("Esci")},
    };
    for (const auto& [command, name] : commands)
        command->setAccessibleName(name);
    m_hints = {
        {ui->cmdAggiungi, QStringLiteral("Aggiunge alla lista d'attesa il cliente scritto nei campi.")},
        {ui->cmdModifica, QStringLiteral("Salva le modifiche alla richiesta scelta nell'elenco.")},
        {ui->cmdElimina, QStringLiteral("Toglie dalla lista d'attesa la richiesta scelta nell'elenco.")},
        {ui->cmdWhatsApp, QStringLiteral("Scrive con WhatsApp al cliente scelto che si è liberato un tavolo.")},
        {ui->cmdTrasforma, QStringLiteral("Apre l'archivio con una nuova scheda per il cliente scelto: la richiesta "
                                          "si chiude quando la scheda è salvata.")},
        {ui->cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
        {ui->cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")},
    };
    // Each hint serves twice: as the accessible description of its button and as the status line
    // text while the mouse is over it.
    for (auto it = m_hints.cbegin(); it != m_hints.cend(); ++it) {
        // The map stores plain QObject pointers, so this cast holds only while each key put in
        // m_hints is a ClickablePicture.
        static_cast<ClickablePicture*>(it.key())->setAccessibleDescription(it.value());
        connect(static_cast<ClickablePicture*>(it.key()), &ClickablePicture::hovered, this,
                [this, text = it.value()] { ui->panInfo->setText(text); });
    }
    connect(ui->cmdAggiungi, &ClickablePicture::clicked, this, &TfrmListaAttesa::cmdAggiungiClick);
    connect(ui->cmdModifica, &ClickablePicture::clicked, this, &TfrmListaAttesa::cmdModificaClick);
    connect(ui->cmdElimina, &ClickablePicture::clicked, this, &TfrmListaAttesa::cmdEliminaClick);
    connect(ui->cmdWhatsApp, &ClickablePicture::clicked, this, &TfrmListaAttesa::cmdWhatsAppClick);
    connect(ui->cmdTrasforma, &ClickablePicture::clicked, this, &TfrmListaAttesa::cmdTrasformaClick);
    connect(ui->cmdGuida, &ClickablePicture::clicked, this, &TfrmListaAttesa::cmdGuidaClick);
    connect(ui->cmdEsci, &ClickablePicture::clicked, this, &TfrmListaAttesa::cmdEsciClick);
    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    // Escape is tied to the Esci button rather than to closing the window, so that it goes through
    // cmdEsciClick() and its question about unsaved typing.
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape));
    Keyboard::tabOrder({ui->txtGiorno, ui->chkTutti, ui->lstAttesa, ui->txtData, ui->txtPasto, ui->txtDalle,
                        ui->txtAlle, ui->txtPersone, ui->txtCliente, ui->txtTelefono, ui->txtNote, ui->cmdAggiungi,
                        ui->cmdModifica, ui->cmdElimina, ui->cmdWhatsApp, ui->cmdTrasforma, ui->cmdGuida, ui->cmdEsci});
    connect(ui->imgLogo, &Picture::hovered, this, [this] { ui->panInfo->clear(); });
    clearStatusOver({this, ui->panContainer, ui->shpSfondo, ui->shpScheda, ui->lstAttesa->viewport()},
                    [this] { ui->panInfo->clear(); });

    // Picking a day means wanting that day alone. The box has to be unticked before fill(), which
    // ignores txtGiorno while it is ticked.
    connect(ui->txtGiorno, &QDateEdit::dateChanged, this, [this] {
        ui->chkTutti->setChecked(false);
        fill();
    });
    connect(ui->chkTutti, &QCheckBox::toggled, this, [this] { fill(); });
    // Reacts to a choice made in the list or by selectId(). fill() and follow() block this signal
    // while they rebuild the rows, and decide for themselves whether the fields may be replaced.
    connect(ui->lstAttesa, &QTreeWidget::currentItemChanged, this, [this] {
        if (const WaitingList::Entry* e = selected())
            showEntry(*e);
    });
    // Arrives for writes by any copy of the program, this window's own included, so follow() has
    // to cope with a list that has not changed.
    connect(FolderWatch::forDataFolder(), &FolderWatch::storeChanged, this, &TfrmListaAttesa::follow);
    // The meal follows the first arrival while the user has not chosen one.
    connect(ui->txtDalle, &QTimeEdit::timeChanged, this, [this](QTime time) {
        // A meal counts as not chosen by hand when the box is empty or holds a name from the
        // settings. A name typed freely, found nowhere in the list, is left alone.
        if (ui->txtPasto->currentText().trimmed().isEmpty() ||
            ui->txtPasto->findText(ui->txtPasto->currentText()) >= 0) {
            // A negative result means that no meal matches the time: the box then keeps what it
            // has, and the meals are not indexed with -1.
            const int meal = Availability::mealAt(m_settings, minutesOf(time));
            if (meal >= 0)
                ui->txtPasto->setCurrentText(m_settings.meals[meal].name);
        }
    });
}

TfrmListaAttesa::~TfrmListaAttesa() = default;

void TfrmListaAttesa::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Running FormShow() for those would wipe what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void TfrmListaAttesa::FormShow() {
    // Settings are read at each opening and come first: the meal names below and the default meal
    // in clearFields() depend on them.
    m_settings = SettingsStore::loadFrom(AppEnv::dataFolder(), 250).settings;
    ui->txtPasto->clear();
    for (const Settings::Meal& meal : m_settings.meals)
        ui->txtPasto->addItem(meal.name);
    const QDate today = AppEnv::today();
    ui->txtGiorno->setMinimumDate(today);
    ui->txtData->setMinimumDate(today);
    {
        // Without the block, dateChanged would untick chkTutti and read the store before the form
        // is ready.
        const QSignalBlocker block(ui->txtGiorno);
        // A first day of today or later is shown as it is; a past or invalid one gives way to
        // today, and the box below is then ticked so that all coming days are listed.
        ui->txtGiorno->setDate(m_firstDay.isValid() && m_firstDay >= today ? m_firstDay : today);
    }
    {
        const QSignalBlocker block(ui->chkTutti);
        ui->chkTutti->setChecked(!m_firstDay.isValid() || m_firstDay < today);
    }
    // Comes after the day and the box are set, because the date proposed for a new request is
    // taken from them.
    clearFields();
    fill();
    ui->txtCliente->setFocus();
    // Zero stands for no request. The exchange resets the id, so a later showing of the same
    // window does not choose it again. If the request is not among those listed nothing is chosen
    // and the focus stays on the customer's name.
    if (m_chooseOnShow != 0) {
        selectId(std::exchange(m_chooseOnShow, 0));
        if (selected())
            ui->lstAttesa->setFocus();
    }
}

// Reads the entries again and rebuilds the rows in the same order, so that row i always stands for
// m_entries[i]; selected() relies on this. Pointers obtained from selected() earlier are no longer
// valid afterwards. When reading fails the list is left empty and the reason takes the place of
// the count.
void TfrmListaAttesa::fill(bool showChosen) {
    const QDate today = AppEnv::today();
    // Has to be read before m_entries is cleared, since selected() looks the row up there. An id
    // is kept rather than a row number, because rows may move.
    const qint64 current = selected() ? selected()->id : 0; // chosen again once listed anew
    m_entries.clear();
    QString problem;
    {
        // The store is held only within this block and is released before the rows are built.
        Store store(AppEnv::dataFolder(), Store::Need::Read, 250);
        problem = store.problem();
        if (store.canRead()) {
            try {
                // With the box ticked the range starts today and has an invalid date as its end,
                // meaning no end; otherwise only the day in txtGiorno is read.
                m_entries = ui->chkTutti->isChecked() ? WaitingList::between(store.db(), today, QDate())
                                                      : WaitingList::on(store.db(), ui->txtGiorno->date());
            } catch (const StoreError& e) {
                problem = QStringLiteral("La lista d'attesa non si può leggere: %1.").arg(StoreText::reason(e));
            }
        }
    }
    // Clearing and refilling would otherwise report changes of the current row, and showEntry()
    // would overwrite the fields halfway through.
    const QSignalBlocker block(ui->lstAttesa);
    ui->lstAttesa->clear();
    for (const WaitingList::Entry& e : m_entries) {
        auto* row = new QTreeWidgetItem(ui->lstAttesa);
        row->setText(Giorno, dayText(e.date));
        row->setText(Pasto, e.meal);
        row->setText(Orario, WaitingList::window(e));
        row->setText(Persone, QString::number(e.persons));
        row->setTextAlignment(Persone, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(Cliente, e.name);
        row->setText(Telefono, e.telephone);
        row->setText(Note, e.note);
        row->setText(Stato, WaitlistOffer::state(e));
        row->setToolTip(Stato, row->text(Stato));
        row->setToolTip(Note, e.note);
        row->setToolTip(Cliente, e.name);
        // A request no longer open is greyed over its whole row, while its state stays readable in
        // the last column.
        if (!e.isOpen())
            for (int c = 0; c <= Stato; ++c)
                row->setForeground(c, QColor(0x6b, 0x6b, 0x6b));
    }
    // One entry gives "1 richiesta in lista d'attesa.", three give "3 richieste in lista
    // d'attesa." and none gives "0 richieste in lista d'attesa."
    ui->panInfo->setText(problem.isEmpty()
                             ? QStringLiteral("%1 in lista d'attesa.")
                                   .arg(m_entries.size() == 1 ? QStringLiteral("1 richiesta")
                                                              : QStringLiteral("%1 richieste").arg(m_entries.size()))
                             : problem);
    // Signals are still blocked here, so choosing the row does not fill the fields; showEntry() is
    // called by hand, and only if the caller allows it. An entry that is no longer listed leaves
    // no row chosen and the fields as they were.
    if (current) {
        for (int i = 0; i < int(m_entries.size()); ++i)
            if (m_entries[size_t(i)].id == current)
                ui->lstAttesa->setCurrentItem(ui->lstAttesa->topLevelItem(i));
        if (showChosen && selected())
            showEntry(*selected());
    }
}

// The entry the user chose stays chosen, the entries in view stay in view and the focus stays where
// it is. The fields follow the chosen entry only while they still show it as it was: what the user
// has typed there is never overwritten.
void TfrmListaAttesa::follow() {
    // A hidden window needs no refresh: FormShow() reads everything again when it is next shown.
    if (!isVisible())
        return;
    QTreeWidget* list = ui->lstAttesa;
    // A copy, not the pointer: fill() below replaces the vector the pointer leads into.
    const std::optional<WaitingList::Entry> before = selected() ? std::optional(*selected()) : std::nullopt;
    // With nothing chosen this is false, yet a new request being typed is still kept: fill() then
    // chooses no row, and the fields are only refilled for a chosen one.
    const bool typed = before && !sameFields(fromFields(), *before);
    const int rowBefore = list->indexOfTopLevelItem(list->currentItem());
    // The row at the top edge of the view is remembered by its id, because entries added or
    // removed above it change its number. An empty list gives -1, and so id 0.
    const int topRow = list->indexOfTopLevelItem(list->itemAt(0, 0));
    const qint64 topId = topRow >= 0 && topRow < int(m_entries.size()) ? m_entries[size_t(topRow)].id : 0;
    const int scrolled = list->verticalScrollBar()->value();
    const std::vector<WaitingList::Entry> listed = m_entries;
    const QString said = ui->panInfo->text();

    // Called with false so that the fields are left to the checks below, which know whether the
    // user has been typing.
    fill(false);
    // Nothing new (the notice of this window's own write, mostly): the status line keeps what it said.
    if (m_entries == listed)
        ui->panInfo->setText(said);

    if (before && !selected()) {
        // Removed on the other computer. The entry now nearest its place is chosen, unless the user
        // was changing the removed one: then nothing is, so that Salva modifiche cannot put those
        // changes on another customer's request.
        if (!typed && !m_entries.empty()) {
            // Blocked because the fields are filled once, further down, where the new choice is
            // seen to differ from the one before.
            const QSignalBlocker block(list);
            // The same row number now holds the following entry. If the last one was removed the
            // number is cut back: row 4 of five entries becomes min(4, 3) = 3, the new last row.
            // The check for an empty list keeps this from reaching -1.
            list->setCurrentItem(list->topLevelItem(std::min(rowBefore, int(m_entries.size()) - 1)));
        }
        ui->panInfo->setText(
            QStringLiteral("La richiesta di %1 è stata tolta dalla lista su un altro computer.").arg(before->name));
        if (!selected())
            m_removedElsewhere = before; // Salva modifiche says so, instead of asking for a choice
    }
    // Fields are refilled only if the chosen entry differs from the earlier one. Refilling them
    // with the same values would needlessly disturb the field the user is in.
    if (!typed && selected() && !(before && *selected() == *before))
        showEntry(*selected());

    QTreeWidgetItem* top = nullptr;
    for (int i = 0; topId && i < int(m_entries.size()); ++i)
        if (m_entries[size_t(i)].id == topId)
            top = list->topLevelItem(i);
    // Going back to the same entry keeps the view steady even when rows were inserted above it.
    // The old scroll position serves only when that entry has gone or there was none.
    if (top)
        list->scrollToItem(top, QAbstractItemView::PositionAtTop);
    else
        list->verticalScrollBar()->setValue(scrolled);
}

// Works on the entries already listed, so fill() must come first when the store has changed. An id
// that is not listed leaves choice and fields untouched.
void TfrmListaAttesa::selectId(qint64 id) {
    for (int i = 0; i < int(m_entries.size()); ++i)
        if (m_entries[size_t(i)].id == id) {
            // If the row is already the current one Qt sends no change signal, as after fill() has
            // chosen it again; the explicit showEntry() makes sure the fields are filled in that
            // case too.
            ui->lstAttesa->setCurrentItem(ui->lstAttesa->topLevelItem(i));
            showEntry(m_entries[size_t(i)]);
        }
}

// The pointer leads into m_entries and lasts only until the next fill(). Callers that open a
// dialog or refresh the list before they are done need a copy. With no current row the index is -1
// and the result is null.
const WaitingList::Entry* TfrmListaAttesa::selected() const {
    const int row = ui->lstAttesa->indexOfTopLevelItem(ui->lstAttesa->currentItem());
    return row >= 0 && row < int(m_entries.size()) ? &m_entries[size_t(row)] : nullptr;
}

void TfrmListaAttesa::showEntry(const WaitingList::Entry& e) {
    m_removedElsewhere.reset();
    ui->txtData->setDate(e.date);
    // Setting the time may trigger the handler that proposes a meal, so the entry's own meal is
    // set after it; the other way round the proposal could replace the stored meal.
    ui->txtDalle->setTime(timeOf(e.from));
    ui->txtAlle->setTime(timeOf(e.to));
    ui->txtPasto->setCurrentText(e.meal);
    ui->txtPersone->setValue(e.persons);
    ui->txtCliente->setText(e.name);
    ui->txtTelefono->setText(e.telephone);
    ui->txtNote->setText(e.note);
    // Read back from the widgets instead of copied from the entry: a value that a field trims or
    // limits would otherwise look like typing when the window is closed.
    m_inFields = fromFields();
    // fromFields() does not fill the id. Set here, it tells cmdEsciClick() that an existing
    // request is being edited and not a new one.
    m_inFields.id = e.id;
    ui->lblStato->setText(
        e.isOpen()
            ? QStringLiteral("Richiesta presa il %1.").arg(e.taken.toString(QStringLiteral("dd/MM/yyyy 'alle' HH:mm")))
            : WaitlistOffer::state(e) + QLatin1Char('.'));
}

// Prepares the form for a new request: the listed day, or today when all days are listed, from
// 20:00 to 21:00 for two persons. It does not touch the choice in the list.
void TfrmListaAttesa::clearFields() {
    m_removedElsewhere.reset();
    ui->txtData->setDate(ui->chkTutti->isChecked() ? AppEnv::today() : ui->txtGiorno->date());
    // Emptied first, so that a meal typed freely for the previous request does not stop the time
    // handler from proposing one.
    ui->txtPasto->setCurrentText(QString());
    ui->txtDalle->setTime(QTime(20, 0));
    ui->txtAlle->setTime(QTime(21, 0));
    // Needed besides the time handler, which does not run if the field was already at 20:00. 20 *
    // 60 = 1200 is that time in minutes.
    if (const int meal = Availability::mealAt(m_settings, 20 * 60); meal >= 0)
        ui->txtPasto->setCurrentText(m_settings.meals[size_t(meal)].name);
    ui->txtPersone->setValue(2);
    ui->txtCliente->clear();
    ui->txtTelefono->clear();
    ui->txtNote->clear();
    ui->lblStato->clear();
    // The defaults become the reference for unsaved typing, so an untouched empty form closes
    // without a question.
    m_inFields = fromFields();
}

// Gives only what the form holds, with spaces at both ends of the texts removed. The caller adds
// the rest: cmdAggiungiClick() the time taken, cmdModificaClick() the id.
WaitingList::Entry TfrmListaAttesa::fromFields() const {
    WaitingList::Entry e;
    e.date = ui->txtData->date();
    e.meal = ui->txtPasto->currentText().trimmed();
    e.from = minutesOf(ui->txtDalle->time());
    e.to = minutesOf(ui->txtAlle->time());
    e.persons = ui->txtPersone->value();
    e.name = ui->txtCliente->text().trimmed();
    e.telephone = ui->txtTelefono->text().trimmed();
    e.note = ui->txtNote->text().trimmed();
    return e;
}

// True means only that the change ran without a StoreError. A change refused because the request
// was altered elsewhere also returns true and is reported through the caller's captured variable,
// which must be checked separately. On false the user has already been told why.
bool TfrmListaAttesa::write(const std::function<void(Sql::Database&)>& change) {
    Store store(AppEnv::dataFolder(), Store::Need::Write);
    QString reason = store.problem();
    if (store.canWrite()) {
        try {
            change(store.db());
            return true;
        } catch (const StoreError& e) {
            reason = QStringLiteral("Motivo: %1.").arg(StoreText::reason(e));
        }
    }
    Dialogs::error(this, QStringLiteral("Attenzione: la lista d'attesa non si può salvare nel file %1; nulla è stato "
                                        "cambiato.\n\n%2")
                             .arg(QString::fromLatin1(Store::FileName), reason));
    return false;
}

void TfrmListaAttesa::cmdAggiungiClick() {
    WaitingList::Entry e = fromFields();
    // The date comes from AppEnv::today(), like the other dates of this window, and only the time
    // of day from the clock.
    e.taken = QDateTime(AppEnv::today(), QTime::currentTime());
    if (const auto problem = WaitingList::check(e, AppEnv::today())) {
        Dialogs::warning(this, QStringLiteral("Attenzione: ") + *problem);
        return;
    }
    if (!acceptIfClosed(e))
        return;
    qint64 id = 0;
    if (!write([&](Sql::Database& db) { id = WaitingList::add(db, e); }))
        return;
    // The day is turned before fill(), so that the new entry is among those listed and selectId()
    // can find it. Choosing it also refills the fields, which then no longer count as unsaved
    // typing.
    const bool turned = turnToDayOf(e);
    fill();
    selectId(id);
    ui->panInfo->setText(turned ? QString::fromUtf8("%1 è in lista d'attesa per %2: l'elenco mostra ora quel giorno.")
                                      .arg(e.name, dayText(e.date))
                                : QStringLiteral("%1 è in lista d'attesa.").arg(e.name));
}

bool TfrmListaAttesa::acceptIfClosed(const WaitingList::Entry& entry) {
    // Only what the owner has set closes a day: the default meals are open every day, with no closures.
    // The hours are not asked about: the window of arrival may start before the meal does.
    const int meal = Availability::mealOf(m_settings, Cp1252::encode(entry.meal), entry.from);
    // An empty line means that nothing closes that day or meal, and the request goes on without a
    // question.
    const QString closed = Availability::closedLine(m_settings, entry.date, -1, meal);
    if (closed.isEmpty())
        return true;
    // No is the default button, so pressing Enter by habit does not put anyone on the list for a
    // closed day.
    return Dialogs::show(this, Dialogs::Kind::Confirmation,
                         closed + QStringLiteral("\n\nMettere comunque %1 in lista d'attesa per quel giorno?")
                                      .arg(entry.name),
                         Dialogs::Buttons(Dialogs::Yes) | Dialogs::No, Dialogs::No) == Dialogs::Yes;
}

bool TfrmListaAttesa::turnToDayOf(const WaitingList::Entry& entry) {
    // With all days listed, or the right day already shown, there is nothing to turn.
    if (ui->chkTutti->isChecked() || ui->txtGiorno->date() == entry.date)
        return false;
    const QSignalBlocker block(ui->txtGiorno); // the caller lists the entries again
    ui->txtGiorno->setDate(entry.date);
    return true;
}

void TfrmListaAttesa::cmdModificaClick() {
    const WaitingList::Entry* chosen = selected();
    // Tested before the general case, since in both no row is chosen: here the fields still hold
    // changes to a request that has vanished, and asking for a choice would mislead.
    if (!chosen && m_removedElsewhere) {
        tellRemovedElsewhere(*m_removedElsewhere);
        return;
    }
    if (!chosen) {
        Dialogs::warning(this, QStringLiteral("Scegliere nell'elenco la richiesta da modificare."));
        return;
    }
    WaitingList::Entry e = fromFields();
    e.id = chosen->id;
    if (const auto problem = WaitingList::check(e, AppEnv::today())) {
        Dialogs::warning(this, QStringLiteral("Attenzione: ") + *problem);
        return;
    }
    // Asked only if the day or the meal changes. Correcting a telephone number on a request
    // already accepted for a closed day does not bring the question back.
    if ((e.date != chosen->date || e.meal != chosen->meal) && !acceptIfClosed(e))
        return;
    // Written only while the request is still as listed: a change made meanwhile on another computer
    // (an edit, a removal, a booking made of it) is asked about first.
    const WaitingList::Entry loaded = *chosen;
    // Stays empty when the update was made; otherwise it carries the request as the store has it
    // now.
    std::optional<WaitingList::Stale> stale;
    if (!write([&](Sql::Database& db) { stale = WaitingList::updateIfUnchanged(db, e, loaded); }))
        return;
    // A true answer means that the user chose to overwrite and the write succeeded, so the steps
    // below apply just as after a plain save.
    if (stale && !settleStale(*stale, loaded, &e))
        return;
    const bool turned = turnToDayOf(e);
    fill();
    selectId(e.id);
    ui->panInfo->setText(QStringLiteral("Le modifiche alla richiesta di %1 sono state salvate.").arg(e.name) +
                         (turned ? QString::fromUtf8(" È per %1: l'elenco mostra ora quel giorno.").arg(dayText(e.date))
                                 : QString()));
}

void TfrmListaAttesa::tellRemovedElsewhere(const WaitingList::Entry& removed) {
    Dialogs::warning(this, QString::fromUtf8("La richiesta di %1 non è più in lista d'attesa: è stata tolta su un "
                                             "altro computer. Nulla è stato salvato.")
                               .arg(removed.name));
}

// Another computer changed the request after this window listed it. True when ours was written
// (Sovrascrivi); otherwise nothing was written and the window shows the list as it is now, or keeps
// ours on screen (Annulla). ours: the fields to write, none for a removal.
bool TfrmListaAttesa::settleStale(const WaitingList::Stale& stale, const WaitingList::Entry& loaded,
                                  const WaitingList::Entry* ours) {
    // No stored version means the request has been removed, so there is nothing to compare or
    // overwrite. The refreshed list drops it, while the fields keep what was typed.
    if (!stale.theirs) {
        tellRemovedElsewhere(loaded);
        fill();
        return false;
    }
    const WaitingList::Entry& theirs = *stale.theirs;
    const WaitingList::Entry yours = ours ? *ours : theirs;
    QStringList lines;
    // Put first, because a request closed meanwhile matters more to the decision than any single
    // field.
    if (!theirs.isOpen())
        lines << WaitlistOffer::state(theirs);
    if (ours) {
        const auto day = [](QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
        RowQuestion::addLine(lines, QStringLiteral("Giorno"), day(theirs.date), day(yours.date));
        RowQuestion::addLine(lines, QStringLiteral("Pasto"), theirs.meal, yours.meal);
        RowQuestion::addLine(lines, QStringLiteral("Orario"), WaitingList::window(theirs), WaitingList::window(yours));
        RowQuestion::addLine(lines, QStringLiteral("Persone"), QString::number(theirs.persons),
                             QString::number(yours.persons));
        RowQuestion::addLine(lines, QStringLiteral("Cliente"), theirs.name, yours.name);
        RowQuestion::addLine(lines, QStringLiteral("Telefono"), theirs.telephone, yours.telephone);
        RowQuestion::addLine(lines, QStringLiteral("Note"), theirs.note, yours.note);
    }
    const QString first =
        ours ? QString::fromUtf8("La richiesta di %1 è stata modificata su un altro computer dopo che l'avete vista.")
                   .arg(loaded.name)
             : QString::fromUtf8("La richiesta di %1 è stata modificata su un altro computer dopo che l'avete vista: "
                                 "Sovrascrivi la toglie comunque.")
                   .arg(loaded.name);
    switch (RowQuestion::ask(this, first, lines)) {
    // The second attempt is checked against theirs, the version the user has just agreed to
    // replace, and no longer against the one first listed. Anything written while the question was
    // open is therefore still noticed.
    case SaveGuard::StaleChoice::Overwrite: {
        std::optional<WaitingList::Stale> again;
        const bool written = write([&](Sql::Database& db) {
            again =
                ours ? WaitingList::updateIfUnchanged(db, *ours, theirs) : WaitingList::removeIfUnchanged(db, theirs);
        });
        // A failed write ends here, already reported. If yet another version turned up, the
        // question is asked again with that one, and theirs becomes the version last seen; this
        // repeats until a write goes through or the user gives up.
        return written && (!again || settleStale(*again, theirs, ours));
    }
    case SaveGuard::StaleChoice::Reload:
        fill();
        // Fills the fields with the stored version and so discards what was typed in them.
        selectId(loaded.id);
        // This also happens when the request was moved to a day other than the one listed. Its
        // fields are then shown although no row is chosen.
        if (std::none_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.id == theirs.id; }))
            showEntry(theirs); // closed, and the list shows open requests only
        ui->panInfo->setText(QStringLiteral("Mostrata la richiesta com'è ora sull'altro computer."));
        return false;
    case SaveGuard::StaleChoice::Cancel:
        break;
    }
    return false;
}

void TfrmListaAttesa::cmdEliminaClick() {
    const WaitingList::Entry* chosen = selected();
    if (!chosen) {
        Dialogs::warning(this, QStringLiteral("Scegliere nell'elenco la richiesta da togliere."));
        return;
    }
    // Copied before the question, because the list can be read again while it is open. The copy is
    // also the version the removal is checked against.
    const WaitingList::Entry e = *chosen;
    if (Dialogs::show(this, Dialogs::Kind::Confirmation,
                      QStringLiteral("Togliere dalla lista d'attesa la richiesta di %1?").arg(WaitingList::describe(e)),
                      Dialogs::Buttons(Dialogs::Yes) | Dialogs::No, Dialogs::No) != Dialogs::Yes)
        return;
    std::optional<WaitingList::Stale> stale;
    if (!write([&](Sql::Database& db) { stale = WaitingList::removeIfUnchanged(db, e); }))
        return;
    // The null pointer tells settleStale() that this is a removal, so that it shows no field
    // comparison and removes the request on overwriting.
    if (stale && !settleStale(*stale, e, nullptr))
        return;
    // After the refresh no row stands for the removed request, but the fields would still show it;
    // clearing them also resets the reference for unsaved typing.
    fill();
    clearFields();
}

void TfrmListaAttesa::cmdWhatsAppClick() {
    const WaitingList::Entry* chosen = selected();
    if (!chosen) {
        Dialogs::warning(this, QStringLiteral("Scegliere nell'elenco il cliente a cui scrivere."));
        return;
    }
    // A copy: the list may be read again while the message is being written (another copy's change).
    const WaitingList::Entry entry = *chosen;
    WaitlistOffer::writeTo(this, m_settings, entry, entry.from);
}

void TfrmListaAttesa::cmdTrasformaClick() {
    const WaitingList::Entry* chosen = selected();
    if (!chosen) {
        Dialogs::warning(this, QStringLiteral("Scegliere nell'elenco la richiesta da trasformare in prenotazione."));
        return;
    }
    // A request already closed cannot be booked a second time; its state is told instead and the
    // window stays open.
    if (!chosen->isOpen()) {
        Dialogs::information(this, WaitlistOffer::state(*chosen) + QLatin1Char('.'));
        return;
    }
    // Set before closing, since the opener reads toBook() afterwards and takes an empty value to
    // mean that no booking was asked for. The entry goes along as listed, not as typed in the
    // fields.
    m_toBook = *chosen;
    close();
}

void TfrmListaAttesa::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::ListaAttesa);
}

// A request typed and not yet added, or changes not yet saved, are asked about before they are
// lost; Enter keeps them.
void TfrmListaAttesa::cmdEsciClick() {
    const WaitingList::Entry typed = fromFields();
    // Compared with the fields as last filled, so typing something and then restoring it does not
    // count as a change.
    if (!sameFields(typed, m_inFields)) {
        const QString question =
            m_inFields.id != 0
                ? QStringLiteral("Le modifiche alla richiesta di %1 non sono salvate. Uscire senza salvarle?")
                      .arg(m_inFields.name)
                : QString::fromUtf8("La richiesta scritta nei campi non è stata aggiunta alla lista d'attesa. "
                                    "Uscire senza aggiungerla?");
        // Any answer other than Yes leaves the window open with the typing intact.
        if (Dialogs::show(this, Dialogs::Kind::Confirmation, question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No,
                          Dialogs::No) != Dialogs::Yes)
            return;
    }
    close();
}
