// The settings window "Impostazioni".
#include "settings/Impostazioni.h"
#include "settings/SettingsChanged.h"
#include "ui_Impostazioni.h"

#include "settings/SettingsGrids.h"
#include "settings/TelephonePage.h"
#include "tags/TagsPage.h"
#include "deposits/DepositsPage.h"
#include "settings/EventsPage.h"
#include "settings/MessagesPage.h"
#include "archive/Archivio.h"
#include "calls/CallWatch.h"
#include "help/HelpTopics.h"
#include "platform/AppEnv.h"
#include "platform/CommandHints.h"
#include "requests/MailboxPage.h"
#include "room/PiantaPage.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "service/RoomEdits.h"
#include "platform/NameCheck.h"
#include "service/SettingsJson.h"
#include "service/Tables.h"
#include "service/Tags.h"
#include "store/SettingsStore.h"
#include "store/Store.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
using Settings::Section;
namespace Column = SettingsGrids::Column;

// The window shows, checks and saves its settings one section at a time, and this list ties a
// section to its tab: the position here is the page's index in tabSezioni. pageOf turns a section
// into a page and section() turns the current page back into a section, so the order here and the
// order of the tabs must stay the same. showSettings and cmdEsciClick also walk this list, so a
// section left out would be neither filled nor asked about on leaving. The "Richieste" page
// belongs to no section and stands after these.
constexpr Section kSections[] = {Section::Restaurant, Section::Tables, Section::Meals, Section::Closures,
                                 Section::Durations, Section::Telephone, Section::Drawings, Section::Deposits,
                                 Section::Tags, Section::Events, Section::Messages};

// The window's page of a section: its place among the pages, not its number among every section.
int pageOf(Section section) {
    // The distance from the start of the list is the page index: Meals is third in kSections, so
    // it gives 2. A section not in the list gives 0, the first page, which keeps the result usable
    // as a tab index.
    const auto* found = std::find(std::begin(kSections), std::end(kSections), section);
    return found == std::end(kSections) ? 0 : int(found - std::begin(kSections));
}

// The room of a table is chosen among the rooms listed beside the grid (or left blank).
class RoomDelegate : public QStyledItemDelegate {
public:
    // The rooms come through a function and not as a list, because they can be edited while the
    // window is open. The function is called whenever an editor is made, so the choice follows
    // lstSale as it stands then, rooms not yet saved included.
    RoomDelegate(QObject* parent, std::function<QStringList()> rooms)
        : QStyledItemDelegate(parent), m_rooms(std::move(rooms)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        // The blank entry is put first so that index 0 means "no room"; setEditorData relies on
        // that place.
        combo->addItem(QString());
        combo->addItems(m_rooms());
        combo->setAccessibleName(QStringLiteral("Sala del tavolo"));
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        // findText gives -1 for a room that is not among the listed ones, and qMax turns that into
        // 0, the blank entry, instead of a combo with nothing chosen.
        combo->setCurrentIndex(qMax(0, combo->findText(index.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Writing through the model makes the grid emit itemChanged when the text differs, and the
        // connection in setUpGrids then marks the tables section as not saved.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    std::function<QStringList()> m_rooms;
};

QString settingsFileName() {
    return QStringLiteral("Impostazioni_Mensoria.json");
}
} // namespace

// The designed pages come from setupUi, and the others are created here and put in at the place
// pageOf gives. Order matters: "Richieste" is appended first, then the sections go in by rising
// index, each pushing it one place on. insertTab appends when the index is beyond the end, so a
// section inserted before its predecessors could land after "Richieste" and no longer match
// kSections. No settings are loaded here; FormShow does that when the window is shown.
TfrmImpostazioni::TfrmImpostazioni(QWidget* owner)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmImpostazioni>()) {
    ui->setupUi(this);
    fixFrame();
    Look::fillLightGrey(this);

    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 12);
    const QFont bold = Look::font(QStringLiteral("Tahoma"), 12, true);
    // This reaches the widgets that exist so far, those of the designed form; the pages created
    // further down are not touched by it. The tab widget is left out because it gets the bold font
    // below.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != ui->tabSezioni)
            w->setFont(tahoma);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lblSale, ui->lblTavoli, ui->lblNome, ui->lblIndirizzo,
                                                      ui->lblTelefono, ui->lblEmail, ui->lblSito, ui->lblPromemoria})
        w->setFont(bold);
    ui->tabSezioni->setFont(bold);
    ui->lblNome->setBuddy(ui->txtNome);
    ui->lblIndirizzo->setBuddy(ui->txtIndirizzo);
    ui->lblTelefono->setBuddy(ui->txtTelefono);
    ui->lblEmail->setBuddy(ui->txtEmail);
    ui->lblSito->setBuddy(ui->txtSito);
    ui->lblPromemoria->setBuddy(ui->txtPromemoria);
    ui->lblPromemoriaNota->setFont(Look::font(QStringLiteral("Tahoma"), 10));
    ui->lblSale->setBuddy(ui->lstSale);
    ui->lblTavoli->setBuddy(ui->grdTavoli);
    ui->lstSale->setAccessibleName(QStringLiteral("Sale"));
    ui->grdTavoli->setAccessibleName(QStringLiteral("Tavoli"));
    ui->grdPasti->setAccessibleName(QStringLiteral("Pasti e orari"));
    ui->grdChiusure->setAccessibleName(QStringLiteral("Chiusure"));
    ui->grdDurate->setAccessibleName(QStringLiteral("Durata dei tavoli per numero di persone"));
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));
    ui->tabSezioni->setAccessibleName(QStringLiteral("Sezioni delle impostazioni"));
    // This page is kept apart from the sections: it has no entry in m_changed and no markChanged
    // connection. cmdSalvaClick calls its own save() and cmdEsciClick asks its own changed().
    m_mailbox = new MailboxPage(ui->tabSezioni);
    ui->tabSezioni->addTab(m_mailbox, QStringLiteral("Richieste"));
    connect(m_mailbox, &MailboxPage::status, ui->panInfo, &QLabel::setText);
    m_pianta = new PiantaPage(ui->tabSezioni);
    ui->tabSezioni->insertTab(pageOf(Section::Drawings), m_pianta, Settings::sectionTitle(Section::Drawings));
    connect(m_pianta, &PiantaPage::status, ui->panInfo, &QLabel::setText);
    connect(m_pianta, &PiantaPage::changed, this, [this] { markChanged(Section::Drawings); });
    m_deposits = new DepositsPage(ui->tabSezioni);
    ui->tabSezioni->insertTab(pageOf(Section::Deposits), m_deposits, Settings::sectionTitle(Section::Deposits));
    connect(m_deposits, &DepositsPage::changed, this, [this] { markChanged(Section::Deposits); });
    connect(m_deposits, &DepositsPage::status, ui->panInfo, &QLabel::setText);
    setUpGrids();
    setUpCommands();
    // The telephone widgets belong to the designed form, so TelephonePage works on ui through
    // static functions instead of being a page object. The callback plays the part that the
    // changed signal has for the other pages.
    TelephonePage::setUp(ui.get(), [this] {
        if (!m_showing)
            markChanged(Section::Telephone);
    });
    m_tags = new TagsPage(ui->tabSezioni);
    ui->tabSezioni->insertTab(pageOf(Section::Tags), m_tags, QStringLiteral("Etichette"));
    connect(m_tags, &TagsPage::changed, this, [this] { markChanged(Section::Tags); });
    connect(m_tags, &TagsPage::status, ui->panInfo, &QLabel::setText);
    // This comes after setUpCommands, which lays the tab order that cmdTogliDurata is part of.
    m_tags->placeInTabOrder(ui->cmdTogliDurata);
    m_events = new EventsPage(ui->tabSezioni);
    ui->tabSezioni->insertTab(pageOf(Section::Events), m_events, QStringLiteral("Serate"));
    connect(m_events, &EventsPage::changed, this, [this] { markChanged(Section::Events); });
    connect(m_events, &EventsPage::status, ui->panInfo, &QLabel::setText);
    m_messages = new MessagesPage(ui->tabSezioni);
    ui->tabSezioni->insertTab(pageOf(Section::Messages), m_messages, QStringLiteral("Messaggi"));
    connect(m_messages, &MessagesPage::changed, this, [this] { markChanged(Section::Messages); });
    connect(m_messages, &MessagesPage::status, ui->panInfo, &QLabel::setText);
}

// Defined here because deleting the unique_ptr's Ui::TfrmImpostazioni needs the complete type,
// which ui_Impostazioni.h gives to this file.
TfrmImpostazioni::~TfrmImpostazioni() = default;

// Gives the four grids their common look and their column widths, then connects the edits of the
// designed pages to markChanged. The pages created in the constructor are connected there.
void TfrmImpostazioni::setUpGrids() {
    for (QTableWidget* grid : {ui->grdTavoli, ui->grdPasti, ui->grdChiusure, ui->grdDurate}) {
        grid->verticalHeader()->setVisible(false);
        grid->verticalHeader()->setDefaultSectionSize(26);
        grid->horizontalHeader()->setFont(Look::font(QStringLiteral("Tahoma"), 11, true));
        grid->horizontalHeader()->setSectionsMovable(false);
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setTabKeyNavigation(false); // Tab leaves the grid, as everywhere in the program
        grid->horizontalHeader()->setMinimumSectionSize(40);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the columns are sized to fit
    }
    ui->grdTavoli->setColumnWidth(Column::TableName, 140);
    ui->grdTavoli->setColumnWidth(Column::TableRoom, 100);
    ui->grdTavoli->setColumnWidth(Column::SeatsMin, 72);
    ui->grdTavoli->setColumnWidth(Column::SeatsMax, 76);
    // "Unibili con" takes what is left, so "In uso" keeps its width beside the scroll bar that many
    // tables bring.
    ui->grdTavoli->horizontalHeader()->setStretchLastSection(false);
    ui->grdTavoli->horizontalHeader()->setSectionResizeMode(Column::Joinable, QHeaderView::Stretch);
    ui->grdTavoli->setColumnWidth(Column::InUse, 70);
    // The view does not take ownership of a delegate, so this one gets the window as its parent
    // and lives as long as the window.
    ui->grdTavoli->setItemDelegateForColumn(
        Column::TableRoom, new RoomDelegate(this, [this] { return SettingsGrids::readRooms(ui->lstSale); }));
    ui->grdPasti->setColumnWidth(Column::MealName, 130);
    ui->grdPasti->setColumnWidth(Column::Starts, 64);
    ui->grdPasti->setColumnWidth(Column::Ends, 64);
    // The seven days are neighbouring columns from FirstDay on, so d = 6 sizes the last one,
    // FirstDay + 6. A column put between them would break this count.
    for (int d = 0; d < 7; ++d)
        ui->grdPasti->setColumnWidth(Column::FirstDay + d, 62);
    ui->grdChiusure->setColumnWidth(Column::First, 120);
    ui->grdChiusure->setColumnWidth(Column::Last, 120);
    ui->grdDurate->setColumnWidth(Column::FromPersons, 130);
    ui->grdDurate->setColumnWidth(Column::ToPersons, 130);

    // A change marks its section as not saved.
    connect(ui->txtNome, &QLineEdit::textEdited, this, [this] { markChanged(Section::Restaurant); });
    // textEdited comes from typing and not from setText, so showSection can fill these fields
    // without marking the section, and no m_showing guard is needed.
    connect(ui->txtIndirizzo, &QLineEdit::textEdited, this, [this] { markChanged(Section::Restaurant); });
    connect(ui->txtTelefono, &QLineEdit::textEdited, this, [this] { markChanged(Section::Restaurant); });
    connect(ui->txtEmail, &QLineEdit::textEdited, this, [this] { markChanged(Section::Restaurant); });
    connect(ui->txtSito, &QLineEdit::textEdited, this, [this] { markChanged(Section::Restaurant); });
    // QPlainTextEdit has no signal for typing alone: textChanged comes from setPlainText too.
    // m_showing, raised by showSection around that call, tells the two apart.
    connect(ui->txtPromemoria, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            markChanged(Section::Restaurant);
    });
    // itemChanged also comes when code alters an item, so filling a list or a grid can mark its
    // section. showSection therefore clears the mark as its last step, and addRow and
    // cmdProponiClick block the grid's signals while they append.
    connect(ui->lstSale, &QListWidget::itemChanged, this, [this] { markChanged(Section::Tables); });
    connect(ui->grdTavoli, &QTableWidget::itemChanged, this, [this] { markChanged(Section::Tables); });
    connect(ui->grdPasti, &QTableWidget::itemChanged, this, [this] { markChanged(Section::Meals); });
    connect(ui->grdChiusure, &QTableWidget::itemChanged, this, [this] { markChanged(Section::Closures); });
    // The ends are refreshed after an edit here, and after a row is added or removed in addRow and
    // removeRow, so they keep up with the rows.
    connect(ui->grdDurate, &QTableWidget::itemChanged, this, [this] {
        markChanged(Section::Durations);
        SettingsGrids::updateDurationEnds(ui->grdDurate);
    });
}

// Gives the pictures used as buttons their hints, clicks and shortcuts, and lays the order in
// which Tab visits the designed form.
void TfrmImpostazioni::setUpCommands() {
    CommandHints::attach(
        ui->panInfo,
        {
            {ui->cmdSalva, QStringLiteral("Salva questa sezione"),
             QStringLiteral("Salva la sezione mostrata, tutta insieme, dopo averne controllato i dati.")},
            {ui->cmdEsporta, QStringLiteral("Esporta le impostazioni"),
             QStringLiteral("Salva in un file tutte le impostazioni salvate, per un altro computer.")},
            {ui->cmdImporta, QStringLiteral("Importa le impostazioni"),
             QStringLiteral("Sostituisce tutte le impostazioni con quelle di un file esportato.")},
            {ui->cmdProponi, QStringLiteral("Proponi dai tavoli usati"),
             QStringLiteral("Aggiunge i tavoli nominati nelle prenotazioni dell'archivio; i posti restano "
                            "da scrivere.")},
            {ui->cmdAggiungiSala, QStringLiteral("Aggiungi una sala"),
             QStringLiteral("Aggiunge una sala (per esempio Sala, Veranda, Dehors).")},
            {ui->cmdTogliSala, QStringLiteral("Togli la sala scelta"),
             QStringLiteral("Toglie dall'elenco la sala scelta.")},
            {ui->cmdAggiungiTavolo, QStringLiteral("Aggiungi un tavolo"),
             QStringLiteral("Aggiunge un tavolo in fondo all'elenco.")},
            {ui->cmdTogliTavolo, QStringLiteral("Togli il tavolo scelto"),
             QStringLiteral("Toglie dall'elenco il tavolo scelto.")},
            {ui->cmdAggiungiPasto, QStringLiteral("Aggiungi un pasto"),
             QStringLiteral("Aggiunge un pasto con i suoi orari.")},
            {ui->cmdTogliPasto, QStringLiteral("Togli il pasto scelto"), QStringLiteral("Toglie il pasto scelto.")},
            {ui->cmdAggiungiChiusura, QStringLiteral("Aggiungi una chiusura"),
             QStringLiteral("Aggiunge un giorno o un periodo di chiusura.")},
            {ui->cmdTogliChiusura, QStringLiteral("Togli la chiusura scelta"),
             QStringLiteral("Toglie la chiusura scelta.")},
            {ui->cmdAggiungiDurata, QStringLiteral("Aggiungi una durata"),
             QStringLiteral("Aggiunge una durata per i gruppi più numerosi.")},
            {ui->cmdTogliDurata, QStringLiteral("Togli la durata scelta"), QStringLiteral("Toglie la durata scelta.")},
            {ui->cmdGuida, QStringLiteral("Guida"),
             QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
            {ui->cmdEsci, QStringLiteral("Esci"), QStringLiteral("Esci da questo ambiente di lavoro.")},
        },
        ui->imgLogo, {this, ui->panContainer, ui->shpSfondo});

    connect(ui->cmdSalva, &ClickablePicture::clicked, this, &TfrmImpostazioni::cmdSalvaClick);
    connect(ui->cmdEsporta, &ClickablePicture::clicked, this, &TfrmImpostazioni::cmdEsportaClick);
    connect(ui->cmdImporta, &ClickablePicture::clicked, this, &TfrmImpostazioni::cmdImportaClick);
    connect(ui->cmdProponi, &ClickablePicture::clicked, this, &TfrmImpostazioni::cmdProponiClick);
    connect(ui->cmdGuida, &ClickablePicture::clicked, this, &TfrmImpostazioni::cmdGuidaClick);
    connect(ui->cmdEsci, &ClickablePicture::clicked, this, &TfrmImpostazioni::cmdEsciClick);
    connect(ui->cmdAggiungiSala, &ClickablePicture::clicked, this, [this] {
        // Constructing the item with the list as parent appends it and hands it to the list, so
        // nothing here has to delete it.
        auto* item = new QListWidgetItem(QString(), ui->lstSale);
        // A list item is not editable by default, and without this flag editItem below could not
        // open it for its name to be typed.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        ui->lstSale->setCurrentItem(item);
        ui->lstSale->scrollToItem(item); // below the last room the list shows, it would open out of sight
        ui->lstSale->setFocus();
        ui->lstSale->editItem(item);
        markChanged(Section::Tables);
    });
    connect(ui->cmdTogliSala, &ClickablePicture::clicked, this, [this] {
        // currentRow is -1 when no room is chosen, and then there is nothing to remove or mark.
        if (ui->lstSale->currentRow() < 0)
            return;
        // takeItem takes the item out of the list and gives its ownership back to the caller, so
        // it has to be deleted here.
        delete ui->lstSale->takeItem(ui->lstSale->currentRow());
        markChanged(Section::Tables);
    });
    // The four grids share addRow and removeRow, which tell them apart by pointer. Both mark the
    // section of the current page, so a button must stand on the same page as its grid.
    connect(ui->cmdAggiungiTavolo, &ClickablePicture::clicked, this, [this] { addRow(ui->grdTavoli); });
    connect(ui->cmdTogliTavolo, &ClickablePicture::clicked, this, [this] { removeRow(ui->grdTavoli); });
    connect(ui->cmdAggiungiPasto, &ClickablePicture::clicked, this, [this] { addRow(ui->grdPasti); });
    connect(ui->cmdTogliPasto, &ClickablePicture::clicked, this, [this] { removeRow(ui->grdPasti); });
    connect(ui->cmdAggiungiChiusura, &ClickablePicture::clicked, this, [this] { addRow(ui->grdChiusure); });
    connect(ui->cmdTogliChiusura, &ClickablePicture::clicked, this, [this] { removeRow(ui->grdChiusure); });
    connect(ui->cmdAggiungiDurata, &ClickablePicture::clicked, this, [this] { addRow(ui->grdDurate); });
    connect(ui->cmdTogliDurata, &ClickablePicture::clicked, this, [this] { removeRow(ui->grdDurate); });

    Keyboard::bind(ui->cmdSalva, QKeySequence(Qt::CTRL | Qt::Key_S));
    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape)); // Esc leaves the window as Esci does
    // The order runs through the designed pages in the order of their tabs and ends with the
    // common commands. Widgets on pages not shown stay in the chain, and Qt passes over them when
    // Tab is pressed.
    Keyboard::tabOrder({ui->tabSezioni,
                        ui->txtNome,
                        ui->txtIndirizzo,
                        ui->txtTelefono,
                        ui->txtEmail,
                        ui->txtSito,
                        ui->txtPromemoria,
                        ui->lstSale,
                        ui->cmdAggiungiSala,
                        ui->cmdTogliSala,
                        ui->grdTavoli,
                        ui->cmdAggiungiTavolo,
                        ui->cmdTogliTavolo,
                        ui->cmdProponi,
                        ui->grdPasti,
                        ui->cmdAggiungiPasto,
                        ui->cmdTogliPasto,
                        ui->grdChiusure,
                        ui->cmdAggiungiChiusura,
                        ui->cmdTogliChiusura,
                        ui->grdDurate,
                        ui->cmdAggiungiDurata,
                        ui->cmdTogliDurata,
                        ui->cmdSalva,
                        ui->cmdEsporta,
                        ui->cmdImporta,
                        ui->cmdGuida,
                        ui->cmdEsci});
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages from the commands under them too (inside the pages
// the tab widget turns them itself).
void TfrmImpostazioni::keyPressEvent(QKeyEvent* event) {
    // Shift+Tab usually arrives as Key_Backtab and not as Key_Tab with Shift, so both keys are
    // accepted. Control must be held in either case; a plain Tab goes on to ModalForm.
    const bool turn =
        (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && event->modifiers() & Qt::ControlModifier;
    if (!turn) {
        ModalForm::keyPressEvent(event);
        return;
    }
    const int pages = ui->tabSezioni->count();
    const int step = event->key() == Qt::Key_Backtab || event->modifiers() & Qt::ShiftModifier ? -1 : 1;
    // Adding the number of pages keeps the left side of % from going negative, since C++ would
    // then give a negative remainder. With 12 pages, going back from page 0 gives (0 - 1 + 12) %
    // 12 = 11, the last, and going on from 11 gives 24 % 12 = 0.
    ui->tabSezioni->setCurrentIndex((ui->tabSezioni->currentIndex() + step + pages) % pages);
    event->accept();
}

void TfrmImpostazioni::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Loading again then would replace what the user has typed and not saved.
    if (!event->spontaneous())
        FormShow();
}

// The saved settings; what is wrong with the settings file is said once in a run.
void TfrmImpostazioni::FormShow() {
    // Two copies of the settings are kept from here on. m_saved is the store's content as last
    // read, the base for saving and exporting. m_shown holds, section by section, what the window
    // last took from the store for its pages, and saving compares it with the store to notice
    // changes made elsewhere. They start equal and may part in sectionFromStore.
    const SettingsStore::Loaded loaded = SettingsStore::loadFrom(AppEnv::dataFolder());
    m_saved = loaded.settings;
    m_shown = m_saved;
    m_canSave = loaded.canSave;
    m_problem = loaded.problem;
    showSettings(m_saved);
    ui->tabSezioni->setFocus();
    // The warning comes after the pages are filled, so the window behind the message already shows
    // the settings that were loaded.
    if (Store::firstTelling(loaded.problem))
        Dialogs::warning(this, loaded.problem);
}

Settings::Section TfrmImpostazioni::section() const {
    // The index is held within kSections. "Richieste" stands past the end and would come out as
    // the last section, Messages (index 11 is brought down to 10), so a caller that may run on
    // that page has to test for it first, as cmdSalvaClick does.
    return kSections[qBound(0, ui->tabSezioni->currentIndex(), int(std::size(kSections)) - 1)];
}

// Refills the pages of the sections and so drops whatever was typed there and not saved.
// "Richieste" is not touched.
void TfrmImpostazioni::showSettings(const Settings::All& settings) {
    for (Section s : kSections)
        showSection(s, settings);
}

// Fills one page from s and leaves the section marked as unchanged. It is the counterpart of
// readSection: a field added to one needs its line in the other, or its value is lost between
// showing and saving.
void TfrmImpostazioni::showSection(Section section, const Settings::All& s) {
    switch (section) {
    case Section::Restaurant:
        ui->txtNome->setText(s.restaurant.name);
        ui->txtIndirizzo->setText(s.restaurant.address);
        ui->txtTelefono->setText(s.restaurant.telephone);
        ui->txtEmail->setText(s.restaurant.email);
        ui->txtSito->setText(s.restaurant.website);
        {
            // The flag goes back to its former value at the closing brace, even if an exception
            // passes through, so typing after this marks the section again.
            const QScopedValueRollback showing(m_showing, true);
            ui->txtPromemoria->setPlainText(s.restaurant.reminder);
        }
        break;
    case Section::Tables:
        SettingsGrids::fillRooms(ui->lstSale, s.tables.rooms);
        SettingsGrids::fillTables(ui->grdTavoli, s.tables.tables);
        break;
    case Section::Meals:
        SettingsGrids::fillMeals(ui->grdPasti, s.meals);
        break;
    case Section::Closures:
        SettingsGrids::fillClosures(ui->grdChiusure, s.closures);
        break;
    case Section::Durations:
        SettingsGrids::fillDurations(ui->grdDurate, s.durations);
        break;
    case Section::Telephone:
        TelephonePage::show(ui.get(), s.telephone);
        break;
    case Section::Tags:
        m_tags->fill(s.tags);
        break;
    case Section::Deposits:
        m_deposits->show(s.deposits);
        break;
    // The names offered for an event come from s and not from the meals grid, so a meal typed
    // there but not yet saved is not among them.
    case Section::Events: {
        QStringList meals;
        for (const Settings::Meal& meal : s.meals)
            meals << meal.name;
        m_events->show(s.events, meals);
        break;
    }
    case Section::Messages:
        m_messages->show(s);
        break;
    case Section::Drawings:
        m_pianta->show(s);
        break;
    }
    // This must come after the filling, since setting cells and items can emit the change signals
    // that call markChanged.
    m_changed[size_t(section)] = false;
}

// Writes one page into s, leaves the other sections of s as they were, and returns the first
// problem found, or nothing if the section can be saved. s may be partly overwritten when a
// problem comes back, so callers pass a copy, as cmdSalvaClick does.
std::optional<Settings::Problem> TfrmImpostazioni::readSection(Section section, Settings::All& s) const {
    std::optional<Settings::Problem> problem;
    switch (section) {
    case Section::Restaurant:
        // The values fill the members by position, so their order must follow the one in which the
        // restaurant's fields are declared: name, address, telephone, email, website, reminder.
        s.restaurant = {ui->txtNome->text().trimmed(),     ui->txtIndirizzo->text().trimmed(),
                        ui->txtTelefono->text().trimmed(), ui->txtEmail->text().trimmed(),
                        ui->txtSito->text().trimmed(),     ui->txtPromemoria->toPlainText().trimmed()};
        return Settings::check(s.restaurant);
    case Section::Tables:
        // Rooms and tables form one section and are both read before the check, so Settings::check
        // sees the tables together with the rooms typed beside them.
        s.tables.rooms = SettingsGrids::readRooms(ui->lstSale);
        problem = SettingsGrids::readTables(ui->grdTavoli, s.tables.tables);
        return problem ? problem : Settings::check(s.tables);
    case Section::Meals:
        // Reading a grid can already fail on a cell that cannot be understood. That problem goes
        // first, because the rules of Settings::check would otherwise run on values that were not
        // fully read.
        problem = SettingsGrids::readMeals(ui->grdPasti, s.meals);
        return problem ? problem : Settings::check(s.meals);
    case Section::Closures:
        problem = SettingsGrids::readClosures(ui->grdChiusure, s.closures);
        return problem ? problem : Settings::check(s.closures);
    case Section::Durations:
        problem = SettingsGrids::readDurations(ui->grdDurate, s.durations);
        return problem ? problem : Settings::check(s.durations);
    case Section::Telephone:
        s.telephone = TelephonePage::read(ui.get());
        return Settings::check(s.telephone);
    case Section::Tags:
        s.tags = m_tags->read();
        return Tags::check(s.tags);
    case Section::Deposits:
        problem = m_deposits->read(s.deposits);
        return problem ? problem : Settings::check(s.deposits);
    case Section::Events:
        return m_events->read(s.events);
    case Section::Messages:
        s.messages = m_messages->read();
        // This check takes the whole of s and not just the messages; the other sections in it come
        // from the caller's copy.
        return Settings::checkMessages(s);
    case Section::Drawings:
        s.drawings = m_pianta->read();
        return RoomEdits::check(s.drawings);
    }
    return std::nullopt;
}

// The message, then the field that has to change, with the focus on it.
void TfrmImpostazioni::refuse(const Settings::Problem& problem) {
    Dialogs::warning(this, problem.message);
    // The page is turned before any field gets the focus, because a widget on a hidden page cannot
    // take the keyboard at once.
    ui->tabSezioni->setCurrentIndex(pageOf(problem.section));
    // The reminder is known by its field name alone, ahead of the tests on the section.
    if (problem.field == QLatin1String("reminder")) {
        ui->txtPromemoria->setFocus();
        return;
    }
    if (problem.section == Section::Telephone) {
        TelephonePage::focus(ui.get(), problem.field);
        return;
    }
    if (problem.section == Section::Tags) {
        m_tags->focus(problem);
        return;
    }
    if (problem.section == Section::Deposits) {
        m_deposits->focus(problem);
        return;
    }
    if (problem.section == Section::Events) {
        m_events->focus(problem);
        return;
    }
    if (problem.section == Section::Messages) {
        m_messages->focus(problem);
        return;
    }
    if (problem.section == Section::Drawings) {
        m_pianta->focus(problem);
        return;
    }
    // The tables section has two widgets, the list of rooms and the grid. A problem with the field
    // "rooms" counts its row in lstSale; the others go on to the grid below.
    if (problem.section == Section::Tables && problem.field == QLatin1String("rooms")) {
        ui->lstSale->setCurrentRow(problem.row);
        ui->lstSale->setFocus();
        return;
    }
    // The array is indexed by the section's own number, not by its place in kSections: Restaurant
    // must be 0 and Tables, Meals, Closures and Durations 1 to 4. The remaining sections have
    // returned above, which keeps the index inside the five entries. A new section needs its own
    // branch before this line.
    QTableWidget* grids[] = {nullptr, ui->grdTavoli, ui->grdPasti, ui->grdChiusure, ui->grdDurate};
    QTableWidget* grid = grids[int(problem.section)];
    const auto [row, column] = SettingsGrids::cellOf(problem);
    // A problem about the restaurant finds a null grid, and one without a cell has a negative row.
    // In both cases the message and the turned page are what the user gets.
    if (grid && row >= 0) {
        grid->setCurrentCell(row, column);
        grid->setFocus();
    }
}

void TfrmImpostazioni::markChanged(Section section) {
    // The mark is indexed by the section's number, not by its page. showSection takes it away and
    // cmdEsciClick reads it.
    m_changed[size_t(section)] = true;
}

// Appends a row with starting values to one of the four grids and opens its first cell for typing.
void TfrmImpostazioni::addRow(QTableWidget* grid) {
    // The count before appending is also the index of the new row, and the lines below use it as
    // such.
    const int before = grid->rowCount();
    {
        // Without this, itemChanged could run for the cells while the row is still being put
        // together. The block covers the grid's own signals and not its model's, so the new row
        // still appears. The section is marked by hand further down.
        const QSignalBlocker quiet(grid);
        if (grid == ui->grdTavoli)
            SettingsGrids::appendTable(grid, Settings::Table{}, true);
        else if (grid == ui->grdPasti)
            SettingsGrids::appendMeal(grid, Settings::Meal{});
        else if (grid == ui->grdChiusure)
            SettingsGrids::appendClosure(grid, {AppEnv::today(), AppEnv::today(), QString()});
        else {
            // The first row starts from 1 person. A later one starts two above the last row's
            // start: after a row from 5 comes one from 7, which leaves 5 and 6 to the row before.
            // If the last start is not a number, toInt gives 0 and the new row starts from 2.
            const int from = before == 0 ? 1 : grid->item(before - 1, Column::FromPersons)->text().toInt() + 2;
            SettingsGrids::appendDuration(grid, {from, 180});
            SettingsGrids::updateDurationEnds(grid);
        }
    }
    // appendMeal has put the default meal's hours in these cells, so they are emptied afterwards.
    // The signals are no longer blocked here, and the itemChanged that follows merely marks the
    // meals section, as the next step does anyway.
    if (grid == ui->grdPasti) // a new meal starts blank, for its name and hours to be written
        for (int c : {int(Column::Starts), int(Column::Ends)})
            grid->item(before, c)->setText(QString());
    // The current page stands for the grid's section, since the button pressed is on the same page
    // as the grid.
    markChanged(section());
    grid->setCurrentCell(before, 0);
    grid->setFocus();
    grid->editItem(grid->item(before, 0));
}

void TfrmImpostazioni::removeRow(QTableWidget* grid) {
    const int row = grid->currentRow();
    // With no current cell the row is -1, and the command does nothing and marks nothing.
    if (row < 0)
        return;
    grid->removeRow(row);
    if (grid == ui->grdDurate)
        SettingsGrids::updateDurationEnds(grid);
    // Removing a row does not emit itemChanged, so the section is marked here.
    markChanged(section());
}

// Saves the page shown and no other. The page is read and checked, then stored if the store still
// holds what the window showed, and finally read back. Each way out before the end, apart from the
// reload, leaves the typed values in the page with their mark.
void TfrmImpostazioni::cmdSalvaClick() {
    // This test has to come before section(), which would take "Richieste" for the last section.
    if (ui->tabSezioni->currentWidget() == m_mailbox) {
        m_mailbox->save();
        return;
    }
    const Section current = section();
    // The copy starts from the saved settings and takes in just the current page, so unsaved edits
    // on other pages are not stored along with it, nor do their mistakes stop this save.
    Settings::All edited = m_saved;
    if (const auto problem = readSection(current, edited)) {
        refuse(*problem);
        return;
    }
    // m_shown is passed as the state the user's edits started from. When the store no longer
    // agrees with it, guarded.theirs carries the settings found there and the user has to choose.
    const SettingsStore::Guarded guarded =
        SettingsStore::saveToIfUnchanged(AppEnv::dataFolder(), current, edited, m_shown);
    QString failure = guarded.failure;
    if (failure.isEmpty() && guarded.theirs) {
        switch (SettingsChanged::ask(this, current, *guarded.theirs, edited)) {
        case SaveGuard::StaleChoice::Overwrite:
            // The user has accepted to replace the other version, so this save makes no
            // comparison. Its failure, if there is one, goes to the same error message as that of
            // the first attempt.
            failure = SettingsStore::saveTo(AppEnv::dataFolder(), current, edited);
            break;
        case SaveGuard::StaleChoice::Reload:
            // The page takes over the other computer's values, and the edits made here are dropped
            // without being stored.
            sectionFromStore(current, *guarded.theirs);
            ui->panInfo->setText(QStringLiteral("%1: mostrate le impostazioni salvate sull'altro computer.")
                                     .arg(Settings::sectionTitle(current)));
            return;
        case SaveGuard::StaleChoice::Cancel:
            // Nothing is stored or refilled, so the edits stay in the page, still marked as not
            // saved.
            return;
        }
    }
    if (!failure.isEmpty()) {
        Dialogs::error(this, failure);
        return;
    }
    // Read back: what the store holds is what the window shows (joined tables both ways).
    sectionFromStore(current, SettingsStore::loadFrom(AppEnv::dataFolder()).settings);
    ui->panInfo->setText(QStringLiteral("%1: impostazioni salvate.").arg(Settings::sectionTitle(current)));
    // There may be no call monitor running, so the instance is tested. It gets the new settings
    // first, and showState then shows the state that results.
    if (current == Section::Telephone && CallWatch::instance()) { // the monitor follows at once
        CallWatch::instance()->applySaved();
        TelephonePage::showState(ui.get());
    }
}

void TfrmImpostazioni::sectionFromStore(Section section, const Settings::All& stored) {
    // m_saved takes the whole store, but m_shown just the section being refilled. Suppose another
    // computer changes the meals while this window saves the tables: m_saved then has the new
    // meals, while m_shown.meals stays as the page still shows them. A later save of the meals
    // here thus finds the difference and asks. Copying all of stored into m_shown would hide it
    // and overwrite the other's meals without a question. A new section needs its case in this
    // switch.
    m_saved = stored;
    switch (section) {
    case Section::Restaurant:
        m_shown.restaurant = stored.restaurant;
        break;
    case Section::Tables:
        m_shown.tables = stored.tables;
        m_pianta->setTables(stored.tables); // the drawing follows the tables saved
        break;
    case Section::Meals:
        m_shown.meals = stored.meals;
        break;
    case Section::Closures:
        m_shown.closures = stored.closures;
        break;
    case Section::Durations:
        m_shown.durations = stored.durations;
        break;
    case Section::Deposits:
        m_shown.deposits = stored.deposits;
        break;
    case Section::Drawings:
        m_shown.drawings = stored.drawings;
        break;
    case Section::Tags:
        m_shown.tags = stored.tags;
        break;
    case Section::Events:
        m_shown.events = stored.events;
        break;
    case Section::Messages:
        m_shown.messages = stored.messages;
        break;
    case Section::Telephone:
        m_shown.telephone = stored.telephone;
        break;
    }
    // Refilling the page also clears its mark, which is how a successful save makes the section
    // count as unchanged.
    showSection(section, m_saved);
}

// Asks for a file to write or to read and returns its path, or an empty string when the user gives
// up; both callers then stop without a word.
QString TfrmImpostazioni::chooseFile(bool saving) {
    QFileDialog dialog(this,
                       saving ? QStringLiteral("Esporta le impostazioni") : QStringLiteral("Importa le impostazioni"),
                       AppEnv::dataFolder());
    dialog.setObjectName(saving ? QStringLiteral("dlgEsporta") : QStringLiteral("dlgImporta"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QStringLiteral("Impostazioni di Mensoria (*.json)"), QStringLiteral("Tutti i file (*)")});
    if (saving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile lets the user name a file that does not exist yet; opening, below, accepts
        // existing files alone.
        dialog.setFileMode(QFileDialog::AnyFile);
        // A name typed without an extension gets this one, so "sala" becomes "sala.json" and is
        // found again by the filter when importing.
        dialog.setDefaultSuffix(QStringLiteral("json"));
        dialog.selectFile(settingsFileName());
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (Modal::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// What is saved goes into the file; changes not yet saved stay in the window.
void TfrmImpostazioni::cmdEsportaClick() {
    const QString path = chooseFile(true);
    if (path.isEmpty())
        return;
    if (NameCheck::refused(this, path))
        return;
    // An empty string means the file was written. m_saved is what the window last read from the
    // store, so a change made since then on another computer is not in the file.
    if (const QString failure = SettingsJson::writeFile(path, m_saved); !failure.isEmpty()) {
        Dialogs::error(this, failure);
        return;
    }
    ui->panInfo->setText(QStringLiteral("Impostazioni esportate in %1.").arg(QDir::toNativeSeparators(path)));
}

// A file read whole and checked replaces every section at once, after a question; any problem
// leaves the settings as they were.
void TfrmImpostazioni::cmdImportaClick() {
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    // The file is read and judged before the question is put, so the user is not asked to confirm
    // an import that cannot be done.
    const SettingsJson::Read read = SettingsJson::readFile(path);
    if (!read.ok) {
        Dialogs::warning(this, read.problem);
        return;
    }
    // No is the default button, so pressing Enter leaves the settings alone.
    if (Dialogs::show(this, Dialogs::Kind::Confirmation,
                      QStringLiteral("Le impostazioni del file sostituiranno tutte quelle attuali, in ogni sezione. "
                                     "Procedere?"),
                      Dialogs::Buttons(Dialogs::Yes) | Dialogs::No, Dialogs::No) != Dialogs::Yes)
        return;
    // Here the store is not compared with m_shown as in cmdSalvaClick: the user has just agreed to
    // replace what is there in every section.
    if (const QString failure = SettingsStore::saveAllTo(AppEnv::dataFolder(), read.settings); !failure.isEmpty()) {
        Dialogs::error(this, failure);
        return;
    }
    // All the section pages are refilled below, so m_saved and m_shown can both take the whole
    // store and are equal again, as after FormShow. Edits not saved in those pages are gone.
    m_saved = SettingsStore::loadFrom(AppEnv::dataFolder()).settings;
    m_shown = m_saved;
    showSettings(m_saved);
    ui->panInfo->setText(QStringLiteral("Impostazioni importate da %1.").arg(QDir::toNativeSeparators(path)));
}

// The tables the archive's bookings name, added to the list when not there yet, seats left blank
// for the owner to write.
void TfrmImpostazioni::cmdProponiClick() {
    // The names are collected before the grid is touched, so an archive that cannot be read leaves
    // the list as it was.
    QStringList used;
    try {
        used = TablesNamedInArchive(AppEnv::dataFolder());
    } catch (const ArchiveError& e) {
        Dialogs::error(this, Dialogs::archiveErrorText() + QStringLiteral("\n\n") + e.message());
        return;
    }
    // Names are compared without regard to capitals or to blanks around the listed ones: a row "
    // Veranda 1 " keeps "veranda 1" from being proposed again. What is compared is the grid as
    // typed, unsaved rows included.
    QStringList listed;
    for (int row = 0; row < ui->grdTavoli->rowCount(); ++row)
        if (const QTableWidgetItem* item = ui->grdTavoli->item(row, Column::TableName))
            listed << item->text().trimmed().toCaseFolded();
    int added = 0;
    {
        // The appended cells would otherwise emit itemChanged again and again; the section is
        // marked once below, and just when a table was really added.
        const QSignalBlocker quiet(ui->grdTavoli);
        for (const QString& name : std::as_const(used))
            if (!listed.contains(name.toCaseFolded())) {
                Settings::Table table;
                table.name = name;
                SettingsGrids::appendTable(ui->grdTavoli, table, true);
                ++added;
            }
    }
    if (added > 0)
        markChanged(Section::Tables);
    // The empty archive is tested first, because added is 0 in that case too and the user would
    // read that the tables are already listed. One table and several need different words in
    // Italian, hence the last two cases.
    ui->panInfo->setText(used.isEmpty() ? QStringLiteral("Le prenotazioni dell'archivio non nominano tavoli.")
                         : added == 0 ? QStringLiteral("I tavoli usati nelle prenotazioni sono già tutti nell'elenco.")
                         : added == 1
                             ? QStringLiteral("1 tavolo aggiunto: scrivetene i posti, poi salvate.")
                             : QStringLiteral("%1 tavoli aggiunti: scrivetene i posti, poi salvate.").arg(added));
}

void TfrmImpostazioni::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::Impostazioni);
}

// Changes not saved are asked about before they are lost; Enter keeps them.
void TfrmImpostazioni::cmdEsciClick() {
    // Gathers the titles of the sections still marked, in the order of the tabs, with "Richieste"
    // last as it keeps its own state. The sentence is then built by their number: one gives alla
    // sezione "Il ristorante", two give alle sezioni "Il ristorante" e "Richieste", and with more
    // the earlier ones are parted by commas.
    QStringList unsaved;
    for (Section s : kSections)
        if (m_changed[size_t(s)])
            unsaved << QLatin1Char('"') + Settings::sectionTitle(s) + QLatin1Char('"');
    if (m_mailbox->changed())
        unsaved << QStringLiteral("\"Richieste\"");
    // The sections by their titles in quotes: "alla sezione "Il ristorante"", never "a Il ristorante".
    const QString sections = unsaved.size() == 1
                                 ? QStringLiteral("alla sezione ") + unsaved.front()
                                 : QStringLiteral("alle sezioni ") + unsaved.mid(0, unsaved.size() - 1).join(", ") +
                                       QStringLiteral(" e ") + unsaved.value(unsaved.size() - 1);
    // With nothing unsaved the question is skipped and the window closes at once; the text built
    // above for an empty list is then not used. Any answer but Yes keeps the window open with its
    // edits.
    if (!unsaved.isEmpty() && Dialogs::show(this, Dialogs::Kind::Confirmation,
                                            QStringLiteral("Le modifiche %1 non sono salvate. Uscire senza salvarle?")
                                                .arg(sections),
                                            Dialogs::Buttons(Dialogs::Yes) | Dialogs::No, Dialogs::No) != Dialogs::Yes)
        return;
    close();
}
