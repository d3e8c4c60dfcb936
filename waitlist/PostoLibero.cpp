// The box that tells a place has come free for someone waiting.
#include "waitlist/PostoLibero.h"
#include "ui_PostoLibero.h"

#include "waitlist/WaitlistOffer.h"
#include "help/HelpTopics.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"

#include <QHeaderView>
#include <QShortcut>
#include <QTreeWidgetItem>

// Shows the waiting entries that now fit in a list and passes the chosen one on to WaitlistOffer.
// The constructor adds one row per entry in vector order, so a row's index is also its index in
// m_entries and m_arrivals; arrivals must therefore have a value for each entry, in the same
// order. chosen() turns the current row back into that index for the WhatsApp and booking
// commands. WhatsApp leaves the box open, while booking and Esci close it. Closing also deletes
// the object, so a handler must copy what it still needs before it calls close().
TfrmPostoLibero::TfrmPostoLibero(QWidget* owner, const QString& text, std::vector<WaitingList::Entry> entries,
                                 std::vector<int> arrivals, Settings::All settings)
    : QDialog(owner), ui(std::make_unique<Ui::TfrmPostoLibero>()), m_entries(std::move(entries)),
      m_arrivals(std::move(arrivals)), m_settings(std::move(settings)) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false); // the owner stays usable: nothing waits for this box
    setFixedSize(size());
    Look::fillLightGrey(this);
    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 12);
    ui->lblTesto->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lstAttesa->setFont(tahoma);
    ui->panInfo->setFont(tahoma);
    ui->lstAttesa->header()->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lstAttesa->setColumnWidth(0, 200);
    ui->lstAttesa->setColumnWidth(1, 80);
    ui->lstAttesa->setColumnWidth(2, 110);
    ui->lstAttesa->setColumnWidth(3, 70);
    Look::markFocus(ui->lstAttesa);
    ui->lblTesto->setText(text);
    ui->lblTesto->setAccessibleName(text);
    ui->lstAttesa->setAccessibleName(QStringLiteral("Clienti in lista d'attesa che ci stanno"));
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const WaitingList::Entry& e = m_entries[i];
        auto* row = new QTreeWidgetItem(ui->lstAttesa);
        row->setText(0, e.name);
        row->setText(1, QString::number(e.persons));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(2, WaitingList::window(e));
        row->setText(3, Settings::timeText(m_arrivals[i]));
        row->setText(4, e.telephone);
    }
    // Makes the first row current, so the commands have a customer from the start. With no entries
    // topLevelItem(0) is null, no row becomes current and chosen() gives -1.
    ui->lstAttesa->setCurrentItem(ui->lstAttesa->topLevelItem(0));

    const struct {
        ClickablePicture* command;
        void (TfrmPostoLibero::*handler)();
        QString name, hint;
    } commands[] = {
        {ui->cmdWhatsApp, &TfrmPostoLibero::cmdWhatsAppClick, QStringLiteral("WhatsApp"),
         QStringLiteral("Scrive con WhatsApp al cliente scelto che si è liberato un tavolo.")},
        {ui->cmdTrasforma, &TfrmPostoLibero::cmdTrasformaClick, QStringLiteral("Trasforma in prenotazione"),
         QStringLiteral("Apre l'archivio con una nuova scheda per il cliente scelto: la richiesta si chiude quando la "
                        "scheda è salvata.")},
        {ui->cmdEsci, &TfrmPostoLibero::cmdEsciClick, QStringLiteral("Chiudi"),
         QStringLiteral("Chiude questo avviso: i clienti restano in lista d'attesa.")},
    };
    for (const auto& c : commands) {
        c.command->setAccessibleName(c.name);
        c.command->setAccessibleDescription(c.hint);
        connect(c.command, &ClickablePicture::clicked, this, c.handler);
        // The hint is captured by value because commands is a local array, gone once the
        // constructor returns.
        connect(c.command, &ClickablePicture::hovered, this, [this, hint = c.hint] { ui->panInfo->setText(hint); });
    }
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape));
    // F1: the guide's page on the waiting list, which tells what this box is for.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowHelp(this, HelpTopic::ListaAttesa); });
    Keyboard::tabOrder({ui->lstAttesa, ui->cmdWhatsApp, ui->cmdTrasforma, ui->cmdEsci});
    // The list is named by its viewport, since that child widget is where an item view receives
    // the mouse.
    clearStatusOver({this, ui->panContainer, ui->lblTesto, ui->lstAttesa->viewport()},
                    [this] { ui->panInfo->clear(); });
}

// Defined here, where ui_PostoLibero.h completes the Ui class: unique_ptr cannot delete the type
// the header only forward-declares.
TfrmPostoLibero::~TfrmPostoLibero() = default;

int TfrmPostoLibero::chosen() const {
    // A null current item gives -1 here, and the range check below keeps the result usable as an
    // index: with 3 entries only 0, 1 and 2 pass.
    const int row = ui->lstAttesa->indexOfTopLevelItem(ui->lstAttesa->currentItem());
    return row >= 0 && row < int(m_entries.size()) ? row : -1;
}

void TfrmPostoLibero::cmdWhatsAppClick() {
    if (const int i = chosen(); i >= 0)
        WaitlistOffer::writeTo(this, m_settings, m_entries[size_t(i)], m_arrivals[size_t(i)]);
}

void TfrmPostoLibero::cmdTrasformaClick() {
    const int i = chosen();
    if (i < 0)
        return;
    // Copies, not references: close() hands the box and its vectors over for deletion, and book()
    // must not depend on how long they last.
    const WaitingList::Entry entry = m_entries[size_t(i)];
    const int arrival = m_arrivals[size_t(i)];
    close();
    WaitlistOffer::book(entry, arrival);
}

void TfrmPostoLibero::cmdEsciClick() {
    close();
}
