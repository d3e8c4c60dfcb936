// The calls window "Chiamate".
#include "calls/Chiamate.h"
#include "ui_Chiamate.h"

#include "calls/CallWatch.h"
#include "help/HelpTopics.h"
#include "platform/AppEnv.h"
#include "platform/CommandHints.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

namespace {
// The values are the list's column positions, used for the widths and the cell texts. DaFare has
// to stay last: load() colours a marked row by counting from 0 up to it.
enum Column { Ora, Numero, Cliente, Risposta, DaFare };

// Gives the text of the DaFare column. A call without a mark leaves the switch and gets an empty
// string, so its cell stays blank.
QString markText(const CallLog::Call& c) {
    switch (c.mark) {
    case CallLog::Mark::ToCallBack:
        return QStringLiteral("Da richiamare");
    case CallLog::Mark::CalledBack:
        return QStringLiteral("Richiamato");
    case CallLog::Mark::Dismissed:
        return QStringLiteral("Ignorata");
    case CallLog::Mark::None:
        break;
    }
    return {};
}
} // namespace

TfrmChiamate::TfrmChiamate(QWidget* owner)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmChiamate>()) {
    // Creates the widgets that ui points to, so it has to run before any line below that touches
    // them.
    ui->setupUi(this);
    fixFrame();
    Look::fillLightGrey(this);
    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 12);
    ui->lstChiamate->setFont(tahoma);
    ui->panInfo->setFont(tahoma);
    ui->lblChiamate->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lstChiamate->header()->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lstChiamate->setColumnWidth(Ora, 130);
    ui->lstChiamate->setColumnWidth(Numero, 190);
    ui->lstChiamate->setColumnWidth(Cliente, 230);
    ui->lstChiamate->setColumnWidth(Risposta, 110);
    Look::markFocus(ui->lstChiamate);
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));

    CommandHints::attach(
        ui->panInfo,
        {{ui->cmdRichiamato, QStringLiteral("Richiamato"),
          QStringLiteral("Segna la chiamata scelta come richiamata: non è più da richiamare.")},
         {ui->cmdIgnora, QStringLiteral("Ignora"),
          QStringLiteral("Toglie il segno da richiamare alla chiamata scelta, senza richiamare.")},
         {ui->cmdGuida, QStringLiteral("Guida"), QStringLiteral("Visualizza la pagina della guida sul telefono.")},
         {ui->cmdEsci, QStringLiteral("Esci"), QStringLiteral("Chiude la finestra delle chiamate.")}},
        ui->imgLogo, {this, ui->panContainer, ui->shpSfondo});
    connect(ui->cmdRichiamato, &ClickablePicture::clicked, this, &TfrmChiamate::cmdRichiamatoClick);
    connect(ui->cmdIgnora, &ClickablePicture::clicked, this, &TfrmChiamate::cmdIgnoraClick);
    connect(ui->cmdGuida, &ClickablePicture::clicked, this, &TfrmChiamate::cmdGuidaClick);
    connect(ui->cmdEsci, &ClickablePicture::clicked, this, &TfrmChiamate::cmdEsciClick);
    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape));
    Keyboard::tabOrder({ui->lstChiamate, ui->cmdRichiamato, ui->cmdIgnora, ui->cmdGuida, ui->cmdEsci});
    // Comes after the fonts are set, because load() derives the bold font of marked rows from the
    // list's own font.
    load();
}

TfrmChiamate::~TfrmChiamate() = default;

void TfrmChiamate::load() {
    // Read once, so that both queries and the choice of time format below agree on the day even if
    // midnight passes meanwhile.
    const QDate today = AppEnv::today();
    // Emptied before the archive is opened: if that fails, no rows of an earlier load stay on show
    // beside the error text.
    m_calls.clear();
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Read);
        if (store.canRead()) {
            // Earlier days come first, then today's calls. The rows are created in this same
            // order, and setMark() relies on it to get from a row to its call.
            m_calls = CallLog::toCallBackBefore(store.db(), today);
            for (CallLog::Call& c : CallLog::ofDay(store.db(), today))
                m_calls.push_back(std::move(c));
        }
        if (!store.problem().isEmpty())
            ui->panInfo->setText(store.problem());
    } catch (const StoreError& e) {
        ui->panInfo->setText(Store::failureText(e));
    }
    // The selected row must be noted before clear() removes the items. With nothing selected the
    // index is -1, which becomes 0, the first row.
    const int row = qMax(0, ui->lstChiamate->indexOfTopLevelItem(ui->lstChiamate->currentItem()));
    ui->lstChiamate->clear();
    QFont marked = ui->lstChiamate->font();
    marked.setBold(true);
    for (const CallLog::Call& c : m_calls) {
        auto* item = new QTreeWidgetItem(ui->lstChiamate);
        item->setText(Ora, c.started.date() == today ? c.started.toString(QStringLiteral("HH:mm"))
                                                     : c.started.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        item->setText(Numero, c.shownNumber.isEmpty() ? QStringLiteral("Numero nascosto") : c.shownNumber);
        item->setText(Cliente, c.name.isEmpty() ? QStringLiteral("—") : c.name);
        // A negative connection is tested first, so such a call reads "Segnalata" whatever its
        // answered flag says.
        item->setText(Risposta, c.connection < 0 ? QStringLiteral("Segnalata")
                                : c.answered     ? QStringLiteral("Sì")
                                                 : QStringLiteral("No"));
        item->setText(DaFare, markText(c));
        // Colour and font belong to single cells in a tree item, so each column has to be set to
        // make the whole row stand out.
        if (c.mark == CallLog::Mark::ToCallBack)
            for (int col = 0; col <= DaFare; ++col) {
                item->setForeground(col, QColor(0xb0, 0x00, 0x20));
                item->setFont(col, marked);
            }
    }
    // The list may have become shorter: with row 4 selected and four calls left, min(4, 3) selects
    // row 3, the new last one. An empty list gives -1, hence no item and no selection.
    ui->lstChiamate->setCurrentItem(ui->lstChiamate->topLevelItem(qMin(row, int(m_calls.size()) - 1)));
    ui->lblChiamate->setText(m_calls.empty() ? QStringLiteral("Chiamate di oggi: nessuna.")
                                             : QStringLiteral("Chiamate di oggi:"));
}

// Stores the mark for the selected call, then reads the list again so that the rows show what the
// archive holds. When the archive can't be written or fails, a dialog tells why and the list stays
// as it was.
void TfrmChiamate::setMark(CallLog::Mark mark) {
    const int row = ui->lstChiamate->indexOfTopLevelItem(ui->lstChiamate->currentItem());
    // Without a selection the row is -1 and nothing happens.
    if (row < 0 || row >= int(m_calls.size()))
        return;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Read);
        if (!store.canWrite()) {
            Dialogs::warning(this, store.problem());
            return;
        }
        CallLog::setMark(store.db(), m_calls[size_t(row)].id, mark);
    } catch (const StoreError& e) {
        Dialogs::error(this, Store::failureText(e));
        return;
    }
    load();
    // Reached only once the mark is stored. There may be no watch, so the pointer is tested first.
    if (CallWatch* watch = CallWatch::instance())
        watch->refresh();
}

void TfrmChiamate::cmdRichiamatoClick() {
    setMark(CallLog::Mark::CalledBack);
}

// Takes the same path as cmdRichiamatoClick(), and differs only in the mark that is stored.
void TfrmChiamate::cmdIgnoraClick() {
    setMark(CallLog::Mark::Dismissed);
}

void TfrmChiamate::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::Telefono);
}

void TfrmChiamate::cmdEsciClick() {
    close();
}
