// Impostazioni → Etichette: the tags the staff give to bookings and customers.
#include "tags/TagsPage.h"

#include "platform/Look.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "service/Tags.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTableWidget>

namespace {
// Shows the list of tags as a grid to edit, one row per tag, with commands to add, remove and
// recolour. fill() loads the rows and read() collects them again, and between the two the grid
// itself is the only copy of the data. Edits by the user emit changed(), while m_filling silences
// the signals that the page's own writes to the cells would cause. Commands whose writes are
// silenced, or that cause no such signal, emit changed() themselves.
QTableWidgetItem* checkItem(bool on) {
    auto* item = new QTableWidgetItem;
    // Without ItemIsEditable the cell can be ticked but not typed in.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool isChecked(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    // A cell without an item counts as not ticked.
    return item && item->checkState() == Qt::Checked;
}

QString textAt(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}
} // namespace

TagsPage::TagsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabEtichette"));
    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 12);
    m_grid = new QTableWidget(0, Columns, this);
    m_grid->setObjectName(QStringLiteral("grdEtichette"));
    m_grid->setGeometry(16, 16, 600, 250);
    m_grid->setFont(tahoma);
    // The labels must follow the order of the column constants, as the cells are placed by those
    // constants.
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Colore"), QStringLiteral("Del cliente"),
                                       QStringLiteral("Sui fogli stampati"), QStringLiteral("Dato sanitario")});
    m_grid->setAccessibleName(QStringLiteral("Etichette"));
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(26);
    m_grid->horizontalHeader()->setFont(Look::font(QStringLiteral("Tahoma"), 11, true));
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setTabKeyNavigation(false); // Tab leaves the grid, as everywhere in the program
    // The four fixed widths add up to 496 of the grid's 600, and the last column stretches over
    // what remains, so nothing needs scrolling sideways.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setColumnWidth(Name, 170);
    m_grid->setColumnWidth(Colour, 100);
    m_grid->setColumnWidth(OnCustomer, 96);
    m_grid->setColumnWidth(Printed, 130);

    const auto command = [this](const char* name, const QString& picture, const QRect& where) {
        auto* c = new ClickablePicture(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setPicture(picture);
        c->setGeometry(where);
        return c;
    };
    m_add = command("cmdAggiungiEtichetta", QStringLiteral(":/art/impostazioni/aggiungi.svg"), {16, 276, 112, 28});
    m_remove = command("cmdTogliEtichetta", QStringLiteral(":/art/impostazioni/togli.svg"), {140, 276, 96, 28});
    m_colour = command("cmdColoreEtichetta", QStringLiteral(":/art/impostazioni/colore.svg"), {248, 276, 112, 28});
    const std::tuple<ClickablePicture*, QString, QString> hints[] = {
        {m_add, QStringLiteral("Aggiungi un'etichetta"),
         QStringLiteral("Aggiunge un'etichetta in fondo all'elenco (per esempio compleanno, seggiolone).")},
        {m_remove, QStringLiteral("Togli l'etichetta scelta"),
         QStringLiteral("Toglie dall'elenco l'etichetta scelta; le prenotazioni che l'hanno la ritrovano se torna.")},
        {m_colour, QStringLiteral("Colore dell'etichetta"),
         QStringLiteral("Sceglie il colore dell'etichetta scelta, come si vedrà nelle liste e sulla pianta.")},
    };
    for (const auto& [picture, name, hint] : hints) {
        picture->setAccessibleName(name);
        // The text is copied into the lambda because the hints array is gone once the constructor
        // ends.
        connect(picture, &ClickablePicture::hovered, this, [this, text = hint] { emit status(text); });
    }
    connect(m_add, &ClickablePicture::clicked, this, &TagsPage::cmdAggiungiClick);
    connect(m_remove, &ClickablePicture::clicked, this, &TagsPage::cmdTogliClick);
    connect(m_colour, &ClickablePicture::clicked, this, &TagsPage::cmdColoreClick);

    auto* note = new QLabel(this);
    note->setObjectName(QStringLiteral("lblEtichetteNota"));
    note->setGeometry(632, 16, 212, 290);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    note->setFont(Look::font(QStringLiteral("Tahoma"), 10));
    note->setText(QStringLiteral(
        "Quello che il personale deve sapere a colpo d'occhio: si danno nell'archivio, sotto le note, e si vedono "
        "come bollini colorati nelle liste, sulla pianta e sui fogli stampati.\n\n"
        "Del cliente: l'etichetta vale per tutte le sue prenotazioni (si dà nel profilo del cliente).\n\n"
        "Dato sanitario: l'etichetta si cancella con i dati personali del cliente."));

    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // The page's own writes end here, so loading a list does not count as a change by the
        // user.
        if (m_filling)
            return;
        if (item->column() == Colour)
            paintSwatch(item->row());
        emit changed();
    });
}

// Each call links one pair, so the order of the calls makes the chain: the grid, then add, remove
// and colour.
void TagsPage::placeInTabOrder(QWidget* after) {
    setTabOrder(after, m_grid);
    setTabOrder(m_grid, m_add);
    setTabOrder(m_add, m_remove);
    setTabOrder(m_remove, m_colour);
}

void TagsPage::fill(const std::vector<Settings::Tag>& tags) {
    // append() and paintSwatch() set the same flag again. Each restores the value it found, so it
    // stays true until this outermost guard ends.
    const QScopedValueRollback filling(m_filling, true);
    m_grid->setRowCount(0);
    for (const Settings::Tag& t : tags)
        append(t);
}

void TagsPage::append(const Settings::Tag& tag) {
    const QScopedValueRollback filling(m_filling, true);
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    m_grid->setItem(row, Name, new QTableWidgetItem(tag.name));
    m_grid->setItem(row, Colour, new QTableWidgetItem(tag.colour));
    m_grid->setItem(row, OnCustomer, checkItem(tag.onCustomer));
    m_grid->setItem(row, Printed, checkItem(tag.printed));
    m_grid->setItem(row, Health, checkItem(tag.health));
    // Comes after the cells are set, as the swatch is made from the colour cell's text.
    paintSwatch(row);
}

// The colour cell shows its colour beside its code; a code that is not a colour shows none.
void TagsPage::paintSwatch(int row) {
    QTableWidgetItem* item = m_grid->item(row, Colour);
    if (!item)
        return;
    // Setting the decoration makes the grid emit itemChanged, which would call this method again
    // without the flag.
    const QScopedValueRollback filling(m_filling, true);
    const QString code = item->text().trimmed();
    if (Tags::isColour(code)) {
        QPixmap swatch(14, 14);
        swatch.fill(QColor(code));
        item->setData(Qt::DecorationRole, swatch);
    } else {
        // An empty value removes the swatch left by an earlier, valid code.
        item->setData(Qt::DecorationRole, QVariant());
    }
}

std::vector<Settings::Tag> TagsPage::read() const {
    std::vector<Settings::Tag> tags;
    // No row is skipped, not even one with an empty name, so an entry's index in the result is its
    // row in the grid. Names lose surplus spaces and colours are lowered: " #FF0000 " becomes
    // "#ff0000".
    for (int row = 0; row < m_grid->rowCount(); ++row)
        tags.push_back({textAt(m_grid, row, Name).simplified(), textAt(m_grid, row, Colour).trimmed().toLower(),
                        isChecked(m_grid, row, OnCustomer), isChecked(m_grid, row, Printed),
                        isChecked(m_grid, row, Health)});
    return tags;
}

void TagsPage::focus(const Settings::Problem& problem) {
    // A problem that belongs to no present row leaves the selection alone.
    if (problem.row < 0 || problem.row >= m_grid->rowCount())
        return;
    // Problems with fields other than the colour lead to the name.
    m_grid->setCurrentCell(problem.row, problem.field == QLatin1String("colour") ? Colour : Name);
    m_grid->setFocus();
}

void TagsPage::cmdAggiungiClick() {
    Settings::Tag tag;
    append(tag);
    const int row = m_grid->rowCount() - 1;
    // append() keeps the grid's signals from counting as edits, so the new row is announced here.
    emit changed();
    m_grid->setCurrentCell(row, Name);
    m_grid->setFocus();
    // Opens the name for typing straight away, since the new tag has none yet.
    m_grid->editItem(m_grid->item(row, Name));
}

void TagsPage::cmdTogliClick() {
    const int row = m_grid->currentRow();
    // The current row is -1 when no cell is current.
    if (row < 0)
        return;
    m_grid->removeRow(row);
    // Removing a row does not emit itemChanged, so the change is announced here.
    emit changed();
}

void TagsPage::cmdColoreClick() {
    const int row = m_grid->currentRow();
    if (row < 0) {
        emit status(QStringLiteral("Scegliete prima l'etichetta di cui cambiare il colore."));
        return;
    }
    const QString code = textAt(m_grid, row, Colour).trimmed();
    // The dialog starts from the present colour, or from grey when the code is not a colour.
    QColorDialog dialog(Tags::isColour(code) ? QColor(code) : QColor(Qt::gray), this);
    dialog.setObjectName(QStringLiteral("dlgColore"));
    dialog.setWindowTitle(QStringLiteral("Colore dell'etichetta %1").arg(textAt(m_grid, row, Name).simplified()));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (Modal::exec(&dialog) != QDialog::Accepted)
        return;
    m_grid->item(row, Colour)->setText(dialog.selectedColor().name()); // itemChanged paints and marks it
}
