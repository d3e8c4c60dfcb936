// The reservation editor: one card at a time, its specified handlers.
#include "editor/Archivio_Scadenze.h"
#include "ui_Archivio_Scadenze.h"

#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "archive/Text.h"
#include "editor/Calendario.h"
#include "editor/CardControls.h"
#include "editor/CardHistory.h"
#include "editor/CardOutcomes.h"
#include "deposits/DepositLine.h"
#include "editor/Confirmation.h"
#include "editor/EditorCustomers.h"
#include "editor/EditorKeys.h"
#include "editor/EditorLook.h"
#include "editor/EditorStatusLine.h"
#include "editor/EditorStore.h"
#include "editor/EventLine.h"
#include "editor/FieldRules.h"
#include "editor/FiledCard.h"
#include "editor/SaveFocus.h"
#include "editor/SaveGuard.h"
#include "editor/StampaScadenza.h"
#include "editor/Startup.h"
#include "editor/StayHint.h"
#include "editor/TableOffers.h"
#include "editor/UnsavedTyping.h"
#include "editor/RequestHandOver.h"
#include "editor/WaitingHandOver.h"
#include "export/ExpScadenzario.h"
#include "help/HelpTopics.h"
#include "help/OpenURL.h"
#include "plan/PianoSala.h"
#include "room/Sala.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/FolderWatch.h"
#include "platform/Form.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "service/DayBook.h"
#include "summaries/Assolti.h"
#include "summaries/Confermati.h"
#include "summaries/Scaduti.h"
#include "summaries/TrovaScadenze.h"
#include "tags/EditorTags.h"
#include "waitlist/WaitlistOffer.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QShowEvent>

namespace {

// Shared by the four navigation commands, which say this when the archive opens but counts no
// cards.
const QString kEmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");

} // namespace

TfrmArchivio_Scadenze::TfrmArchivio_Scadenze(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfrmArchivio_Scadenze>()) {
    ui->setupUi(this);
    Form::setupMainFrame(this);
    setMouseTracking(true);
    ui->lblOra->hide();

    EditorLook::apply(this, ui.get());
    m_status = new EditorStatusLine(ui->panInfo, this);
    m_waiting = std::make_unique<WaitingHandOver>(ui.get());
    m_request = std::make_unique<RequestHandOver>(ui.get());
    m_typing = std::make_unique<UnsavedTyping>(ui.get(), [this] { return saveCard(); });

    // Commands: what each does; what each says is the status line's.
    const std::pair<ClickablePicture*, void (TfrmArchivio_Scadenze::*)()> commands[] = {
        {ui->cmdNuovo, &TfrmArchivio_Scadenze::cmdNuovoClick},
        {ui->cmdDuplica, &TfrmArchivio_Scadenze::cmdDuplicaClick},
        {ui->cmdSalva, &TfrmArchivio_Scadenze::cmdSalvaClick},
        {ui->cmdTrova, &TfrmArchivio_Scadenze::cmdTrovaClick},
        {ui->cmdAnteprima, &TfrmArchivio_Scadenze::cmdAnteprimaClick},
        {ui->cmdStampa, &TfrmArchivio_Scadenze::cmdStampaClick},
        {ui->cmdAssolti, &TfrmArchivio_Scadenze::cmdAssoltiClick},
        {ui->cmdDaAssolvere, &TfrmArchivio_Scadenze::cmdDaAssolvereClick},
        {ui->cmdScaduti, &TfrmArchivio_Scadenze::cmdScadutiClick},
        {ui->cmdEsporta, &TfrmArchivio_Scadenze::cmdEsportaClick},
        {ui->cmdGuida, &TfrmArchivio_Scadenze::cmdGuidaClick},
        {ui->cmdEsci, &TfrmArchivio_Scadenze::cmdEsciClick},
        {ui->cmdPrimo, &TfrmArchivio_Scadenze::cmdPrimoClick},
        {ui->cmdIndietro, &TfrmArchivio_Scadenze::cmdIndietroClick},
        {ui->cmdAvanti, &TfrmArchivio_Scadenze::cmdAvantiClick},
        {ui->cmdUltimo, &TfrmArchivio_Scadenze::cmdUltimoClick},
        {ui->impData, &TfrmArchivio_Scadenze::impDataClick},
        {ui->btnEmail, &TfrmArchivio_Scadenze::btnEmailClick},
        {ui->btnWhatsApp, &TfrmArchivio_Scadenze::btnWhatsAppClick},
    };
    for (const auto& [picture, handler] : commands)
        connect(picture, &ClickablePicture::clicked, this, handler);
    m_status->watchCommands(ui.get());
    // The card's outcome and history, kept in the store beside the archive.
    m_store = std::make_unique<EditorStore>();
    m_outcomes = new CardOutcomes(
        ui->cboEsito, ui->chkOttemperata, m_store.get(), [this] { return saveCard(); }, this);
    connect(m_outcomes, &CardOutcomes::theirsTaken, this,
            [this](int at, const TScheda& theirs) { MostraScheda(theirs, at); });
    // The deposit of the card, on the outcome's line.
    m_deposit = new DepositLine(this, ui->lblCliente, ui->panInfo);
    connect(m_outcomes, &CardOutcomes::outcomeWritten, m_deposit, &DepositLine::outcomeSet);
    m_eventLine = new EventLine(ui.get(), m_store.get(), this);
    connect(m_eventLine, &EventLine::theirsTaken, this,
            [this](int at, const TScheda& theirs) { MostraScheda(theirs, at); });
    connect(ui->cmdStorico, &ClickablePicture::clicked, this, &TfrmArchivio_Scadenze::cmdStoricoClick);
    m_tags = new EditorTags(this, ui.get(), m_store.get()); // the booking's tags, under the notes
    m_typing->alsoCompare([this] { return m_tags->shown(); });
    m_status->watchStoreControls(ui.get());
    EditorKeys::setUp(ui.get()); // shortcuts and the Tab order
    m_status->watchBox(ui->chkOttemperata);
    // Decoration: moving over it empties the status line, as over the window's background.
    m_status->watchDecoration(this);

    // Field rules: keys, leaving and the Enter ring.
    m_rules = new FieldRules(
        ui.get(), [this] { impDataClick(); }, this);
    connect(ui->btnFocus, &QPushButton::clicked, this, &TfrmArchivio_Scadenze::btnFocusClick);

    // Regular customers: the names of past cards offered while typing, after the field rules so
    // that it sees the name field's keys first.
    m_customers = std::make_unique<EditorCustomers>(this, ui.get(), m_store.get());
    // When the table is free again, beside the time.
    new StayHint(this, ui->txtData, ui->txtOreApp, ui->txtMinutiApp, ui->txtCel);
    // The tables free for the stay, offered under the tables field once the tables are configured.
    new TableOffers(
        {ui->txtData, ui->txtOreApp, ui->txtMinutiApp, ui->txtCel, ui->txtCausale, ui->txtTipologia},
        [this] { return position().toInt(); }, this);
    // A change to the card on screen made by another copy of the program is told as it lands.
    m_filed = std::make_unique<FiledCard>(this);
    connect(m_filed->line(), &ChangedElsewhere::reloadAsked, this, &TfrmArchivio_Scadenze::reloadFiled);
    connect(FolderWatch::forDataFolder(), &FolderWatch::storeChanged, this, [this] {
        if (isVisible()) {
            m_outcomes->storeChanged();
            m_deposit->refresh();
        }
    });

    // The dining room plan of the card's day.
    auto* plan = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(plan, &QShortcut::activated, this, &TfrmArchivio_Scadenze::cmdPianoSalaClick);
    // Sala: the rooms as they are, on the card's day.
    auto* room = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this);
    connect(room, &QShortcut::activated, this, [this] {
        const std::optional<QDate> day = Formats::StrToDate(Trimmed(ui->txtData->text()));
        TfrmSala::open(this, day ? *day : AppEnv::today());
    });

    FormCreate();
}

TfrmArchivio_Scadenze::~TfrmArchivio_Scadenze() {
    // While the controls are taken down the focus may still move between them: nothing is to be
    // shown or checked any more.
    m_status->forget();
    delete m_rules;
}

// ---------------------------------------------------------------------------------------------------
// The window

void TfrmArchivio_Scadenze::FormCreate() {
    Formats::applyProgramFormats();
    // Limits on typing: a stored card whose meal or persons is longer still loads whole.
    for (const auto& [edit, limit] : CardControls::typingLimits(ui.get()))
        FieldRules::setTypingLimit(edit, limit);
    ui->txtTipologia->setCurrentIndex(-1); // the design leaves the meal empty, with nothing chosen
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. It must not run FormShow, which blanks the card and would throw away what is being
// typed.
void TfrmArchivio_Scadenze::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        Form::centreOnScreen(this);
        FormShow();
    }
}

// Both the Esci command and the window's own close button arrive here. The question about unsaved
// typing comes first, and a refused or failed save keeps the window open.
void TfrmArchivio_Scadenze::closeEvent(QCloseEvent* event) {
    if (!mayReplaceCard()) {
        event->ignore(); // the user stays on the card
        return;
    }
    FormClose();
    event->ignore(); // FormClose has hidden the window; the object stays alive
}

void TfrmArchivio_Scadenze::FormShow() {
    m_store->forget();
    m_tags->windowShown();
    resetBlankCard();
    m_customers->rebuild(AppEnv::dataFolder()); // on a worker thread: the window does not wait for it
    if (dayBook)
        dayBook->refresh(AppEnv::dataFolder()); // likewise, and only when the archive has changed
}

// The start window is shown before this one hides, so there is no moment in which neither is
// visible.
void TfrmArchivio_Scadenze::FormClose() {
    frmAvvio->show();
    hide();
}

void TfrmArchivio_Scadenze::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, Look::steelBlue(), Qt::white);
}

// Moves over the bare background land here and empty the status line. Moves over a registered
// control are normally used up by eventFilter and do not get this far.
void TfrmArchivio_Scadenze::mouseMoveEvent(QMouseEvent* event) {
    FormMouseMove();
    QWidget::mouseMoveEvent(event);
}

void TfrmArchivio_Scadenze::FormMouseMove() {
    setStatus(QString());
}

void TfrmArchivio_Scadenze::setStatus(const QString& text) {
    ui->panInfo->setText(text);
}

// ---------------------------------------------------------------------------------------------------
// Loading a card, the blank card, navigation, duplicating

void TfrmArchivio_Scadenze::MostraScheda(const TScheda& card, int position) {
    m_waiting->forget();
    m_request->forget();
    for (const auto& [campo, control] : CardControls::fields(ui.get())) {
        if (control == ui->lblOra)
            ui->lblOra->setText(Trimmed(card.get(campo)));
        else
            FieldRules::showText(control, Trimmed(card.get(campo))); // whole, from its beginning
    }
    const QString fulfilled = Trimmed(card.get(Campo::Ottemperata));
    if (fulfilled == QString::fromUtf8("Sì"))
        ui->chkOttemperata->setChecked(true);
    else if (fulfilled == QLatin1String("No"))
        ui->chkOttemperata->setChecked(false);
    ui->lblPosizione->setText(QString::number(position));
    m_filed->set(position, card);
    m_tags->cardShown(position, card);
    rememberShownCard();
    m_outcomes->cardShown(position, card);
    m_deposit->cardShown(position, card);
    m_eventLine->cardShown(position, card);
}

void TfrmArchivio_Scadenze::resetBlankCard() {
    m_waiting->forget();
    m_request->forget();
    ui->txtOreApp->setCurrentIndex(-1);
    ui->txtMinutiApp->setCurrentIndex(-1);
    ui->txtData->clear();
    ui->txtOreApp->setEditText(QStringLiteral("00"));
    ui->txtMinutiApp->setEditText(QStringLiteral("00"));
    ui->txtAvviso->setText(QStringLiteral("0"));
    ui->txtTipologia->setEditText(QString());
    for (QLineEdit* e :
         {ui->txtCausale, ui->txtDettagli, ui->txtContatto, ui->txtTel, ui->txtCel, ui->txtEmail, ui->txtLuogo})
        e->clear();
    ui->txtImporto->setText(QStringLiteral("0,00"));
    ui->txtNote->clear();
    ui->chkOttemperata->setChecked(false);
    ui->lblPosizione->clear();
    m_filed->clear();
    ui->txtData->setFocus(Qt::OtherFocusReason);
    m_tags->cardShown(0, std::nullopt);
    rememberShownCard();
    m_outcomes->cardShown(0, std::nullopt);
    m_deposit->cardShown(0, std::nullopt);
    m_eventLine->cardShown(0, std::nullopt);
}

// ---------------------------------------------------------------------------------------------------
// Unsaved typing

void TfrmArchivio_Scadenze::rememberShownCard() {
    m_typing->remember();
    if (m_customers) // the customer line counts the customer's cards besides this one
        m_customers->cardShown(position().toInt());
}

bool TfrmArchivio_Scadenze::mayReplaceCard(QWidget* asker) {
    return m_typing->mayLetGo(asker ? asker : this);
}

void TfrmArchivio_Scadenze::reloadFiled() {
    if (!m_filed->get() || !mayReplaceCard())
        return;
    if (m_filed->line()->isHidden())
        return; // the user chose to save first: the card on screen is the archive's now
    const int at = m_filed->get()->position;
    try {
        MostraScheda(Archivio::readAt(AppEnv::dataFolder(), at), at);
    } catch (const ArchiveError&) {
        Dialogs::error(this, Dialogs::archiveErrorText());
    }
}

// The label itself is the state: empty for a card not in the archive, otherwise its number counted
// from 1. Callers that use toInt on it therefore get 0 for a new card.
QString TfrmArchivio_Scadenze::position() const {
    return Trimmed(ui->lblPosizione->text());
}

void TfrmArchivio_Scadenze::cmdNuovoClick() {
    if (!mayReplaceCard())
        return;
    resetBlankCard();
}

void TfrmArchivio_Scadenze::cmdPrimoClick() {
    if (!mayReplaceCard())
        return;
    try {
        Archivio archive(AppEnv::dataFolder());
        archive.open();
        if (archive.count() == 0) {
            // The archive is closed before the message box, so it is not kept open for as long as
            // the user leaves the box standing.
            archive.close();
            Dialogs::information(this, kEmptyArchive);
            return;
        }
        // Records are addressed from 0 in the archive but numbered from 1 on screen, so index 0 is
        // shown as card 1.
        archive.seek(0);
        const TScheda card = archive.read();
        archive.close();
        MostraScheda(card, 1);
    } catch (const ArchiveError&) {
        Dialogs::error(this, Dialogs::archiveErrorText());
    }
}

void TfrmArchivio_Scadenze::cmdUltimoClick() {
    if (!mayReplaceCard())
        return;
    try {
        Archivio archive(AppEnv::dataFolder());
        archive.open();
        const int n = archive.count();
        if (n == 0) {
            archive.close();
            Dialogs::information(this, kEmptyArchive);
            return;
        }
        // With 12 cards the last one is read at index 11 and shown as card 12.
        archive.seek(n - 1);
        const TScheda card = archive.read();
        archive.close();
        MostraScheda(card, n);
    } catch (const ArchiveError&) {
        Dialogs::error(this, Dialogs::archiveErrorText());
    }
}

void TfrmArchivio_Scadenze::cmdAvantiClick() {
    if (!mayReplaceCard())
        return;
    // A card that is not in the archive counts as position 0. The label itself is only changed by
    // the outcome, so a failure leaves a new card new.
    const int p = position().isEmpty() ? 0 : position().toInt();
    // The position on screen, counted from 1, is also the 0-based index of the following card:
    // with card 3 on screen, seek(3) reads the fourth record, shown as 4. A new card gives 0 and
    // so leads to the first record.
    try {
        Archivio archive(AppEnv::dataFolder());
        archive.open();
        const int n = archive.count();
        if (n == 0) {
            // With no records left the number on screen points at nothing; cleared, it makes a
            // later save append the card.
            ui->lblPosizione->clear();
            archive.close();
            Dialogs::information(this, kEmptyArchive);
            return;
        }
        // Greater than n is possible too, when the archive has become shorter since the card was
        // loaded.
        if (p >= n) { // the last card is on screen
            archive.close();
            return;
        }
        archive.seek(p);
        const TScheda card = archive.read();
        archive.close();
        MostraScheda(card, p + 1);
    } catch (const ArchiveError&) {
        Dialogs::error(this, Dialogs::archiveErrorText());
    }
}

void TfrmArchivio_Scadenze::cmdIndietroClick() {
    if (!mayReplaceCard())
        return;
    try {
        Archivio archive(AppEnv::dataFolder());
        archive.open();
        // Stopping at card 1 keeps the target below from becoming 0, which would seek to index -1.
        if (position() == QLatin1String("1")) { // the first card is on screen
            archive.close();
            return;
        }
        if (archive.count() == 0) {
            archive.close();
            Dialogs::information(this, kEmptyArchive);
            return;
        }
        // A new card goes to the first one. Otherwise, with card 5 on screen, the target is 4 and
        // the record is read at index 3.
        const int target = position().isEmpty() ? 1 : position().toInt() - 1;
        archive.seek(target - 1);
        const TScheda card = archive.read();
        archive.close();
        MostraScheda(card, target);
    } catch (const ArchiveError&) {
        Dialogs::error(this, Dialogs::archiveErrorText());
    }
}

void TfrmArchivio_Scadenze::cmdDuplicaClick() {
    if (position().isEmpty()) {
        Dialogs::warning(this, QString::fromUtf8("Attenzione: la duplicazione di una scheda può avvenire soltanto "
                                                 "dopo che questa è stata inserita in archivio."));
        return;
    }
    // From here on the fields form a new card, which a save appends.
    ui->lblPosizione->clear();
    m_filed->clear();
    try {
        Archivio archive(AppEnv::dataFolder());
        archive.open();
        ui->txtOreApp->setEditText(QStringLiteral("00"));
        ui->txtMinutiApp->setEditText(QStringLiteral("00"));
        FieldRules::clearSelection(ui->txtOreApp);
        FieldRules::clearSelection(ui->txtMinutiApp);
        ui->txtData->clear();
        ui->txtData->setFocus(Qt::OtherFocusReason);
        archive.close();
    } catch (const ArchiveError&) {
        Dialogs::error(this, Dialogs::archiveErrorText());
        return;
    }
    rememberShownCard(); // the copy as prepared: only what is typed into it from here is news
    m_outcomes->cardShown(0, std::nullopt);
    m_deposit->cardShown(0, std::nullopt);
    m_eventLine->cardShown(0, std::nullopt);
    Dialogs::information(this, QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente."
                                              "\n\r\n\rAl termine premere Salva per inserire la scheda in archivio."));
}

// ---------------------------------------------------------------------------------------------------
// Saving

void TfrmArchivio_Scadenze::cmdSalvaClick() {
    saveCard();
}

bool TfrmArchivio_Scadenze::saveCard(bool seated) {
    // The field being edited is left first, so that its leave rule has run on what is saved.
    const SaveFocus focus(this, ui->btnFocus, m_rules);

    const QList<std::pair<QWidget*, QString>> required = {
        {ui->txtData, QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare la data per la "
                                        "quale si è prenotato.")},
        {ui->txtAvviso, QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare i giorni di "
                                          "preavviso rispetto alla data per la quale si è prenotato.")},
        {ui->txtTipologia,
         QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare la tipologia di pasto.")},
        {ui->txtContatto, QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare il nome del "
                                            "cliente che ha effettuato la prenotazione.")},
        {ui->txtCel, QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare il numero totale "
                                       "delle persone per cui si è prenotato.")},
    };
    if (!CardControls::requireFilled(this, required))
        return false;
    if (!SaveGuard::mayWrite(this, CardControls::card(ui.get()), position().toInt(), seated))
        return false;

    if (Trimmed(ui->txtImporto->text()).isEmpty())
        ui->txtImporto->setText(QStringLiteral("0,00"));
    ui->lblOra->setText(Trimmed(ui->txtOreApp->currentText()) + QLatin1Char(':') +
                        Trimmed(ui->txtMinutiApp->currentText()));

    const TScheda card = CardControls::card(ui.get());
    const QString p = position();
    QString done;
    std::optional<TScheda> overwritten;
    try {
        if (!p.isEmpty()) {
            bool appended = false;
            const int at =
                m_filed->saveInPlace(p.toInt(), card, captions(), appended, overwritten,
                                     [this, at = p.toInt()](const TScheda& theirs) { MostraScheda(theirs, at); });
            if (at == 0)
                return false; // the user kept the screen, or took the archive's card
            ui->lblPosizione->setText(QString::number(at));
            done = appended ? QStringLiteral("La scheda corrente è stata inserita in archivio.")
                            : QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in "
                                             "archivio.");
        } else {
            const int at = Archivio::append(AppEnv::dataFolder(), card);
            ui->lblPosizione->setText(QString::number(at));
            done = QStringLiteral("La scheda corrente è stata inserita in archivio.");
        }
    } catch (const ArchiveError&) {
        Dialogs::error(this, Dialogs::archiveErrorText());
        return false;
    }
    // What the record was before, for the waiting list: a smaller or moved booking may free a place.
    std::optional<TScheda> before;
    if (m_filed->get() && m_filed->get()->position == position().toInt())
        before = m_filed->get()->record;
    m_filed->set(position().toInt(), card);
    rememberShownCard();
    m_customers->cardSaved(position().toInt(), card);
    if (dayBook)
        dayBook->cardSaved(position().toInt(), card);
    m_deposit->cardShown(position().toInt(), card);
    m_outcomes->cardSaved(position().toInt(), overwritten, card);
    // After the history, which moves the tags with a changed card.
    m_tags->cardSaved(position().toInt(), card);
    m_eventLine->cardSaved(position().toInt(), card); // after the history: the card's rows follow it first
    m_deposit->refresh(); // the store's rows follow the card once its save is recorded
    m_waiting->cardSaved(position().toInt(), card); // the request it was made from is booked now
    m_request->cardSaved(position().toInt(), card);
    Dialogs::information(this, done);               // the record is on disk by now
    WaitlistOffer::afterSave(this, before, card);   // a box that waits for nobody
    return true;
}

QHash<Campo, QString> TfrmArchivio_Scadenze::captions() const {
    return CardControls::captions(this, ui.get());
}

// ---------------------------------------------------------------------------------------------------
// The other windows

void TfrmArchivio_Scadenze::cmdTrovaClick() {
    TfrmTrovaScadenze window(this);
    window.lblMemory()->setText(QStringLiteral("scadenze")); // its double-click then loads into the editor
    Modal::exec(&window);
}

void TfrmArchivio_Scadenze::cmdAnteprimaClick() {
    TfrmStartup window(this);
    Modal::exec(&window);
}

void TfrmArchivio_Scadenze::cmdStampaClick() {
    TfrmStampaScadenza window(this);
    Modal::exec(&window);
}

void TfrmArchivio_Scadenze::cmdAssoltiClick() {
    TfrmAssolti window(this);
    Modal::exec(&window);
}

void TfrmArchivio_Scadenze::cmdDaAssolvereClick() {
    TfrmConfermati window(this);
    Modal::exec(&window);
}

void TfrmArchivio_Scadenze::cmdScadutiClick() {
    TfrmScaduti window(this);
    Modal::exec(&window);
}

void TfrmArchivio_Scadenze::cmdEsportaClick() {
    TfrmExpScadenzario window(this);
    Modal::exec(&window);
}

void TfrmArchivio_Scadenze::cmdPianoSalaClick() {
    // A date that is blank or cannot be read opens the plan on today.
    const std::optional<QDate> day = Formats::StrToDate(Trimmed(ui->txtData->text()));
    TfrmPianoSala::open(this, day ? *day : AppEnv::today());
}

void TfrmArchivio_Scadenze::NuovaSchedaCon(const QList<std::pair<Campo, QString>>& fields) {
    resetBlankCard();
    for (const auto& [campo, text] : fields)
        for (const auto& [field, control] : CardControls::fields(ui.get()))
            if (field == campo && control != ui->lblOra)
                FieldRules::showText(control, text);
    ui->txtContatto->setFocus(Qt::OtherFocusReason); // the customer's name is what is still to write
}

void TfrmArchivio_Scadenze::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::Archivio);
}

void TfrmArchivio_Scadenze::cmdEsciClick() {
    // Goes through closeEvent, so the question about unsaved typing is asked here as well.
    close();
}

void TfrmArchivio_Scadenze::cmdStoricoClick() {
    const auto& filed = m_filed->get();
    CardHistory::show(this, m_store.get(), filed ? filed->position : 0,
                      filed ? std::optional<TScheda>(filed->record) : std::nullopt);
}

// Reached in two ways: from the calendar picture and from the field rules, which were given it as
// a callback.
void TfrmArchivio_Scadenze::impDataClick() {
    TfrmCalendario dialog(this);
    dialog.lblMemory()->setText(QStringLiteral("data"));
    Modal::exec(&dialog);
}

// ---------------------------------------------------------------------------------------------------
// The confirmation to the customer

void TfrmArchivio_Scadenze::btnEmailClick() {
    if (!CardControls::requireFilled(this, Confirmation::emailChecks(ui.get())))
        return;
    TMisc::Open(Confirmation::emailAddress(ui.get()));
}

// The same confirmation by WhatsApp: a chat with the customer's number opens with the message
// ready to send.
void TfrmArchivio_Scadenze::btnWhatsAppClick() {
    const std::optional<QString> number = Confirmation::whatsAppNumber(this, ui.get());
    if (!number || !CardControls::requireFilled(this, Confirmation::whatsAppChecks(ui.get())))
        return;
    TMisc::Open(Confirmation::whatsAppAddress(ui.get(), *number));
}

void TfrmArchivio_Scadenze::prepareFromWaitingList(const WaitingList::Entry& entry, int arrival) {
    if (!mayReplaceCard())
        return;
    resetBlankCard();
    m_waiting->fill(entry, arrival);
}

void TfrmArchivio_Scadenze::prepareFromRequest(const Requests::Entry& entry, const QString& meal) {
    if (!mayReplaceCard())
        return;
    resetBlankCard();
    m_request->fill(entry, meal);
}

int TfrmArchivio_Scadenze::saveNewCard(const TScheda& fields, bool seated) {
    // Hidden, the editor holds no typing: closing it asked about any.
    if (isVisible() && !mayReplaceCard())
        return 0;
    resetBlankCard();
    for (const auto& [campo, control] : CardControls::fields(ui.get()))
        if (control != ui->lblOra) // composed by the save
            FieldRules::showText(control, Trimmed(fields.get(campo)));
    ui->chkOttemperata->setChecked(Trimmed(fields.get(Campo::Ottemperata)) == QString::fromUtf8("Sì"));
    return saveCard(seated) ? position().toInt() : 0;
}

// btnFocus also serves saveCard as a neutral place to park the focus; taking the focus does not
// run this, a click does.
void TfrmArchivio_Scadenze::btnFocusClick() {
    ui->txtData->setText(Trimmed(ui->txtData->text()));
}
