// Impostazioni → Serate: the special evenings with their own hours, covers and set menu.
#include "settings/EventsPage.h"

#include "archive/Formats.h"
#include "platform/Look.h"
#include "platform/Picture.h"
#include "service/Events.h"
#include "service/Money.h"
#include "settings/PageHints.h"
#include "settings/SettingsGrids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {
using Settings::Problem;
using Settings::Section;

// What an event asks of the deposits: the rules of the Caparre section, for its bookings.
const QString kDepositRules = QStringLiteral("Caparre");

// The field name must be one that focus() compares with, or the focus falls back to the list.
Problem at(int row, const char* field, const QString& message) {
    return Problem{Section::Events, row, QString::fromLatin1(field), message};
}

QString called(const QString& name) {
    return QStringLiteral("«%1»").arg(name.simplified());
}

} // namespace

// Builds the list on the left and the fields of the chosen evening on the right. The fields share
// one parent widget, so showRow can enable or disable them together.
EventsPage::EventsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabSerate"));
    setFont(Look::font(QStringLiteral("Tahoma"), 12));
    m_hints = new PageHints(this, [this](const QString& text) { emit status(text); });

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstSerate"));
    m_list->setGeometry(16, 34, 250, 288);
    m_list->setStyleSheet(QStringLiteral("#lstSerate { background: #FFFFFF; border: 1px solid #7FA7CB; } "
                                         "#lstSerate::item { min-height: 24px; }"));
    PageHints::caption(this, QStringLiteral("Serate:"), QRect(16, 8, 250, 24), m_list);
    m_add = new ClickablePicture(this);
    m_add->setObjectName(QStringLiteral("cmdAggiungiSerata"));
    m_add->setPicture(QStringLiteral(":/art/impostazioni/aggiungi.svg"));
    m_add->setGeometry(16, 332, 112, 28);
    m_remove = new ClickablePicture(this);
    m_remove->setObjectName(QStringLiteral("cmdTogliSerata"));
    m_remove->setPicture(QStringLiteral(":/art/impostazioni/togli.svg"));
    m_remove->setGeometry(140, 332, 96, 28);

    m_fields = new QWidget(this);
    m_fields->setGeometry(276, 0, 580, 400);
    // textEdited comes only from the user's typing, not from setText, so filling these boxes in
    // showRow does not count as an edit.
    const auto line = [this](const char* name, const QRect& where, int longest) {
        auto* edit = new QLineEdit(m_fields);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(where);
        edit->setMaxLength(longest);
        connect(edit, &QLineEdit::textEdited, this, &EventsPage::edited);
        return edit;
    };
    m_name = line("txtSerataNome", QRect(164, 34, 404, 28), 60);
    // Ten characters fit gg/mm/aaaa, as the five of the hour boxes fit 20:00.
    m_date = line("txtSerataData", QRect(164, 70, 120, 28), 10);
    m_date->setPlaceholderText(QStringLiteral("gg/mm/aaaa"));
    m_meal = new QComboBox(m_fields);
    m_meal->setObjectName(QStringLiteral("cboSerataPasto"));
    m_meal->setEditable(true);
    m_meal->setGeometry(374, 70, 194, 28);
    // Unlike textEdited, this signal also fires when the code changes the text, so show and
    // showRow block the box's signals while they fill it.
    connect(m_meal, &QComboBox::editTextChanged, this, &EventsPage::edited);
    m_starts = line("txtSerataDalle", QRect(164, 106, 80, 28), 5);
    m_ends = line("txtSerataAlle", QRect(374, 106, 80, 28), 5);
    m_limit = line("txtSerataCoperti", QRect(164, 142, 80, 28), 6);
    m_price = line("txtSerataPrezzo", QRect(164, 178, 120, 28), 14);
    m_price->setPlaceholderText(QStringLiteral("0,00"));
    m_deposit = new QCheckBox(QStringLiteral("Chiedere una caparra alle prenotazioni della serata (regole della "
                                             "sezione Caparre)"),
                              m_fields);
    m_deposit->setObjectName(QStringLiteral("chkSerataCaparra"));
    m_deposit->setGeometry(8, 214, 568, 28);
    // toggled fires for setChecked too; showRow blocks it for that reason.
    connect(m_deposit, &QCheckBox::toggled, this, &EventsPage::edited);
    m_menu = new QPlainTextEdit(m_fields);
    m_menu->setObjectName(QStringLiteral("txtSerataMenu"));
    m_menu->setGeometry(164, 250, 404, 108);
    // Tab moves on to the next field instead of putting a tab character into the menu.
    m_menu->setTabChangesFocus(true);
    m_menu->setPlaceholderText(QStringLiteral("Antipasto: tagliere\nPrimo: risotto, lasagne\nSecondo: carne, pesce"));
    // setPlainText fires textChanged as well, so the flag keeps the filling of a row from passing
    // for typing.
    connect(m_menu, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            edited();
    });

    PageHints::caption(m_fields, QStringLiteral("Nome:"), QRect(8, 34, 150, 28), m_name);
    PageHints::caption(m_fields, QStringLiteral("Data:"), QRect(8, 70, 150, 28), m_date);
    PageHints::caption(m_fields, QStringLiteral("Pasto:"), QRect(300, 70, 70, 28), m_meal);
    PageHints::caption(m_fields, QStringLiteral("Dalle ore:"), QRect(8, 106, 150, 28), m_starts);
    PageHints::caption(m_fields, QStringLiteral("Alle ore:"), QRect(300, 106, 70, 28), m_ends);
    PageHints::caption(m_fields, QStringLiteral("Limite coperti:"), QRect(8, 142, 150, 28), m_limit);
    PageHints::caption(m_fields, QStringLiteral("Prezzo a persona:"), QRect(8, 178, 150, 28), m_price);
    PageHints::caption(m_fields, QStringLiteral("Menu della serata:"), QRect(8, 250, 150, 28), m_menu);
    auto* note = new QLabel(QStringLiteral("Una portata per riga, le scelte dopo i due punti, separate da virgole. Le "
                                           "prenotazioni di quel giorno a quel pasto appartengono alla serata."),
                            m_fields);
    note->setObjectName(QStringLiteral("lblSerateNota"));
    note->setGeometry(8, 362, 568, 38);
    note->setWordWrap(true);
    note->setFont(Look::font(QStringLiteral("Tahoma"), 10));

    m_hints->add(m_list, QStringLiteral("Serate"),
                 QStringLiteral("Le serate speciali, con il loro menu: sceglietene una per vederne i dati."));
    m_hints->add(m_add, QStringLiteral("Aggiungi una serata"),
                 QStringLiteral("Aggiunge una serata speciale (per esempio San Valentino) con il suo menu."));
    m_hints->add(m_remove, QStringLiteral("Togli la serata scelta"), QStringLiteral("Toglie la serata scelta."));
    m_hints->add(m_name, {},
                 QStringLiteral("Come chiamate la serata: si vede nella scheda, nel calendario e nel "
                                "piano di sala."));
    m_hints->add(m_date, {}, QStringLiteral("Il giorno della serata (gg/mm/aaaa)."));
    m_hints->add(m_meal, {}, QStringLiteral("Il pasto della serata: le prenotazioni di quel pasto le appartengono."));
    m_hints->add(m_starts, {}, QStringLiteral("L'ora d'inizio della serata (per esempio 20:00)."));
    m_hints->add(m_ends, {},
                 QStringLiteral("L'ora di fine della serata; prima dell'inizio vuol dire dopo mezzanotte."));
    m_hints->add(m_limit, {}, QStringLiteral("Quanti coperti prende la serata; vuoto: il limite del pasto soltanto."));
    m_hints->add(m_price, {}, QStringLiteral("Il prezzo del menu per persona, in euro; 0: nessun prezzo."));
    m_hints->add(m_deposit, m_deposit->text(),
                 QStringLiteral("Le prenotazioni della serata chiedono la caparra secondo la sezione Caparre."));
    m_hints->add(m_menu, {},
                 QStringLiteral("Una portata per riga, le scelte dopo i due punti: «Secondo: carne, "
                                "pesce». Le scelte si contano nel foglio cucina."));

    // Every change of the current row goes through rowChosen, which stores the fields of the old
    // row before showing the new one.
    connect(m_list, &QListWidget::currentRowChanged, this, &EventsPage::rowChosen);
    connect(m_add, &ClickablePicture::clicked, this, &EventsPage::add);
    connect(m_remove, &ClickablePicture::clicked, this, &EventsPage::remove);
    // Starts with empty, disabled fields until show() brings the evenings.
    showRow(-1);
}

// The reverse of menuOf: a course whose only choice is its own name, or that has none, is written
// as the bare name, the others as "Secondo: carne, pesce".
QString EventsPage::menuText(const std::vector<Settings::Course>& menu) {
    QStringList lines;
    for (const Settings::Course& c : menu)
        lines << (c.choices.isEmpty() || c.choices == QStringList{c.name}
                      ? c.name
                      : c.name + QStringLiteral(": ") + c.choices.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

// A line without a colon is a course with nothing to choose: everybody has it.
std::vector<Settings::Course> EventsPage::menuOf(const QString& text) {
    std::vector<Settings::Course> menu;
    // One course per line; blank lines are dropped, so they do not come back when the menu is
    // written out again.
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString lineText = raw.trimmed();
        if (lineText.isEmpty())
            continue;
        Settings::Course course;
        // Only the first colon divides: "Dolce: torta: mele" is the course Dolce with the one
        // choice "torta: mele".
        const qsizetype colon = lineText.indexOf(QLatin1Char(':'));
        course.name = (colon < 0 ? lineText : lineText.left(colon)).simplified();
        if (colon < 0)
            course.choices = QStringList{course.name};
        else
            for (const QString& choice : lineText.mid(colon + 1).split(QLatin1Char(',')))
                course.choices << choice.simplified();
        // "Primo:" with nothing after it splits into a single empty choice and is treated like a
        // line without a colon.
        if (course.choices == QStringList{QString()})
            course.choices = QStringList{course.name};
        menu.push_back(std::move(course));
    }
    return menu;
}

// Rows are kept as the text of the fields, not as events, so a half-typed date or price survives a
// change of row and is judged only in read().
EventsPage::Typed EventsPage::typed(const Settings::Event& e) {
    Typed t;
    t.name = e.name;
    t.date = e.date.isValid() ? Formats::DateToStr(e.date) : QString();
    t.meal = e.meal;
    t.starts = Settings::timeText(e.starts);
    t.ends = Settings::timeText(e.ends);
    // No limit is an empty box, which differs from a limit of 0, shown as "0".
    t.limit = e.coversLimit ? QString::number(*e.coversLimit) : QString();
    // A price of 0 is shown as an empty box, and read() leaves the price untouched for an empty
    // box. The euro sign is taken off so that the field holds just the amount.
    t.price = e.priceCents > 0 ? Money::text(e.priceCents).remove(QStringLiteral(" €")) : QString();
    t.menu = menuText(e.menu);
    // The rule's name is kept beside the check mark, so clearing the box and marking it again does
    // not lose it.
    t.deposit = e.deposit;
    t.depositAsked = !e.deposit.isEmpty();
    return t;
}

void EventsPage::show(const std::vector<Settings::Event>& events, const QStringList& meals) {
    // The earlier value is put back at the end rather than false, because showRow runs inside this
    // method and must not end the filling early.
    const bool wasFilling = m_filling;
    m_filling = true;
    m_rows.clear();
    for (const Settings::Event& e : events)
        m_rows.push_back(typed(e));
    {
        // Clearing and refilling an editable combo box changes its text, which would otherwise
        // call edited().
        const QSignalBlocker quiet(m_meal);
        m_meal->clear();
        m_meal->addItems(meals);
    }
    {
        // The list must not report row changes while it is rebuilt, since rowChosen would store
        // the old fields.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const Typed& t : m_rows)
            m_list->addItem(rowTitle(t));
        // The fields still hold the previous contents; with an old m_row of 2, the next keepRow
        // would write them over the new row 2.
        m_row = -1;
    }
    m_list->setCurrentRow(m_rows.empty() ? -1 : 0);
    // Needed for an empty list: the current row is then already -1, so no signal comes and the old
    // fields would stay on show.
    showRow(m_list->currentRow());
    m_filling = wasFilling;
}

QString EventsPage::rowTitle(const Typed& t) const {
    const QString name = t.name.simplified().isEmpty() ? QStringLiteral("(senza nome)") : t.name.simplified();
    // Filtering out empty parts avoids a stray space when only the date or only the meal is filled
    // in.
    const QString when = QStringList{t.date.trimmed(), t.meal.trimmed()}.filter(QRegularExpression(".")).join(' ');
    return when.isEmpty() ? name : when + QStringLiteral(" · ") + name;
}

// m_row names the row whose text the fields hold, and changes together with them. A row outside
// the list shows blank, disabled fields.
void EventsPage::showRow(int row) {
    const bool wasFilling = m_filling;
    m_filling = true;
    m_row = row;
    const bool any = row >= 0 && row < int(m_rows.size());
    m_fields->setEnabled(any);
    const Typed t = any ? m_rows[size_t(row)] : Typed{};
    // These two report changes made by code as well; the blockers last until the method ends.
    const QSignalBlocker a(m_meal), b(m_deposit);
    m_name->setText(t.name);
    m_date->setText(t.date);
    m_meal->setEditText(t.meal);
    m_starts->setText(t.starts);
    m_ends->setText(t.ends);
    m_limit->setText(t.limit);
    m_price->setText(t.price);
    m_deposit->setChecked(t.depositAsked);
    m_menu->setPlainText(t.menu);
    m_filling = wasFilling;
}

// Copies the fields back into the row they belong to and renews its title in the list. With m_row
// at -1 it does nothing, which add, remove and show rely on. The deposit rule's name is not
// touched, only its check mark.
void EventsPage::keepRow() {
    if (m_row < 0 || m_row >= int(m_rows.size()))
        return;
    Typed& t = m_rows[size_t(m_row)];
    t.name = m_name->text();
    t.date = m_date->text();
    t.meal = m_meal->currentText();
    t.starts = m_starts->text();
    t.ends = m_ends->text();
    t.limit = m_limit->text();
    t.price = m_price->text();
    t.menu = m_menu->toPlainText();
    t.depositAsked = m_deposit->isChecked();
    if (m_list->item(m_row))
        m_list->item(m_row)->setText(rowTitle(t));
}

void EventsPage::rowChosen(int row) {
    // Must come first: showRow overwrites both the fields and m_row, and whatever was not stored
    // by then is lost.
    keepRow();
    showRow(row);
}

// Each edit by the user goes straight into its row, so m_rows follows the fields; changes made
// while filling are ignored.
void EventsPage::edited() {
    if (m_filling)
        return;
    keepRow();
    emit changed();
}

void EventsPage::add() {
    keepRow();
    Settings::Event e;
    e.date = QDate();
    // Proposes the last meal of the list, or none when the list is empty.
    e.meal = m_meal->count() > 0 ? m_meal->itemText(m_meal->count() - 1) : QString();
    Typed t = typed(e);
    // The row must exist before its list item is chosen, because showRow reads it from m_rows.
    m_rows.push_back(t);
    {
        const QSignalBlocker quiet(m_list);
        m_list->addItem(rowTitle(t));
    }
    m_row = -1; // nothing of the new row to keep from the fields yet
    // This calls rowChosen, which fills the fields from the new row.
    m_list->setCurrentRow(int(m_rows.size()) - 1);
    m_name->setFocus();
    emit changed();
}

void EventsPage::remove() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    m_rows.erase(m_rows.begin() + row);
    {
        // Taking the item out moves the current row. If rowChosen ran now, keepRow would write the
        // removed evening's fields into the row that has slid into its place.
        const QSignalBlocker quiet(m_list);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete m_list->takeItem(row);
    }
    // The fields still show the removed evening, so they must not be stored anywhere.
    m_row = -1;
    // The next evening takes the place, or the one before when the last was removed: of three
    // rows, removing index 2 gives min(2, 1) = 1. With none left it is -1.
    m_list->setCurrentRow(qMin(row, int(m_rows.size()) - 1));
    // The list may already stand on that row after takeItem, and then setCurrentRow sends no
    // signal, so the fields are filled here in any case.
    showRow(m_list->currentRow());
    emit changed();
}

// Turns the typed rows into events and stops at the first text that cannot be read; events then
// holds only the rows before it. One event is made per row, so a problem's row number also fits
// the list.
std::optional<Problem> EventsPage::read(std::vector<Settings::Event>& events) {
    keepRow();
    events.clear();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const Typed& t = m_rows[size_t(i)];
        Settings::Event e;
        e.name = t.name.simplified();
        // What the messages call the evening: its name in quotes, or its row counted from 1 when
        // it has none.
        const QString name = e.name.isEmpty() ? QStringLiteral("della riga %1").arg(i + 1) : called(e.name);
        const QString date = t.date.trimmed();
        e.date = SettingsGrids::typedDate(date);
        // Only a date that was typed and cannot be read is reported here; an empty one goes on to
        // the check at the end.
        if (!date.isEmpty() && !e.date.isValid())
            return at(i, "date",
                      QStringLiteral("La data della serata %1 non è valida: scrivetela come 14/02/2026.").arg(name));
        e.meal = t.meal.simplified();
        // Both hours take the same path: the text, the field name for the problem, and where the
        // minutes go. That the end comes before the start is no error here, since it means after
        // midnight.
        for (const auto& [text, field, value] :
             {std::tuple{t.starts.trimmed(), "starts", &e.starts}, std::tuple{t.ends.trimmed(), "ends", &e.ends}}) {
            const auto minutes = SettingsGrids::typedMinutes(text);
            if (!minutes)
                return at(i, field,
                          QStringLiteral("L'ora %1 della serata %2 non è valida: scrivetela come 20:00.")
                              .arg(QString::fromLatin1(field) == QLatin1String("starts") ? QStringLiteral("d'inizio")
                                                                                         : QStringLiteral("di fine"),
                                   name));
            *value = *minutes;
        }
        const QString limit = t.limit.trimmed();
        // An empty box leaves the limit unset, so only the meal's own limit applies.
        if (!limit.isEmpty()) {
            bool ok = false;
            const int n = limit.toInt(&ok);
            if (!ok)
                return at(i, "coversLimit",
                          QStringLiteral("Il limite di coperti della serata %1 non è un numero: scrivete quanti "
                                         "coperti prende, o lasciatelo vuoto.")
                              .arg(name));
            e.coversLimit = n;
        }
        const QString price = t.price.trimmed();
        // An empty box keeps the price a new event starts with.
        if (!price.isEmpty()) {
            const auto cents = Money::parse(price);
            if (!cents)
                return at(i, "priceCents",
                          QStringLiteral("Il prezzo a persona della serata %1 non si legge: scrivetelo in euro, per "
                                         "esempio 35 o 35,50.")
                              .arg(name));
            e.priceCents = *cents;
        }
        e.menu = menuOf(t.menu);
        // A rule named elsewhere stays as it was while the box keeps its mark.
        e.deposit = !t.depositAsked ? QString() : t.deposit.isEmpty() ? kDepositRules : t.deposit;
        events.push_back(std::move(e));
    }
    // The rules for the events themselves are applied only once every row could be read.
    return Events::check(events);
}

// The row is chosen first, so that the fields already show the evening with the problem when one
// of them gets the focus.
void EventsPage::focus(const Problem& problem) {
    if (problem.row >= 0 && problem.row < int(m_rows.size()))
        m_list->setCurrentRow(problem.row);
    const QString& f = problem.field;
    // A field name not listed here sends the focus to the list.
    QWidget* target = f == QLatin1String("name")          ? static_cast<QWidget*>(m_name)
                      : f == QLatin1String("date")        ? m_date
                      : f == QLatin1String("meal")        ? m_meal
                      : f == QLatin1String("starts")      ? m_starts
                      : f == QLatin1String("ends")        ? m_ends
                      : f == QLatin1String("coversLimit") ? m_limit
                      : f == QLatin1String("priceCents")  ? m_price
                      : f == QLatin1String("menu")        ? static_cast<QWidget*>(m_menu)
                                                          : m_list;
    target->setFocus();
}
