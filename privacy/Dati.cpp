// The personal data window: erase a customer, anonymise the old cards.
#include "privacy/Dati.h"
#include "ui_Dati.h"

#include "privacy/AnonymiseRun.h"
#include "privacy/EraseQuestion.h"

#include "archive/Text.h"
#include "backup/Backup.h"
#include "customers/CustomerBook.h"
#include "customers/CustomerKey.h"
#include "customers/ErasedCustomers.h"
#include "editor/ProfileWindow.h"
#include "help/HelpTopics.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"
#include "store/WaitingList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTime>
#include <QTreeWidgetItem>

#include <functional>

namespace {
// Finds the cards of one customer, or the bookings older than a number of months, and blanks their
// personal fields after a backup. A search ends in listCustomer, which fills m_listed and
// m_listedName; the customer erase works on that pair, so a search has to come first. Both erase
// commands ask a question and then call run, which handles the cards, updates the customer index
// and reports the result. A false from run means the backup failed, and ends either command before
// the waiting list is touched. Afterwards the customer on screen is read from the archive again.
enum Column { Data, Ora, Pasto, Persone, Cliente, Telefono };
// The popup shows name and telephone together, so the bare name needs a role of its own.
constexpr int kNameRole = Qt::UserRole + 1; // what choosing a line puts into the field

// A wait cursor while a command works on the disk.
class Busy {
public:
    // Qt keeps override cursors on a stack, so each set needs its restore. Tying the two to a
    // scope restores the cursor also when the archive throws.
    Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Busy() { QApplication::restoreOverrideCursor(); }
};

QString cards(int n) {
    return n == 1 ? QStringLiteral("1 scheda") : QStringLiteral("%1 schede").arg(n);
}

// The caller fills %1 with cards(n), then adds whose cards they are and keptFields(), which ends
// with the question itself.
QString erasedFields() {
    return QStringLiteral("Verranno cancellati nome, telefono, e-mail, richieste speciali e note di %1");
}

// The waiting list follows the cards: a customer's requests (by name or by a telephone of their
// cards; before `before` only, when their bookings to come are kept), or the requests of old days,
// lose name, telephone and note. A store that cannot be written is told.
void eraseWaiting(QWidget* parent, const std::function<void(Sql::Database&)>& erase) {
    if (!QFileInfo::exists(Store::pathIn(AppEnv::dataFolder())))
        return; // nothing was ever written there
    // Two failures share the box at the end: a store that does not open for writing leaves
    // problem() as the text, while a StoreError thrown by erase replaces it with its own reason.
    // Only a completed erase returns before the box.
    Store writable(AppEnv::dataFolder(), Store::Need::Write);
    QString failure = writable.problem();
    if (writable.canWrite()) {
        try {
            erase(writable.db());
            return;
        } catch (const StoreError& e) {
            failure = QStringLiteral("Motivo: %1.").arg(StoreText::reason(e));
        }
    }
    Dialogs::error(parent,
                   QStringLiteral("I dati della lista d'attesa non si sono potuti cancellare dal file %1.\n\n%2")
                       .arg(QString::fromLatin1(Store::FileName), failure));
}

QString keptFields() {
    return QStringLiteral("Le altre informazioni (data, ora, pasto, tavoli, persone, prezzo) restano per le "
                          "statistiche. Procedere?");
}
} // namespace

// The book, the completer and its model have the window as parent, so Qt deletes them with it.
TfrmDati::TfrmDati(QWidget* owner)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmDati>()), m_customers(new CustomerBook(this)),
      m_completer(new QCompleter(this)), m_offers(new QStandardItemModel(this)) {
    // Creates the widgets behind ui, so it has to run before anything below touches them.
    ui->setupUi(this);
    fixFrame();
    Look::fillLightGrey(this);

    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 12);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->panInfo, ui->lblEsito, ui->lstSchede, ui->lblCliente,
                                                      ui->lblTrovate, ui->lblMesi, ui->lblMesiUnita, ui->spnMesi})
        w->setFont(tahoma);
    ui->lblCliente->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lblMesi->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->txtCliente->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));
    ui->txtCliente->setAccessibleName(QStringLiteral("Cliente, per nome o telefono"));
    ui->lstSchede->setAccessibleName(QStringLiteral("Schede del cliente"));
    ui->lblTrovate->setAccessibleName(QStringLiteral("Schede trovate"));
    ui->spnMesi->setAccessibleName(QStringLiteral("Mesi"));
    ui->spnMesi->setAlignment(Qt::AlignCenter);
    ui->lstSchede->header()->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lstSchede->header()->setSectionsMovable(false);
    Look::markFocus(ui->lstSchede);
    // The Column values are positions in the list, so they must follow the order of the columns in
    // the form; showListed fills the cells by the same values.
    ui->lstSchede->setColumnWidth(Data, 110);
    ui->lstSchede->setColumnWidth(Ora, 70);
    ui->lstSchede->setColumnWidth(Pasto, 150);
    ui->lstSchede->setColumnWidth(Persone, 80);
    ui->lstSchede->setColumnWidth(Cliente, 230);
    ui->lstSchede->headerItem()->setTextAlignment(Persone, Qt::AlignRight | Qt::AlignVCenter);

    // The customer's profile (allergies, VIP, not to be accepted, notes), beside the search.
    m_cmdProfilo = new ClickablePicture(ui->panContainer);
    // This button is made here and not in the form, hence its object name, picture and place are
    // all set by hand.
    m_cmdProfilo->setObjectName(QStringLiteral("cmdProfilo"));
    m_cmdProfilo->setPicture(QStringLiteral(":/art/editor/ico_contatto.svg"));
    m_cmdProfilo->setGeometry(724, 81, 36, 36);
    m_cmdProfilo->setCursor(Qt::PointingHandCursor);
    const std::pair<ClickablePicture*, QString> commands[] = {
        {m_cmdProfilo, QStringLiteral("Profilo del cliente")},
        {ui->cmdCerca, QStringLiteral("Cerca")},
        {ui->cmdCancella, QStringLiteral("Cancella i dati del cliente")},
        {ui->cmdAnonimizza, QStringLiteral("Anonimizza le prenotazioni più vecchie")},
        {ui->cmdGuida, QStringLiteral("Guida")},
        {ui->cmdEsci, QStringLiteral("Esci")},
    };
    for (const auto& [command, name] : commands)
        command->setAccessibleName(name);
    m_hints = {
        {m_cmdProfilo, QStringLiteral("Visualizza e modifica il profilo del cliente scritto nel campo: allergie, "
                                      "cliente VIP, da non accettare, note.")},
        {ui->cmdCerca, QStringLiteral("Elenca le schede del cliente scritto nel campo.")},
        {ui->cmdCancella, QStringLiteral("Cancella nome, telefono, e-mail, richieste speciali e note delle schede "
                                         "elencate, dopo una copia di sicurezza.")},
        {ui->cmdAnonimizza, QStringLiteral("Cancella i dati personali delle prenotazioni concluse più vecchie dei "
                                           "mesi indicati, dopo una copia di sicurezza.")},
        {ui->cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
        {ui->cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")},
    };
    // The cast holds only while every key of m_hints is a ClickablePicture, as the six above are.
    // Each lambda keeps its own copy of the text, because the iterator is gone when the hover
    // comes.
    for (auto it = m_hints.cbegin(); it != m_hints.cend(); ++it)
        connect(static_cast<ClickablePicture*>(it.key()), &ClickablePicture::hovered, this,
                [this, text = it.value()] { ui->panInfo->setText(text); });
    connect(ui->cmdCerca, &ClickablePicture::clicked, this, &TfrmDati::cmdCercaClick);
    // Opens the profile of whoever is written in the field now, who need not be the customer
    // listed below.
    connect(m_cmdProfilo, &ClickablePicture::clicked, this,
            [this] { ProfileWindow::edit(this, Trimmed(ui->txtCliente->text())); });
    connect(ui->cmdCancella, &ClickablePicture::clicked, this, &TfrmDati::cmdCancellaClick);
    connect(ui->cmdAnonimizza, &ClickablePicture::clicked, this, &TfrmDati::cmdAnonimizzaClick);
    connect(ui->cmdGuida, &ClickablePicture::clicked, this, &TfrmDati::cmdGuidaClick);
    connect(ui->cmdEsci, &ClickablePicture::clicked, this, &TfrmDati::cmdEsciClick);
    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape)); // Esc leaves the window as Esci does
    // The profile button comes last in the tab order although it stands beside the search.
    Keyboard::tabOrder({ui->txtCliente, ui->cmdCerca, ui->lstSchede, ui->cmdCancella, ui->spnMesi, ui->cmdAnonimizza,
                        ui->cmdGuida, ui->cmdEsci, m_cmdProfilo});
    connect(ui->imgLogo, &Picture::hovered, this, [this] { ui->panInfo->clear(); });
    // The list is given by its viewport, since that is the widget under the mouse in a Qt scroll
    // area.
    clearStatusOver({this, ui->panContainer, ui->shpSfondo, ui->shpVecchie, ui->lblEsito, ui->lstSchede->viewport()},
                    [this] { ui->panInfo->clear(); });

    // The name field completes from the customer index, by name and by telephone number.
    m_completer->setModel(m_offers);
    // offerCompletions has already chosen the matches. Filtering again by prefix would drop the
    // customers found by telephone, whose names do not begin with the digits typed.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // What goes into the field is the name alone, without the telephone shown next to it.
    m_completer->setCompletionRole(kNameRole);
    m_completer->setMaxVisibleItems(10);
    m_completer->popup()->setFont(Look::font(QStringLiteral("Verdana"), 12, false, QFont::SansSerif));
    m_completer->popup()->setAccessibleName(QString::fromUtf8("Clienti già registrati"));
    ui->txtCliente->setCompleter(m_completer);
    // textEdited comes only from the user's typing, so the setText in listCustomer does not open
    // the popup again.
    connect(ui->txtCliente, &QLineEdit::textEdited, this, &TfrmDati::offerCompletions);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name) { listCustomer(name); });
    // Enter searches; with a name of the list chosen, the completer has put it into the field first.
    connect(ui->txtCliente, &QLineEdit::returnPressed, this, &TfrmDati::cmdCercaClick);
    // The index is built on a worker, so text typed before it was ready may have had no offers;
    // they are looked up again for what the field holds now.
    connect(m_customers, &CustomerBook::ready, this, [this] {
        if (ui->txtCliente->hasFocus() && !ui->txtCliente->text().isEmpty())
            offerCompletions(ui->txtCliente->text());
    });
    // Stays off until showListed has at least one card to erase.
    ui->cmdCancella->setEnabled(false);
}

// Defined where ui_Dati.h is included, because deleting the form through its smart pointer needs
// the complete type.
TfrmDati::~TfrmDati() = default;

void TfrmDati::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow for those would rebuild the index and take the focus away from
    // where the user left it.
    if (!event->spontaneous())
        FormShow();
}

void TfrmDati::FormShow() {
    m_customers->rebuild(AppEnv::dataFolder()); // on a worker thread: the window does not wait for it
    ui->lblEsito->setText(
        QStringLiteral("Cancellare i dati rende anonime le schede: restano data, ora, pasto, tavoli, persone e prezzo. "
                       "Prima di ogni cancellazione si salva una copia di sicurezza."));
    // Shows where the backups are kept, in the form of path the system uses.
    ui->lblEsito->setToolTip(QDir::toNativeSeparators(Backup::folderIn(AppEnv::dataFolder())));
    ui->txtCliente->setFocus();
}

void TfrmDati::offerCompletions(const QString& typed) {
    m_offers->clear();
    const CustomerIndex& index = m_customers->index();
    // Matches by name come first; those by telephone follow, unless the same name is already
    // there, so a customer who matches both ways is offered once.
    QList<CustomerInfo> found = index.startingWith(typed);
    for (const CustomerInfo& c : index.withTelephone(typed))
        if (std::none_of(found.cbegin(), found.cend(), [&](const CustomerInfo& f) { return f.name == c.name; }))
            found << c;
    for (const CustomerInfo& c : std::as_const(found)) {
        auto* item = new QStandardItem(
            c.telephone.isEmpty() ? c.name : QStringLiteral("%1   \u2014   %2").arg(c.name, c.telephone));
        // This is the text the completer puts into the field and passes to listCustomer.
        item->setData(c.name, kNameRole);
        item->setEditable(false);
        m_offers->appendRow(item);
    }
    // The focus is checked because the user may have moved on. With nothing to offer, a popup left
    // from the previous letters has to be closed.
    if (m_offers->rowCount() > 0 && ui->txtCliente->hasFocus())
        m_completer->complete();
    else
        m_completer->popup()->hide();
}

void TfrmDati::cmdCercaClick() {
    const QString typed = Trimmed(ui->txtCliente->text());
    if (typed.isEmpty()) {
        Dialogs::warning(this, QStringLiteral("Scrivere il nome o il telefono del cliente da cercare."));
        ui->txtCliente->setFocus();
        return;
    }
    // A telephone number stands for its customer when the index knows only one with it.
    QString name = typed;
    // A customer whose name is exactly the typed text wins over a telephone match. With no match
    // by telephone, or more than one, the text goes on as typed and is searched as a name.
    if (!m_customers->index().find(typed)) {
        const QList<CustomerInfo> byPhone = m_customers->index().withTelephone(typed, 2);
        if (byPhone.size() == 1)
            name = byPhone.first().name;
    }
    listCustomer(name);
}

// Every listing passes here: a search, a name chosen from the popup, and the refresh after an
// erase. The field is made to show the name listed, so that a telephone typed there gives way to
// its customer.
void TfrmDati::listCustomer(const QString& name) {
    m_completer->popup()->hide();
    if (ui->txtCliente->text() != name)
        ui->txtCliente->setText(name);
    try {
        // Lives inside the try block, so the normal cursor is back before the error box opens.
        Busy busy;
        m_listed = PersonalData::ofCustomer(AppEnv::dataFolder(), name);
    } catch (const ArchiveError& e) {
        m_listed.clear();
        showListed();
        Dialogs::error(this, Dialogs::archiveErrorText() + QStringLiteral("\n\n") + e.message());
        return;
    }
    // Set only after a successful read and before showListed, which writes this name beside the
    // number of cards.
    m_listedName = Trimmed(name);
    showListed();
}

void TfrmDati::showListed() {
    // Removes the rows but keeps the header; each new row belongs to the list, which deletes it at
    // the next clear.
    ui->lstSchede->clear();
    for (const PersonalData::Listed& l : m_listed) {
        auto* row = new QTreeWidgetItem(ui->lstSchede);
        const TScheda& c = l.card;
        row->setText(Data, Trimmed(c.get(Campo::Data)));
        row->setText(Ora, Trimmed(c.get(Campo::Ora)));
        row->setText(Pasto, Trimmed(c.get(Campo::Tipologia)));
        row->setText(Persone, Trimmed(c.get(Campo::Cel)));
        row->setText(Cliente, Trimmed(c.get(Campo::Contatto)));
        row->setText(Telefono, Trimmed(c.get(Campo::Tel)));
        row->setTextAlignment(Persone, Qt::AlignRight | Qt::AlignVCenter);
    }
    ui->cmdCancella->setEnabled(!m_listed.empty());
    // No name means nothing has been searched yet, so the label stays blank. Otherwise it tells
    // either that no card was found or how many, as in "3 schede di Rossi."
    if (m_listedName.isEmpty())
        ui->lblTrovate->clear();
    else if (m_listed.empty())
        ui->lblTrovate->setText(QStringLiteral("Nessuna scheda con dati personali di %1.").arg(m_listedName));
    else
        ui->lblTrovate->setText(QStringLiteral("%1 di %2.").arg(cards(int(m_listed.size())), m_listedName));
}

void TfrmDati::cmdCancellaClick() {
    if (m_listed.empty()) {
        Dialogs::warning(this, QStringLiteral("Cercare prima il cliente: le sue schede compaiono nell'elenco."));
        return;
    }
    // Bookings still to come are said first, and the past ones alone may be erased instead. Enter
    // answers No to every question here: it never erases.
    std::vector<PersonalData::Listed> chosen = m_listed;
    // chosen is a copy and m_listed stays whole: run compares the two to find the bookings kept,
    // and the telephones below are taken from all the cards.
    bool keepUpcoming = false;
    const QString upcoming = EraseQuestion::upcomingNote(m_listed, AppEnv::today());
    const auto coming = EraseQuestion::upcoming(m_listed, AppEnv::today()).size();
    QString before;
    // Three cases. Past and coming bookings mixed: a choice with three answers. All still to come:
    // their note is put before the plain question. None to come: the plain question alone. With 5
    // cards of which 2 are to come, past is 3, so Yes takes 5 and No takes 3.
    if (!upcoming.isEmpty() && coming < m_listed.size()) {
        const auto past = m_listed.size() - coming;
        // arg works on the literal only, not on the note before it, so a percent sign in the note
        // is left alone.
        const QString choice =
            upcoming +
            QStringLiteral("\r\n\r\nCancellare anche i loro dati?\r\n\r\nSì: tutte le %1.\r\nNo: solo %2 già "
                           "passat%3.\r\nAnnulla: nessuna.")
                .arg(cards(int(m_listed.size())),
                     past == 1 ? QStringLiteral("la scheda") : QStringLiteral("le %1 schede").arg(past),
                     past == 1 ? QStringLiteral("a") : QStringLiteral("e"));
        const Dialogs::Button answer =
            Dialogs::show(this, Dialogs::Kind::Confirmation, choice,
                          Dialogs::Buttons(Dialogs::Yes) | Dialogs::No | Dialogs::Cancel, Dialogs::No);
        if (answer == Dialogs::Cancel)
            return;
        // No does not mean refusal here: it drops the bookings to come from chosen, and the
        // question below still has to be answered with Yes.
        keepUpcoming = answer == Dialogs::No;
        if (answer == Dialogs::No)
            std::erase_if(chosen, [](const PersonalData::Listed& l) {
                return PersonalData::isUpcoming(l.card, AppEnv::today());
            });
    } else if (!upcoming.isEmpty()) {
        before = upcoming + QStringLiteral("\r\n\r\n");
    }
    // The count is that of chosen, so with 2 of 5 bookings kept it says "3 schede". The name is
    // joined after arg has run, so nothing in it can be taken for a placeholder.
    const QString question = before + erasedFields().arg(cards(int(chosen.size()))) + QStringLiteral(" di ") +
                             m_listedName + QStringLiteral(". ") + keptFields();
    if (Dialogs::show(this, Dialogs::Kind::Confirmation, question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No,
                      Dialogs::No) != Dialogs::Yes)
        return;
    // Also when the bookings to come are kept: an index may hold a telephone that only an erased
    // card gave, so every index forgets the customer, and its next build finds what is left.
    if (!run(chosen, m_listedName))
        return; // the backup failed, and the box said nothing was erased: the waiting list stays too
    // Collected from the cards as they were read before the erase, which still hold their
    // telephones; listCustomer below replaces them. Empty keys are left out, and a number on
    // several cards is taken once.
    QList<QByteArray> phones;
    for (const PersonalData::Listed& l : m_listed)
        if (const QByteArray key = CustomerKey::ofPhone(l.card.raw(Campo::Tel));
            !key.isEmpty() && !phones.contains(key))
            phones << key;
    // Today's date limits the erase to requests before it when bookings to come are kept; the null
    // date sets no limit.
    eraseWaiting(this, [&](Sql::Database& db) {
        WaitingList::eraseCustomer(db, m_listedName, phones, keepUpcoming ? AppEnv::today() : QDate());
    });
    // Reads the archive again, so m_listed holds the cards as they are now and the button goes off
    // when none is left.
    listCustomer(m_listedName);
}

void TfrmDati::cmdAnonimizzaClick() {
    const int months = ui->spnMesi->value();
    std::vector<PersonalData::Listed> old;
    AnonymiseRun lister(this); // on a worker: the window keeps painting, Annulla stops the search
    // False with no failure text means the user pressed Annulla, which needs no message.
    if (!lister.list(AppEnv::dataFolder(), AppEnv::today(), months, old)) {
        if (!lister.failure().isEmpty())
            Dialogs::error(this, Dialogs::archiveErrorText() + QStringLiteral("\n\n") + lister.failure());
        return;
    }
    // The cut-off is counted in calendar months, and addMonths falls back to the last day of a
    // shorter month: 3 months before 31 May is 28 or 29 February. Both calls use the same day.
    const auto anonymiseWaiting = [&] {
        PersonalData::forgetSetAsideBefore(AppEnv::dataFolder(), AppEnv::today().addMonths(-months));
        eraseWaiting(this,
                     [&](Sql::Database& db) { WaitingList::anonymiseBefore(db, AppEnv::today().addMonths(-months)); });
    };
    // Old requests can remain in the waiting list when no old card has personal data left, so they
    // are handled here as well.
    if (old.empty()) {
        anonymiseWaiting();
        Dialogs::information(
            this,
            QStringLiteral("Nessuna prenotazione più vecchia di %1 mesi contiene ancora dati personali.").arg(months));
        return;
    }
    const QString question =
        erasedFields().arg(cards(int(old.size()))) +
        (old.size() == 1 ? QStringLiteral(" più vecchia di %1 mesi. ") : QStringLiteral(" più vecchie di %1 mesi. "))
            .arg(months) +
        keptFields();
    if (Dialogs::show(this, Dialogs::Kind::Confirmation, question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No,
                      Dialogs::No) != Dialogs::Yes)
        return;
    // The empty name makes run use the worker with its progress window, and skip the steps that
    // forget a single customer.
    if (!run(old, QString()))
        return; // the backup failed: nothing was erased, in the store neither
    anonymiseWaiting();
    // The customer listed above may have had cards among those just anonymised.
    if (!m_listedName.isEmpty())
        listCustomer(m_listedName);
}

// Returns false only when the backup failed and nothing was erased. An archive error or a stop
// part-way still gives true, so the callers go on to the waiting list.
bool TfrmDati::run(const std::vector<PersonalData::Listed>& listed, const QString& forgetName) {
    const QString folder = AppEnv::dataFolder();
    // Passed by reference to the erase and read after the catch blocks too: its counts tell how
    // far the work got before an error.
    PersonalData::Outcome outcome;
    QString failure;
    bool backupFailed = false;
    if (forgetName.isEmpty()) { // anonymising: long, so on a worker, with a progress window
        AnonymiseRun worker(this);
        // The day is the program's own, the time that of the clock.
        worker.exec(folder, listed, QDateTime(AppEnv::today(), QTime::currentTime()));
        outcome = worker.outcome();
        failure = worker.failure();
        backupFailed = worker.backupFailed();
        // The worker's outcome names the erased cards by their index in listed, so their blank
        // form is worked out here, after the worker has ended and on the window's thread.
        for (int i : outcome.erasedIndexes) // the index learns them as for an erase
            m_customers->cardSaved(listed[size_t(i)].position, PersonalData::erased(listed[size_t(i)].card));
    } else {
        Busy busy;
        ui->panInfo->setText(QStringLiteral("Cancellazione dei dati in corso…"));
        try {
            PersonalData::eraseAfterBackup(folder, listed, QDateTime(AppEnv::today(), QTime::currentTime()), outcome);
        } catch (const PersonalData::BackupFailed& e) {
            failure = e.message();
            backupFailed = true;
        } catch (const ArchiveError& e) {
            failure = e.message();
        }
        ui->panInfo->clear();
    }
    // The index forgets at once what was erased, also when the run stopped part-way.
    for (const PersonalData::Listed& r : outcome.rewritten)
        m_customers->cardSaved(r.position, r.card);
    // When every card was skipped nothing was erased, and the customer's profile and traces stay.
    if (!forgetName.isEmpty() && outcome.erased > 0) {
        ErasedCustomers::record(forgetName);             // every customer index of the program, this window's too
        PersonalData::forgetProfile(folder, forgetName); // allergies and notes go with the customer
        std::vector<PersonalData::Listed> kept;          // bookings to come the owner chose to keep
        // The bookings kept are those listed on screen but not handed to this run, told apart by
        // their position in the archive. With 5 on screen and 3 handed over, kept gets 2; when all
        // were chosen it is empty.
        for (const PersonalData::Listed& l : m_listed)
            if (std::none_of(listed.begin(), listed.end(),
                             [&](const PersonalData::Listed& e) { return e.position == l.position; }))
                kept.push_back(l);
        PersonalData::forgetTraces(folder, forgetName, listed, kept);
    }

    // Starts with a space because it is appended to other sentences, and stays empty when no card
    // was skipped.
    QString skipped;
    if (outcome.skipped == 1)
        skipped = QStringLiteral(" 1 scheda, cambiata nel frattempo da un altro utente o non più nell'archivio, non è "
                                 "stata toccata.");
    else if (outcome.skipped > 1)
        skipped = QStringLiteral(" %1 schede, cambiate nel frattempo da un altro utente o non più nell'archivio, non "
                                 "sono state toccate.")
                      .arg(outcome.skipped);
    // Tested before the general failure, since failure holds a text in this case too and the
    // message has to say that nothing was erased.
    if (backupFailed) {
        Dialogs::error(this, QStringLiteral("La copia di sicurezza che precede la cancellazione non è riuscita: nessun "
                                            "dato è stato cancellato.\r\n\r\n") +
                                 failure);
        ui->lblEsito->setText(QStringLiteral("Copia di sicurezza non riuscita: nessun dato cancellato."));
        return false;
    }
    // Cards erased before the error stay erased, so the box gives their number and the method
    // returns true.
    if (!failure.isEmpty()) {
        Dialogs::error(
            this, Dialogs::archiveErrorText() + QStringLiteral("\n\n") + failure +
                      QStringLiteral("\n\nSchede già cancellate prima dell'errore: %1.").arg(outcome.erased) + skipped);
        ui->lblEsito->setText(QStringLiteral("Cancellazione interrotta: %1 cancellate.").arg(cards(outcome.erased)));
        return true;
    }
    QString done = QStringLiteral("Dati personali cancellati da %1.").arg(cards(outcome.erased));
    if (outcome.stopped) { // Annulla: the count so far, and what is left as it was
        // Skipped cards are counted apart from those never reached: of 50 listed, with 20 erased
        // and 2 skipped, 28 are left.
        const int left = int(listed.size()) - outcome.erased - outcome.skipped;
        done = QStringLiteral("Anonimizzazione interrotta. ") + done +
               (left == 1 ? QStringLiteral(" Un'altra scheda resta com'era.")
                          : QStringLiteral(" Altre %1 schede restano come erano.").arg(left));
    }
    const QString text =
        done + skipped +
        QStringLiteral(" Le copie di sicurezza più vecchie contengono ancora questi dati finché non escono dalla "
                       "rotazione (al massimo 12 mesi); si trovano nella cartella %1.")
            .arg(QDir::toNativeSeparators(Backup::folderIn(folder)));
    // The same text stays in the window after the box is closed.
    ui->lblEsito->setText(text);
    Dialogs::information(this, text);
    return true;
}

void TfrmDati::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::Dati);
}

void TfrmDati::cmdEsciClick() {
    close();
}
