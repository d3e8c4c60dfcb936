#include "editor/Archivio_Scadenze.h"
#include "ui_Archivio_Scadenze.h"

#include "app/Avvio.h"
#include "waitlist/WaitlistOffer.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "archive/Text.h"
#include "customers/CustomerBook.h"
#include "editor/Calendario.h"
#include "editor/CardHistory.h"
#include "editor/CardOutcomes.h"
#include "editor/CardSave.h"
#include "editor/ChangedElsewhere.h"
#include "editor/CustomerCompletion.h"
#include "editor/CustomerProfiles.h"
#include "editor/EditorKeys.h"
#include "editor/EditorStore.h"
#include "editor/FieldRules.h"
#include "editor/SaveGuard.h"
#include "editor/StampaScadenza.h"
#include "editor/Startup.h"
#include "editor/StayHint.h"
#include "editor/TableOffers.h"
#include "export/ExpScadenzario.h"
#include "help/HelpTopics.h"
#include "help/OpenURL.h"
#include "messages/Mailto.h"
#include "messages/WhatsApp.h"
#include "plan/PianoSala.h"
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

#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>

namespace {

const QString kEmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");

QString textOf(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return {};
}

QFont makeFont(const char* family, int pixels, bool bold, QFont::StyleHint hint = QFont::SansSerif) {
    return Look::font(QString::fromLatin1(family), pixels, bold, hint);
}

} // namespace

TfrmArchivio_Scadenze::TfrmArchivio_Scadenze(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfrmArchivio_Scadenze>()) {
    ui->setupUi(this);
    Form::setupMainFrame(this);
    setMouseTracking(true);
    ui->lblOra->hide();

    // Fonts: the fields in bold Verdana, the captions a little smaller, the status line in Tahoma.
    const QFont fieldFont = makeFont("Verdana", 12, true);
    for (QWidget* w : {static_cast<QWidget*>(ui->txtData), static_cast<QWidget*>(ui->txtOreApp),
                       static_cast<QWidget*>(ui->txtMinutiApp), static_cast<QWidget*>(ui->txtAvviso),
                       static_cast<QWidget*>(ui->txtTipologia), static_cast<QWidget*>(ui->txtCausale),
                       static_cast<QWidget*>(ui->txtDettagli), static_cast<QWidget*>(ui->txtContatto),
                       static_cast<QWidget*>(ui->txtTel), static_cast<QWidget*>(ui->txtCel),
                       static_cast<QWidget*>(ui->txtEmail), static_cast<QWidget*>(ui->txtLuogo),
                       static_cast<QWidget*>(ui->txtImporto), static_cast<QWidget*>(ui->txtNote)})
        w->setFont(fieldFont);
    const QFont captionFont = makeFont("Verdana", 11, true);
    for (QLabel* l : findChildren<QLabel*>()) {
        if (l->buddy()) {
            l->setFont(captionFont);
            l->setStyleSheet(QStringLiteral("color: #1b365d;"));
        }
    }
    ui->lblDuePunti->setFont(makeFont("Verdana", 16, true));
    ui->lblDuePunti->setStyleSheet(QStringLiteral("color: #1b365d;"));
    ui->chkOttemperata->setFont(makeFont("Verdana", 12, true));
    ui->chkOttemperata->setCursor(Qt::PointingHandCursor);
    ui->chkOttemperata->setStyleSheet(QStringLiteral("QCheckBox#chkOttemperata { color: #1e6b3c; }"));
    // The tick badge beside the box says "fulfilled" only while the box is ticked.
    ui->icoEffettuata->setMuted(true);
    connect(ui->chkOttemperata, &QCheckBox::toggled, this, [this](bool on) { ui->icoEffettuata->setMuted(!on); });
    ui->lblPosizione->setFont(makeFont("Verdana", 16, true));
    ui->lblPosizione->setStyleSheet(QStringLiteral("color: #1b365d;"));
    ui->panInfo->setFont(makeFont("Tahoma", 12, false));

    // Commands: handler, status-line text and a name for screen readers.
    struct Command {
        ClickablePicture* picture;
        void (TfrmArchivio_Scadenze::*handler)();
        const char* name;
        const char* status;
    };
    const Command commands[] = {
        {ui->cmdNuovo, &TfrmArchivio_Scadenze::cmdNuovoClick, "Nuovo",
         "Prepara la schermata per la registrazione di una nuova scheda."},
        {ui->cmdDuplica, &TfrmArchivio_Scadenze::cmdDuplicaClick, "Duplica",
         "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
        {ui->cmdSalva, &TfrmArchivio_Scadenze::cmdSalvaClick, "Salva", "Salva la scheda corrente in archivio."},
        {ui->cmdTrova, &TfrmArchivio_Scadenze::cmdTrovaClick, "Trova", "Trova una scheda in archivio."},
        {ui->cmdAnteprima, &TfrmArchivio_Scadenze::cmdAnteprimaClick, "Anteprima",
         "Visualizza l'anteprima di stampa della scheda corrente."},
        {ui->cmdStampa, &TfrmArchivio_Scadenze::cmdStampaClick, "Stampa", "Stampa la scheda corrente."},
        {ui->cmdAssolti, &TfrmArchivio_Scadenze::cmdAssoltiClick, "Assolti",
         "Visualizza il riepilogo degli impegni assolti."},
        {ui->cmdDaAssolvere, &TfrmArchivio_Scadenze::cmdDaAssolvereClick, "Da assolvere",
         "Visualizza il riepilogo degli impegni da assolvere, sia scaduti che non."},
        {ui->cmdScaduti, &TfrmArchivio_Scadenze::cmdScadutiClick, "Scaduti",
         "Visualizza il riepilogo degli impegni scaduti e non assolti."},
        {ui->cmdEsporta, &TfrmArchivio_Scadenze::cmdEsportaClick, "Esporta", "Esporta l'archivio in un file di Excel."},
        {ui->cmdGuida, &TfrmArchivio_Scadenze::cmdGuidaClick, "Guida", "Visualizza la guida in linea."},
        {ui->cmdEsci, &TfrmArchivio_Scadenze::cmdEsciClick, "Esci", "Esci da questa schermata di lavoro."},
        {ui->cmdPrimo, &TfrmArchivio_Scadenze::cmdPrimoClick, "Prima scheda",
         "Visualizza la prima scheda in archivio."},
        {ui->cmdIndietro, &TfrmArchivio_Scadenze::cmdIndietroClick, "Scheda precedente",
         "Visualizza la scheda precedente in archivio."},
        {ui->cmdAvanti, &TfrmArchivio_Scadenze::cmdAvantiClick, "Scheda successiva",
         "Visualizza la scheda successiva in archivio."},
        {ui->cmdUltimo, &TfrmArchivio_Scadenze::cmdUltimoClick, "Ultima scheda",
         "Visualizza l'ultima scheda in archivio."},
        {ui->impData, &TfrmArchivio_Scadenze::impDataClick, "Calendario", "Importa la data dal calendario."},
        {ui->btnEmail, &TfrmArchivio_Scadenze::btnEmailClick, "E-mail di conferma",
         "Invia al cliente una e-mail di conferma prenotazione."},
        {ui->btnWhatsApp, &TfrmArchivio_Scadenze::btnWhatsAppClick, "WhatsApp di conferma",
         "Invia al cliente un messaggio WhatsApp di conferma prenotazione."},
    };
    for (const Command& c : commands) {
        connect(c.picture, &ClickablePicture::clicked, this, c.handler);
        c.picture->setAccessibleName(QString::fromUtf8(c.name));
        c.picture->setAccessibleDescription(QString::fromUtf8(c.status));
        c.picture->installEventFilter(this);
        m_statusText.insert(c.picture, QString::fromUtf8(c.status));
    }
    // The card's outcome and history, kept in the store beside the archive.
    m_store = std::make_unique<EditorStore>();
    m_outcomes = new CardOutcomes(
        ui->cboEsito, ui->chkOttemperata, m_store.get(), [this] { return saveCard(); }, this);
    connect(m_outcomes, &CardOutcomes::theirsTaken, this,
            [this](int at, const TScheda& theirs) { MostraScheda(theirs, at); });
    connect(ui->cmdStorico, &ClickablePicture::clicked, this, &TfrmArchivio_Scadenze::cmdStoricoClick);
    const std::pair<QWidget*, const char*> storeControls[] = {
        {ui->cboEsito, "Indica l'esito della prenotazione: confermata, arrivata, non presentata o annullata."},
        {ui->cmdStorico, "Visualizza lo storico delle modifiche della scheda corrente."},
        {ui->cmdProfilo,
         "Visualizza e modifica il profilo del cliente: allergie, cliente VIP, da non accettare, note."},
    };
    for (const auto& [control, status] : storeControls) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
        m_statusText.insert(control, QString::fromUtf8(status));
    }
    ui->cmdStorico->setAccessibleName(QStringLiteral("Storico"));
    ui->cmdStorico->setAccessibleDescription(m_statusText.value(ui->cmdStorico));
    EditorKeys::setUp(ui.get()); // shortcuts and the Tab order
    ui->chkOttemperata->setMouseTracking(true);
    ui->chkOttemperata->installEventFilter(this);
    m_statusText.insert(ui->chkOttemperata,
                        QString::fromUtf8("Spunta questa casella per indicare che l'impegno è stato assolto."));

    // Decoration: moving over it empties the status line, as over the window's background.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.startsWith(QLatin1String("shp")) || name.startsWith(QLatin1String("bkg")) ||
            name.startsWith(QLatin1String("ico")) || name.startsWith(QLatin1String("rec")) ||
            name == QLatin1String("panControlli") || name == QLatin1String("lblPosizione")) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
            m_statusText.insert(w, QString());
        }
    }

    // Field rules: keys, leaving and the Enter ring.
    m_rules = new FieldRules(
        ui.get(), [this] { impDataClick(); }, this);
    connect(ui->btnFocus, &QPushButton::clicked, this, &TfrmArchivio_Scadenze::btnFocusClick);

    // Regular customers: the names of past cards offered while typing, after the field rules so
    // that it sees the name field's keys first.
    m_customers = new CustomerBook(this);
    m_completion =
        new CustomerCompletion({ui->txtContatto, ui->txtTel, ui->txtEmail, ui->lblCliente}, m_customers, this);
    // What the store knows of the customer: no-shows and VIP on the customer line, allergies under it.
    m_profiles = new CustomerProfiles(ui->txtContatto, ui->lblAllergie, ui->cmdProfilo, m_store.get(), this);
    m_completion->setFacts([this](const QString& name) {
        const CustomerProfiles::Known known = m_profiles->knownOf(name);
        return CustomerCompletion::Facts{known.noShows, known.vip};
    });
    connect(m_profiles, &CustomerProfiles::profileChanged, m_completion, &CustomerCompletion::showCustomerLine);
    // When the table is free again, beside the time.
    new StayHint(this, ui->txtData, ui->txtOreApp, ui->txtMinutiApp, ui->txtCel);
    // The tables free for the stay, offered under the tables field once the tables are configured.
    new TableOffers(
        {ui->txtData, ui->txtOreApp, ui->txtMinutiApp, ui->txtCel, ui->txtCausale},
        [this] { return position().toInt(); }, this);
    // A change to the card on screen made by another copy of the program is told as it lands.
    m_changedElsewhere = new ChangedElsewhere(this, [this]() -> std::optional<ChangedElsewhere::Filed> {
        if (!m_filed)
            return std::nullopt;
        return ChangedElsewhere::Filed{m_filed->position, m_filed->record};
    });
    connect(FolderWatch::forDataFolder(), &FolderWatch::archiveChanged, this, [this] {
        if (isVisible())
            m_changedElsewhere->check();
    });
    connect(m_changedElsewhere, &ChangedElsewhere::reloadAsked, this, &TfrmArchivio_Scadenze::reloadFiled);
    connect(FolderWatch::forDataFolder(), &FolderWatch::storeChanged, this, [this] {
        if (isVisible())
            m_outcomes->storeChanged();
    });

    // The dining room plan of the card's day.
    auto* plan = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(plan, &QShortcut::activated, this, &TfrmArchivio_Scadenze::cmdPianoSalaClick);

    FormCreate();
}

TfrmArchivio_Scadenze::~TfrmArchivio_Scadenze() {
    // While the controls are taken down the focus may still move between them: nothing is to be
    // shown or checked any more.
    m_statusText.clear();
    delete m_rules;
}

// ---------------------------------------------------------------------------------------------------
// The window

void TfrmArchivio_Scadenze::FormCreate() {
    Formats::applyProgramFormats();
    // Limits on typing: a stored card whose meal or persons is longer still loads whole.
    const std::pair<QLineEdit*, int> limits[] = {
        {ui->txtData, 10},
        {ui->txtOreApp->lineEdit(), 2},
        {ui->txtMinutiApp->lineEdit(), 2},
        {ui->txtAvviso, 3},
        {ui->txtTipologia->lineEdit(), 25},
        {ui->txtCausale, 250},
        {ui->txtDettagli, 250},
        {ui->txtContatto, 50},
        {ui->txtTel, 30},
        {ui->txtCel, 4},
        {ui->txtEmail, 50},
        {ui->txtLuogo, 250},
        {ui->txtImporto, 15},
        {ui->txtNote, 250},
    };
    for (const auto& [edit, limit] : limits)
        FieldRules::setTypingLimit(edit, limit);
    ui->txtTipologia->setCurrentIndex(-1); // the design leaves the meal empty, with nothing chosen
}

void TfrmArchivio_Scadenze::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        Form::centreOnScreen(this);
        FormShow();
    }
}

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
    resetBlankCard();
    m_customers->rebuild(AppEnv::dataFolder()); // on a worker thread: the window does not wait for it
    if (dayBook)
        dayBook->refresh(AppEnv::dataFolder()); // likewise, and only when the archive has changed
}

void TfrmArchivio_Scadenze::FormClose() {
    frmAvvio->show();
    hide();
}

void TfrmArchivio_Scadenze::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, Look::steelBlue(), Qt::white);
}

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

bool TfrmArchivio_Scadenze::eventFilter(QObject* watched, QEvent* event) {
    // The mouse over a command shows its text, over the decoration nothing; the move is used up here
    // so that it does not travel on to the background below.
    if (event->type() == QEvent::MouseMove) {
        if (auto it = m_statusText.constFind(watched); it != m_statusText.cend()) {
            // A control that cannot do its work now says why (the outcome when the store cannot be written).
            const auto* control = qobject_cast<const QWidget*>(watched);
            setStatus(control && !control->statusTip().isEmpty() ? control->statusTip() : *it);
            return watched != ui->chkOttemperata || static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Loading a card, the blank card, navigation, duplicating

std::array<std::pair<Campo, QWidget*>, 15> TfrmArchivio_Scadenze::textControls() const {
    return {{
        {Campo::Data, ui->txtData},
        {Campo::OreApp, ui->txtOreApp},
        {Campo::MinutiApp, ui->txtMinutiApp},
        {Campo::Ora, ui->lblOra},
        {Campo::Avviso, ui->txtAvviso},
        {Campo::Tipologia, ui->txtTipologia},
        {Campo::Causale, ui->txtCausale},
        {Campo::Dettagli, ui->txtDettagli},
        {Campo::Contatto, ui->txtContatto},
        {Campo::Tel, ui->txtTel},
        {Campo::Cel, ui->txtCel},
        {Campo::Email, ui->txtEmail},
        {Campo::Luogo, ui->txtLuogo},
        {Campo::Importo, ui->txtImporto},
        {Campo::Note, ui->txtNote},
    }};
}

void TfrmArchivio_Scadenze::MostraScheda(const TScheda& card, int position) {
    forgetWaitingEntry();
    for (const auto& [campo, control] : textControls()) {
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
    m_filed = Filed{position, card};
    m_changedElsewhere->hide();
    rememberShownCard();
    m_outcomes->cardShown(position, card);
}

// The card on screen is no longer the one prepared from the waiting list: neither is its status line.
void TfrmArchivio_Scadenze::forgetWaitingEntry() {
    if (m_waitingEntry != 0)
        setStatus(QString());
    m_waitingEntry = 0;
}

void TfrmArchivio_Scadenze::resetBlankCard() {
    forgetWaitingEntry();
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
    m_filed.reset();
    m_changedElsewhere->hide();
    ui->txtData->setFocus(Qt::OtherFocusReason);
    rememberShownCard();
    m_outcomes->cardShown(0, std::nullopt);
}

// ---------------------------------------------------------------------------------------------------
// Unsaved typing

// What the user sees of the card: every field as a save would store it, and the box.
QStringList TfrmArchivio_Scadenze::shownCard() const {
    QStringList texts;
    for (const auto& [campo, control] : textControls())
        if (control != ui->lblOra) // composed afresh by each save
            texts << Trimmed(textOf(control));
    texts << (ui->chkOttemperata->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return texts;
}

void TfrmArchivio_Scadenze::rememberShownCard() {
    m_lastShown = shownCard();
    if (m_completion) // the customer line counts the customer's cards besides this one
        m_completion->cardShown(position().toInt());
}

bool TfrmArchivio_Scadenze::hasUnsavedChanges() const {
    return shownCard() != m_lastShown;
}

bool TfrmArchivio_Scadenze::mayReplaceCard(QWidget* asker) {
    if (!hasUnsavedChanges())
        return true;
    switch (Dialogs::show(asker ? asker : this, Dialogs::Kind::Confirmation,
                          QStringLiteral("La scheda corrente contiene modifiche non salvate. "
                                         "Salvarle prima di continuare?"),
                          Dialogs::Buttons(Dialogs::Yes) | Dialogs::No | Dialogs::Cancel)) {
    case Dialogs::Yes:
        return saveCard();
    case Dialogs::No:
        return true;
    default:
        return false;
    }
}

void TfrmArchivio_Scadenze::reloadFiled() {
    if (!m_filed || !mayReplaceCard())
        return;
    if (m_changedElsewhere->isHidden())
        return; // the user chose to save first: the card on screen is the archive's now
    const int at = m_filed->position;
    try {
        MostraScheda(Archivio::readAt(AppEnv::dataFolder(), at), at);
    } catch (const ArchiveError&) {
        Dialogs::error(this, Dialogs::archiveErrorText());
    }
}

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
            archive.close();
            Dialogs::information(this, kEmptyArchive);
            return;
        }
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
    try {
        Archivio archive(AppEnv::dataFolder());
        archive.open();
        const int n = archive.count();
        if (n == 0) {
            ui->lblPosizione->clear();
            archive.close();
            Dialogs::information(this, kEmptyArchive);
            return;
        }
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
        if (position() == QLatin1String("1")) { // the first card is on screen
            archive.close();
            return;
        }
        if (archive.count() == 0) {
            archive.close();
            Dialogs::information(this, kEmptyArchive);
            return;
        }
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
    m_filed.reset();
    m_changedElsewhere->hide();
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
    Dialogs::information(this, QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente."
                                              "\n\r\n\rAl termine premere Salva per inserire la scheda in archivio."));
}

// ---------------------------------------------------------------------------------------------------
// Saving

bool TfrmArchivio_Scadenze::requireFilled(const QList<std::pair<QWidget*, QString>>& checks) {
    for (const auto& [control, message] : checks) {
        if (Trimmed(textOf(control)).isEmpty()) {
            Dialogs::warning(this, message);
            control->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

TScheda TfrmArchivio_Scadenze::cardFromControls() const {
    TScheda card;
    for (const auto& [campo, control] : textControls())
        card.set(campo, textOf(control)); // trimmed, single-byte and cut to the field's width
    card.set(Campo::Ottemperata, ui->chkOttemperata->isChecked() ? QString::fromUtf8("Sì") : QStringLiteral("No"));
    return card;
}

void TfrmArchivio_Scadenze::cmdSalvaClick() {
    saveCard();
}

bool TfrmArchivio_Scadenze::saveCard(bool seated) {
    // Leave the field being edited first, so that its leave rule has run on what is saved. In a
    // window that is not active Qt moves the focus without telling the field, so apply the rule here.
    QWidget* left = focusWidget();
    ui->btnFocus->setFocus(Qt::OtherFocusReason);
    if (!isActiveWindow() && left && left != ui->btnFocus)
        m_rules->leaveField(left);
    // Afterwards the keyboard is back where it was, unless a check sent it to a field to fill.
    const auto giveBack = qScopeGuard([this, left = QPointer<QWidget>(left)] {
        if (focusWidget() == ui->btnFocus && left && left != ui->btnFocus && left->isVisible())
            left->setFocus(Qt::ActiveWindowFocusReason);
    });

    if (!requireFilled({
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
        }))
        return false;
    if (!SaveGuard::mayWrite(this, cardFromControls(), position().toInt(), seated))
        return false;

    if (Trimmed(ui->txtImporto->text()).isEmpty())
        ui->txtImporto->setText(QStringLiteral("0,00"));
    ui->lblOra->setText(Trimmed(ui->txtOreApp->currentText()) + QLatin1Char(':') +
                        Trimmed(ui->txtMinutiApp->currentText()));

    const TScheda card = cardFromControls();
    const QString p = position();
    QString done;
    std::optional<TScheda> overwritten;
    try {
        if (!p.isEmpty()) {
            bool appended = false;
            const int at = saveInPlace(p.toInt(), card, appended, overwritten);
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
    if (m_filed && m_filed->position == position().toInt())
        before = m_filed->record;
    m_filed = Filed{position().toInt(), card};
    m_changedElsewhere->hide();
    rememberShownCard();
    m_customers->cardSaved(position().toInt(), card);
    if (dayBook)
        dayBook->cardSaved(position().toInt(), card);
    m_outcomes->cardSaved(position().toInt(), overwritten, card);
    if (m_waitingEntry != 0) { // the request it was made from is booked now
        const QString closed = WaitlistOffer::closeBy(m_waitingEntry, position().toInt(), card);
        m_waitingEntry = 0;
        setStatus(closed); // the card is filed: "Nuova scheda …" no longer stands
    }
    Dialogs::information(this, done);             // the record is on disk by now
    WaitlistOffer::afterSave(this, before, card); // a box that waits for nobody
    return true;
}

int TfrmArchivio_Scadenze::saveInPlace(int position, const TScheda& card, bool& appended,
                                       std::optional<TScheda>& overwritten) {
    const QString folder = AppEnv::dataFolder();
    if (!m_filed || m_filed->position != position) // not read from there: nothing to compare with
        return Archivio::rewriteAt(folder, position, card);
    return CardSave::inPlace(
        this, folder, position, m_filed->record, card, captions(), appended,
        [this, position](const TScheda& theirs) { MostraScheda(theirs, position); }, &overwritten);
}

QHash<Campo, QString> TfrmArchivio_Scadenze::captions() const {
    QHash<Campo, QString> out;
    for (const auto& [campo, control] : textControls()) {
        for (const QLabel* l : findChildren<QLabel*>())
            if (l->buddy() == control)
                out.insert(campo, Trimmed(l->text()));
    }
    out.insert(Campo::Ottemperata, ui->chkOttemperata->text() + QLatin1Char(':'));
    out.insert(Campo::Ora, QStringLiteral("Ora:"));
    return out;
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
    const std::optional<QDate> day = Formats::StrToDate(Trimmed(ui->txtData->text()));
    TfrmPianoSala::open(this, day ? *day : AppEnv::today());
}

void TfrmArchivio_Scadenze::NuovaSchedaCon(const QList<std::pair<Campo, QString>>& fields) {
    resetBlankCard();
    for (const auto& [campo, text] : fields)
        for (const auto& [field, control] : textControls())
            if (field == campo && control != ui->lblOra)
                FieldRules::showText(control, text);
    ui->txtContatto->setFocus(Qt::OtherFocusReason); // the customer's name is what is still to write
}

void TfrmArchivio_Scadenze::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::Archivio);
}

void TfrmArchivio_Scadenze::cmdEsciClick() {
    close();
}

void TfrmArchivio_Scadenze::cmdStoricoClick() {
    CardHistory::show(this, m_store.get(), m_filed ? m_filed->position : 0,
                      m_filed ? std::optional<TScheda>(m_filed->record) : std::nullopt);
}

void TfrmArchivio_Scadenze::impDataClick() {
    TfrmCalendario dialog(this);
    dialog.lblMemory()->setText(QStringLiteral("data"));
    Modal::exec(&dialog);
}

// ---------------------------------------------------------------------------------------------------
// The confirmation e-mail

// The fields every confirmation needs besides the address, with their warnings.
QList<std::pair<QWidget*, QString>> TfrmArchivio_Scadenze::confirmationChecks() const {
    return {
        {ui->txtContatto, QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione è necessario "
                                            "indicare il nome del cliente.")},
        {ui->txtData, QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione al cliente è "
                                        "necessario indicare la data di arrivo.")},
        {ui->txtCel, QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione al cliente è "
                                       "necessario indicare il numero totale delle persone per cui si è "
                                       "prenotato.")},
    };
}

void TfrmArchivio_Scadenze::btnEmailClick() {
    if (!requireFilled(QList<std::pair<QWidget*, QString>>{
                           {ui->txtEmail, QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione al "
                                                            "cliente è necessario indicare l'indirizzo di posta "
                                                            "elettronica.")}} +
                       confirmationChecks()))
        return;

    const QString subject = QStringLiteral("Conferma prenotazione tavoli");
    const QString body = confirmationBody();
    // Each part is percent-encoded on its own, so the mail program gets back exactly these texts.
    const QString address = MailtoAddress(Trimmed(ui->txtEmail->text()), subject, body);
    TMisc::Open(QLatin1Char('"') + address + QLatin1Char('"'));
}

QString TfrmArchivio_Scadenze::confirmationBody() const {
    return ConfirmationBody(ui->txtContatto->text(), ui->txtCel->text(), ui->txtData->text(),
                            ui->txtOreApp->currentText(), ui->txtMinutiApp->currentText());
}

// The same confirmation by WhatsApp: a chat with the customer's number opens with the message
// ready to send.
void TfrmArchivio_Scadenze::btnWhatsAppClick() {
    const std::optional<QString> number = WhatsAppNumber(ui->txtTel->text());
    if (!number) {
        Dialogs::warning(this, QStringLiteral("Attenzione: inserire un numero di telefono valido."));
        ui->txtTel->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!requireFilled(confirmationChecks()))
        return;
    TMisc::Open(WhatsAppAddress(*number, confirmationBody()));
}

void TfrmArchivio_Scadenze::prepareFromWaitingList(const WaitingList::Entry& entry, int arrival) {
    if (!mayReplaceCard())
        return;
    resetBlankCard();
    ui->txtData->setText(entry.date.toString(QStringLiteral("dd/MM/yyyy")));
    ui->txtOreApp->setEditText(QStringLiteral("%1").arg(arrival / 60, 2, 10, QLatin1Char('0')));
    ui->txtMinutiApp->setEditText(QStringLiteral("%1").arg(arrival % 60, 2, 10, QLatin1Char('0')));
    ui->txtTipologia->setEditText(entry.meal);
    ui->txtCel->setText(QString::number(entry.persons));
    ui->txtContatto->setText(entry.name);
    ui->txtTel->setText(entry.telephone);
    m_waitingEntry = entry.id;
    ui->txtCausale->setFocus(Qt::OtherFocusReason);
    setStatus(QStringLiteral("Nuova scheda per %1 dalla lista d'attesa: premere Salva per registrarla.")
                  .arg(entry.name.trimmed()));
}

int TfrmArchivio_Scadenze::saveNewCard(const TScheda& fields, bool seated) {
    // Hidden, the editor holds no typing: closing it asked about any.
    if (isVisible() && !mayReplaceCard())
        return 0;
    resetBlankCard();
    for (const auto& [campo, control] : textControls())
        if (control != ui->lblOra) // composed by the save
            FieldRules::showText(control, Trimmed(fields.get(campo)));
    ui->chkOttemperata->setChecked(Trimmed(fields.get(Campo::Ottemperata)) == QString::fromUtf8("Sì"));
    return saveCard(seated) ? position().toInt() : 0;
}

void TfrmArchivio_Scadenze::btnFocusClick() {
    ui->txtData->setText(Trimmed(ui->txtData->text()));
}
