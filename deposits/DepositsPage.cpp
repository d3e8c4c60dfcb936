// Impostazioni → Caparre.
#include "deposits/DepositsPage.h"

#include "platform/Look.h"
#include "platform/Picture.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

namespace {
using Deposits::Case;
using Deposits::Period;

// Monday first: the index is also that of Case::weekdays and the offset from FirstDay, so
// weekdays[0] is the box under "Lu".
const char* const kDays[] = {"Lu", "Ma", "Me", "Gi", "Ve", "Sa", "Do"};

QString dateText(QDate d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// "24/12/2026-26/12/2026 Natale; 31/12/2026 Capodanno": one day or a span, then its note.
QString periodsText(const std::vector<Period>& periods) {
    // The separators are those periodsOf looks for: a hyphen between two days, a space before the
    // note and a semicolon between periods. Change them in both places together.
    QStringList parts;
    for (const Period& p : periods) {
        QString part = dateText(p.first);
        // A single day is a period whose first and last day are equal, and is written once.
        if (p.last != p.first)
            part += QLatin1Char('-') + dateText(p.last);
        if (!p.note.trimmed().isEmpty())
            part += QLatin1Char(' ') + p.note.trimmed();
        parts << part;
    }
    return parts.join(QStringLiteral("; "));
}

QDate dateOf(const QString& text) {
    const QStringList p = text.split(QLatin1Char('/'));
    // Wants three parts and a year of four digits: "7/3/2026" is 7 March. An impossible day such
    // as "31/02/2026" gives an invalid QDate, which periodsOf then reports.
    return p.size() == 3 && p[2].size() == 4 ? QDate(p[2].toInt(), p[1].toInt(), p[0].toInt()) : QDate();
}

// None when a part cannot be read; problem then names it.
std::optional<std::vector<Period>> periodsOf(const QString& text, QString* bad) {
    // Group 1 is the first day, group 2 the optional last day after a hyphen or an en dash, group
    // 3 the note. "24/12/2026 - 26/12/2026 Natale" fills the three of them; "24/12/2026Natale"
    // does not match, since a note needs a space before it.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}/\\d{1,2}/\\d{4})(?:\\s*[-\u2013]\\s*(\\d{1,2}/\\d{1,2}/\\d{4}))?(?:\\s+(.*))?$"));
    std::vector<Period> out;
    for (const QString& raw : text.split(QLatin1Char(';'))) {
        // Runs of blanks become one space before matching, within the note as well.
        const QString part = raw.simplified();
        // Empty parts are passed over, so a closing semicolon does no harm and an empty cell gives
        // an empty list, which is a valid answer and not a failure.
        if (part.isEmpty())
            continue;
        const auto m = re.match(part);
        const QDate first = m.hasMatch() ? dateOf(m.captured(1)) : QDate();
        // Without a second day the period ends on the day it starts. A second day that is written
        // but impossible stays invalid and is refused below.
        const QDate last = m.hasMatch() && !m.captured(2).isEmpty() ? dateOf(m.captured(2)) : first;
        // The first unreadable part ends the reading; the periods gathered before it are discarded
        // and bad holds the part as simplified.
        if (!first.isValid() || !last.isValid()) {
            *bad = part;
            return std::nullopt;
        }
        out.push_back({first, last, m.captured(3).trimmed()});
    }
    return out;
}

// Splits at commas and drops empty names: "Pranzo,  Cena ," gives "Pranzo" and "Cena".
QStringList namesOf(const QString& text) {
    QStringList out;
    for (const QString& n : text.split(QLatin1Char(',')))
        if (!n.simplified().isEmpty())
            out << n.simplified();
    return out;
}

// A cell that has no item reads as empty text, so callers need no null check.
QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// The row counts from 0 and the field is a key that focus() looks up, so a new key needs an entry
// there too. A row of -1 stands for a field outside the grid.
Settings::Problem problemAt(int row, const char* field, const QString& message) {
    return {Settings::Section::Deposits, row, QString::fromLatin1(field), message};
}
} // namespace

// Builds the controls at fixed positions and leaves them without rules: show() fills them and
// read() takes them back. The small builders below also connect each input to changed(), which is
// meant for the user's edits and not for the filling done by show().
DepositsPage::DepositsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabCaparre"));
    const QFont plain = Look::font(QStringLiteral("Tahoma"), 12);
    const QFont bold = Look::font(QStringLiteral("Tahoma"), 12, true);
    const auto label = [&](const QString& text, QRect where, QWidget* buddy, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(bold);
        l->setGeometry(where);
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    const auto edit = [&](const char* name, QRect where, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setFont(plain);
        e->setGeometry(where);
        // The limit also cuts text set by the program, so a stored value longer than this would be
        // shown, and then read back, shortened.
        e->setMaxLength(length);
        // textEdited is emitted when the user edits and not on setText, so show() needs no guard
        // for these fields.
        connect(e, &QLineEdit::textEdited, this, &DepositsPage::changed);
        return e;
    };
    const auto spin = [&](const char* name, QRect where, int low, int high) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setFont(plain);
        s->setGeometry(where);
        s->setRange(low, high);
        // valueChanged comes from setValue too, hence the test of m_showing; without it, loading
        // the rules would announce a change.
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!m_showing)
                emit changed();
        });
        return s;
    };
    const auto combo = [&](const char* name, QRect where, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setFont(plain);
        c->setGeometry(where);
        c->addItems(items);
        // activated comes from the user's choice and not from setCurrentIndex, so no guard is
        // needed here either.
        connect(c, &QComboBox::activated, this, &DepositsPage::changed);
        return c;
    };

    // The cases.
    m_cases = new QTableWidget(0, ColumnCount, this);
    m_cases->setObjectName(QStringLiteral("grdCaparre"));
    m_cases->setFont(plain);
    m_cases->setGeometry(16, 30, 824, 130);
    // The labels are given to the columns from left to right: one for persons, seven days, then
    // three more, 11 in all. Their order has to follow the column constants used with item() and
    // setItem().
    QStringList headers{QStringLiteral("Da persone")};
    for (const char* d : kDays)
        headers << QString::fromLatin1(d);
    headers << QStringLiteral("Pasti") << QStringLiteral("Periodi") << QStringLiteral("Serate");
    m_cases->setHorizontalHeaderLabels(headers);
    m_cases->verticalHeader()->setVisible(false);
    m_cases->verticalHeader()->setDefaultSectionSize(26);
    m_cases->horizontalHeader()->setFont(Look::font(QStringLiteral("Tahoma"), 11, true));
    m_cases->horizontalHeader()->setSectionsMovable(false);
    // The last column has no width of its own and takes what is left: 96 + 7 × 44 + 110 + 220 =
    // 734 of the grid's 824 pixels, so about 90, less the frame and a vertical scroll bar.
    m_cases->horizontalHeader()->setStretchLastSection(true);
    m_cases->horizontalHeader()->setMinimumSectionSize(36);
    // Tab leaves the grid for the next control instead of walking through its cells.
    m_cases->setTabKeyNavigation(false);
    m_cases->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cases->setColumnWidth(FromPersons, 96);
    for (int d = 0; d < 7; ++d)
        m_cases->setColumnWidth(FirstDay + d, 44);
    m_cases->setColumnWidth(Meals, 110);
    m_cases->setColumnWidth(Periods, 220);
    // Emitted both for typed text and for a ticked day, but also when code sets an item, so
    // filling the grid has to be kept quiet.
    connect(m_cases, &QTableWidget::itemChanged, this, [this] {
        if (!m_showing)
            emit changed();
    });
    label(QStringLiteral("Quando si chiede la caparra:"), {16, 4, 600, 24}, m_cases, "lblCaparre");
    hint(m_cases, QStringLiteral("Casi in cui si chiede la caparra"),
         QStringLiteral("Da quante persone, in quali giorni, pasti (separati da virgole), periodi (24/12/2026-26/12/2026 "
                        "Natale; …) e serate si chiede la caparra."));

    m_add = new ClickablePicture(this);
    m_add->setObjectName(QStringLiteral("cmdAggiungiCaso"));
    m_add->setPicture(QStringLiteral(":/art/impostazioni/aggiungi.svg"));
    m_add->setGeometry(16, 166, 112, 28);
    m_remove = new ClickablePicture(this);
    m_remove->setObjectName(QStringLiteral("cmdTogliCaso"));
    m_remove->setPicture(QStringLiteral(":/art/impostazioni/togli.svg"));
    m_remove->setGeometry(140, 166, 96, 28);
    hint(m_add, QStringLiteral("Aggiungi un caso"),
         QStringLiteral("Aggiunge un caso in cui chiedere la caparra (da solo, senza condizioni: ogni prenotazione)."));
    hint(m_remove, QStringLiteral("Togli il caso scelto"), QStringLiteral("Toglie il caso scelto."));
    auto* note = new QLabel(QStringLiteral("Un caso vale quando valgono tutte le sue condizioni; le colonne lasciate "
                                           "vuote valgono sempre. Senza casi la caparra non si chiede mai."),
                            this);
    note->setObjectName(QStringLiteral("lblCaparreNota"));
    note->setFont(Look::font(QStringLiteral("Tahoma"), 10));
    note->setWordWrap(true);
    note->setGeometry(250, 164, 590, 32);
    // The new case goes last and its persons cell opens for typing at once. appendCase has put an
    // item in that cell, so editItem has something to edit.
    connect(m_add, &ClickablePicture::clicked, this, [this] {
        appendCase(Case{});
        const int row = m_cases->rowCount() - 1;
        m_cases->setCurrentCell(row, FromPersons);
        m_cases->setFocus();
        m_cases->editItem(m_cases->item(row, FromPersons));
        emit changed();
    });
    connect(m_remove, &ClickablePicture::clicked, this, [this] {
        // The current row is -1 when no cell has been chosen or the grid is empty; then there is
        // nothing to remove.
        if (m_cases->currentRow() < 0)
            return;
        m_cases->removeRow(m_cases->currentRow());
        // Removing a row does not emit itemChanged, so the change has to be announced here.
        emit changed();
    });

    // How much and by when.
    m_amount = edit("txtSommaCaparra", {170, 202, 100, 30}, 12);
    m_amount->setAlignment(Qt::AlignRight);
    label(QStringLiteral("Somma:"), {16, 202, 150, 30}, m_amount, "lblSommaCaparra");
    hint(m_amount, QStringLiteral("Somma della caparra"), QStringLiteral("La somma della caparra, per esempio 20,00."));
    // The order of the two items is a contract: show() and read() take index 0 as a sum for each
    // person and index 1 as one for the booking.
    m_per = combo("cboCaparraPer", {276, 202, 150, 30}, {QStringLiteral("a persona"), QStringLiteral("a prenotazione")});
    hint(m_per, QStringLiteral("Somma a persona o a prenotazione"),
         QStringLiteral("A persona: la somma per ogni persona della prenotazione; a prenotazione: una volta sola."));
    // At least one hour, while the notice for a refund further down may be 0. A spin box forces a
    // value set by the program into its range, so a stored number outside it would be shown, and
    // read back, as the nearest limit.
    m_hours = spin("txtOreCaparra", {520, 202, 80, 30}, 1, Deposits::MostHours);
    label(QStringLiteral("Entro:"), {450, 202, 66, 30}, m_hours, "lblOreCaparra");
    hint(m_hours, QStringLiteral("Ore per pagare la caparra"), QStringLiteral("Entro quante ore va pagata la caparra."));
    // Here too the index carries the meaning: 0 counts the hours from the booking, 1 back from the
    // arrival.
    m_from = combo("cboCaparraDa", {606, 202, 234, 30},
                   {QStringLiteral("ore dalla prenotazione"), QStringLiteral("ore prima dell'arrivo")});
    hint(m_from, QStringLiteral("Da quando contano le ore"),
         QStringLiteral("Le ore contano dal momento in cui si prende la prenotazione, o a ritroso dall'arrivo."));
    m_refund = spin("txtOreRestituzione", {470, 238, 80, 30}, 0, Deposits::MostHours);
    label(QStringLiteral("Si restituisce se l'annullamento arriva almeno"), {16, 238, 450, 30}, m_refund,
          "lblOreRestituzione");
    hint(m_refund, QStringLiteral("Preavviso per restituire la caparra"),
         QStringLiteral("Una prenotazione annullata con almeno queste ore di anticipo ha diritto alla caparra."));
    auto* hours = new QLabel(QStringLiteral("ore prima dell'arrivo."), this);
    hours->setFont(plain);
    hours->setGeometry(556, 238, 284, 30);

    // How to pay.
    m_link = edit("txtLinkPagamento", {250, 274, 590, 30}, 2000);
    m_link->setPlaceholderText(QStringLiteral("https://… ({importo} diventa la somma)"));
    label(QStringLiteral("Indirizzo di pagamento:"), {16, 274, 230, 30}, m_link, "lblLinkPagamento");
    hint(m_link, QStringLiteral("Indirizzo di pagamento"),
         QStringLiteral("L'indirizzo https:// della vostra banca o del vostro servizio di pagamento; {importo} vi "
                        "diventa la somma. Mensoria non chiede né conserva dati di carte."));
    m_beneficiary = edit("txtIntestatario", {250, 310, 260, 30}, 120);
    label(QStringLiteral("Bonifico a:"), {16, 310, 230, 30}, m_beneficiary, "lblIntestatario");
    hint(m_beneficiary, QStringLiteral("Intestatario del conto"),
         QStringLiteral("L'intestatario del conto per il bonifico, come il cliente lo scrive."));
    // An IBAN has at most 34 characters, or 42 when written in groups of four with spaces, so 50
    // leaves room for either form.
    m_iban = edit("txtIban", {580, 310, 260, 30}, 50);
    label(QStringLiteral("IBAN:"), {520, 310, 56, 30}, m_iban, "lblIban");
    hint(m_iban, QStringLiteral("IBAN"), QStringLiteral("L'IBAN del conto: viene controllato prima di salvare."));
    m_bank = edit("txtBanca", {250, 346, 260, 30}, 80);
    label(QStringLiteral("Banca:"), {16, 346, 230, 30}, m_bank, "lblBanca");
    hint(m_bank, QStringLiteral("Banca"), QStringLiteral("Il nome della banca (facoltativo)."));
    m_reference = edit("txtCausale", {600, 346, 240, 30}, 120);
    label(QStringLiteral("Causale:"), {520, 346, 76, 30}, m_reference, "lblCausaleCaparra");
    hint(m_reference, QStringLiteral("Causale del bonifico"),
         QStringLiteral("La causale del bonifico (facoltativa: senza, «Caparra» con il nome e il giorno)."));
}

// Gives a control its name and one text that serves as both accessible description and status tip;
// eventFilter later takes the tip from the control itself, so no separate table of hints is kept.
void DepositsPage::hint(QWidget* w, const QString& name, const QString& text) {
    w->setAccessibleName(name);
    w->setAccessibleDescription(text);
    w->setStatusTip(text);
    w->installEventFilter(this);
    // In a table the mouse enters the viewport, a child that covers the cells, so the filter has
    // to sit there as well.
    if (auto* grid = qobject_cast<QTableWidget*>(w))
        grid->viewport()->installEventFilter(this);
    if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCursor(Qt::PointingHandCursor);
    // Pictures report hovering through their own signal. eventFilter leaves them out for that
    // reason, or the same text would be sent twice.
    if (qobject_cast<ClickablePicture*>(w))
        connect(static_cast<ClickablePicture*>(w), &ClickablePicture::hovered, this, [this, text] { emit status(text); });
}

bool DepositsPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The viewport carries no status tip, so it is exchanged for the grid that does.
        if (w && w == m_cases->viewport())
            w = m_cases;
        if (w && !w->statusTip().isEmpty() && !qobject_cast<ClickablePicture*>(w))
            emit status(w->statusTip());
    }
    // The event is observed and not consumed, so the control still gets it.
    return QWidget::eventFilter(watched, event);
}

// Adds a row at the end with an item in each column, in the text forms read() understands. Setting
// the items emits itemChanged, so a caller that is loading, as show() is, must silence the grid
// first.
void DepositsPage::appendCase(const Case& c) {
    const int row = m_cases->rowCount();
    m_cases->insertRow(row);
    auto* persons = new QTableWidgetItem(QString::number(c.fromPersons));
    persons->setTextAlignment(Qt::AlignCenter);
    m_cases->setItem(row, FromPersons, persons);
    for (int d = 0; d < 7; ++d) {
        auto* day = new QTableWidgetItem;
        // A day can be ticked but not typed into: its state is the check mark, and that is what
        // read() looks at.
        day->setFlags((day->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        day->setCheckState(c.weekdays[size_t(d)] ? Qt::Checked : Qt::Unchecked);
        m_cases->setItem(row, FirstDay + d, day);
    }
    // Names are joined with commas, which namesOf splits again; a name that contains a comma would
    // come back as two.
    m_cases->setItem(row, Meals, new QTableWidgetItem(c.meals.join(QStringLiteral(", "))));
    m_cases->setItem(row, Periods, new QTableWidgetItem(periodsText(c.periods)));
    m_cases->setItem(row, Events, new QTableWidgetItem(c.events.join(QStringLiteral(", "))));
}

// Fills the page from the rules, replacing the rows and values there. Two guards keep changed()
// from being emitted meanwhile: the blocker silences the grid, and m_showing the spin boxes.
void DepositsPage::show(const Deposits::Rules& r) {
    m_showing = true;
    {
        // The block ends with the inner scope, so the grid's signals are back before the other
        // fields are filled.
        const QSignalBlocker quiet(m_cases);
        m_cases->setRowCount(0);
        for (const Case& c : r.cases)
            appendCase(c);
    }
    // A zero sum is shown as an empty field, which read() turns into zero again; otherwise the
    // currency sign is dropped, so "160 €" appears as "160".
    m_amount->setText(r.amount.isZero() ? QString() : r.amount.text().remove(QStringLiteral(" €")));
    m_per->setCurrentIndex(r.per == Deposits::Per::Person ? 0 : 1);
    m_hours->setValue(r.deadlineHours);
    m_from->setCurrentIndex(r.deadlineFrom == Deposits::DeadlineFrom::AfterBooking ? 0 : 1);
    m_refund->setValue(r.refundHours);
    m_link->setText(r.paymentLink);
    m_beneficiary->setText(r.bank.beneficiary);
    m_iban->setText(r.bank.iban);
    m_bank->setText(r.bank.bank);
    m_reference->setText(r.bank.reference);
    m_showing = false;
}

// Takes the page into r and stops at the first thing it cannot read, going through the cases from
// the top and then the sum. r is filled along the way, so after a returned problem it holds just
// part of the page and should not be used as the new rules.
std::optional<Settings::Problem> DepositsPage::read(Deposits::Rules& r) const {
    r.cases.clear();
    for (int row = 0; row < m_cases->rowCount(); ++row) {
        Case c;
        bool number = false;
        const QString persons = cell(m_cases, row, FromPersons);
        // An empty cell means from one person, that is, whatever the size of the party. number
        // stays false in that case, which is why the test below also asks whether there was any
        // text.
        c.fromPersons = persons.isEmpty() ? 1 : persons.toInt(&number);
        if (!persons.isEmpty() && !number)
            return problemAt(row, "fromPersons",
                             QStringLiteral("Nel caso della riga %1 «%2» non è un numero di persone: scrivete da "
                                            "quante persone si chiede la caparra (1 per ogni prenotazione).")
                                 .arg(row + 1)
                                 .arg(persons));
        for (int d = 0; d < 7; ++d) {
            const QTableWidgetItem* item = m_cases->item(row, FirstDay + d);
            c.weekdays[size_t(d)] = item && item->checkState() == Qt::Checked;
        }
        c.meals = namesOf(cell(m_cases, row, Meals));
        c.events = namesOf(cell(m_cases, row, Events));
        QString bad;
        const auto periods = periodsOf(cell(m_cases, row, Periods), &bad);
        if (!periods)
            return problemAt(row, "periods",
                             QStringLiteral("Nel caso della riga %1 il periodo «%2» non si legge: scrivete un giorno "
                                            "(24/12/2026) o un periodo (24/12/2026-26/12/2026), con una nota se "
                                            "volete, e separate i periodi con il punto e virgola.")
                                 .arg(row + 1)
                                 .arg(bad));
        // An empty list is stored as it is: a blank column puts no condition on the case.
        c.periods = *periods;
        r.cases.push_back(c);
    }
    QString why;
    const QString sum = m_amount->text().trimmed();
    // An empty field is a zero sum and does not go through parse, which is asked only about text
    // that is there and explains a refusal in why.
    const auto amount = sum.isEmpty() ? std::optional<Amount>(Amount()) : Amount::parse(sum, &why);
    // The sum lies outside the grid, hence row -1; focus() then finds the field by its key.
    if (!amount)
        return problemAt(-1, "amount", why);
    r.amount = *amount;
    // The reverse of the index chosen in show(); the two must agree, here and for the deadline
    // below.
    r.per = m_per->currentIndex() == 0 ? Deposits::Per::Person : Deposits::Per::Booking;
    r.deadlineHours = m_hours->value();
    r.deadlineFrom =
        m_from->currentIndex() == 0 ? Deposits::DeadlineFrom::AfterBooking : Deposits::DeadlineFrom::BeforeArrival;
    r.refundHours = m_refund->value();
    r.paymentLink = m_link->text().trimmed();
    // The values are placed by position: beneficiary, IBAN, bank, reference. Exchanging two would
    // still compile, since all four are strings.
    r.bank = {m_beneficiary->text().trimmed(), m_iban->text().trimmed(), m_bank->text().trimmed(),
              m_reference->text().trimmed()};
    return std::nullopt;
}

// Brings the user to the place of a problem, whether it comes from read() or from another check
// that uses the same keys. Keys of a case lead to a cell, the others to a field.
void DepositsPage::focus(const Settings::Problem& p) {
    // The seven days share one key, so a problem with them leads to the first, Monday.
    const QHash<QString, int> columns = {{QStringLiteral("fromPersons"), FromPersons},
                                         {QStringLiteral("weekdays"), FirstDay},
                                         {QStringLiteral("meals"), Meals},
                                         {QStringLiteral("periods"), Periods},
                                         {QStringLiteral("events"), Events}};
    // The row must still exist, since rows can be removed after a problem was found. If it does
    // not, the search goes on among the fields, which hold none of these keys, and nothing
    // happens.
    if (columns.contains(p.field) && p.row >= 0 && p.row < m_cases->rowCount()) {
        m_cases->setCurrentCell(p.row, columns.value(p.field));
        m_cases->setFocus();
        return;
    }
    // "payment" and "paymentLink" both lead to the link's field.
    const QHash<QString, QWidget*> fields = {
        {QStringLiteral("amount"), m_amount},           {QStringLiteral("deadlineHours"), m_hours},
        {QStringLiteral("refundHours"), m_refund},      {QStringLiteral("paymentLink"), m_link},
        {QStringLiteral("payment"), m_link},            {QStringLiteral("beneficiary"), m_beneficiary},
        {QStringLiteral("iban"), m_iban},               {QStringLiteral("bank"), m_bank},
        {QStringLiteral("reference"), m_reference}};
    // An unknown key gives a null pointer and leaves the focus where it was.
    if (QWidget* w = fields.value(p.field)) {
        w->setFocus();
        // In a text field the content is selected, so that typing replaces it; a spin box just
        // takes the focus.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }
}
