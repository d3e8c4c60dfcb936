#include "editor/TableOffers.h"

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/CardReading.h"
#include "editor/PopupListKeys.h"
#include "platform/AppEnv.h"
#include "platform/Look.h"
#include "service/DayBook.h"
#include "service/DayLoad.h"
#include "store/SettingsCache.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <optional>

namespace {

// A whole number below `below` of at most `longest` digits, or -1.
int whole(QStringView text, int below, int longest = 4) {
    const QStringView t = text.trimmed();
    if (t.isEmpty() || t.size() > longest)
        return -1;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    const int n = t.toInt();
    return n < below ? n : -1;
}

// Another card's persons as the offers have always read them: at most seven digits, below a million.
int personsOf(const TScheda& card) {
    const auto n = WholeOf(card, Campo::Cel, 7, Leniency::NoBreakBlanks);
    return n && *n < 1'000'000 ? int(*n) : 0;
}

} // namespace

TableOffers::TableOffers(const Fields& fields, std::function<int()> position, QWidget* window)
    : QObject(window), m_fields(fields), m_position(std::move(position)), m_window(window),
      m_list(new QListWidget(window)) {
    m_list->setObjectName(QStringLiteral("lstTavoli"));
    m_list->setAccessibleName(QStringLiteral("Tavoli liberi"));
    m_list->setFocusPolicy(Qt::NoFocus); // the tables field keeps the keyboard
    m_list->setMouseTracking(true);
    m_list->viewport()->setMouseTracking(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFont(Look::font(QStringLiteral("Verdana"), 12, false, QFont::SansSerif));
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->setStyleSheet(
        QStringLiteral("QListWidget#lstTavoli { background: #ffffff; border: 1px solid #4682b4; }"
                       "QListWidget#lstTavoli::item { padding: 2px 4px; color: #1b365d; }"
                       "QListWidget#lstTavoli::item:selected { background: #1b365d; color: #ffffff; }"));
    m_list->hide();
    connect(m_list, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) { m_list->setCurrentItem(item); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    // Typed by the owner the text narrows the list; put there by the program it closes it.
    connect(m_fields.tables, &QLineEdit::textEdited, this, [this] {
        if (m_fields.tables->hasFocus())
            narrow();
    });
    // As the name field's list does: on the application, so that the open list's keys go no further.
    qApp->installEventFilter(this);
    m_window->installEventFilter(this);
}

void TableOffers::closeList() {
    m_list->hide();
    m_list->clear();
    m_offered.clear();
}

// What is free for the stay on screen, read afresh: the settings, then the other cards of the date.
void TableOffers::offer() {
    m_free.clear();
    closeList();
    const QString dateText = m_fields.date->text().trimmed();
    const int hour = whole(m_fields.hours->currentText(), 24, 2);
    const int minute = whole(m_fields.minutes->currentText(), 60, 2);
    const int persons = whole(m_fields.persons->text(), 1'000'000, 7);
    if (hour < 0 || minute < 0 || persons <= 0 || !QDate::fromString(dateText, QStringLiteral("dd/MM/yyyy")).isValid())
        return;
    const QString folder = AppEnv::dataFolder();
    const auto restaurant = SettingsCache::current(folder, 250);
    if (!restaurant || restaurant->tables.tables.empty())
        return;
    const Settings::All& settings = *restaurant;

    std::vector<Availability::Held> held;
    const int own = m_position();
    try {
        // The other cards of the date, from the day index when it is ready (else by a scan).
        for (const DayCard& other :
             DayLoad::standingIn(folder, DayBook::cardsDated(dayBook, folder, dateText.toLatin1()))) {
            if (other.position == own)
                continue;
            const Availability::Stay stay{ArrivalOf(other.card, Leniency::NoBreakBlanks),
                                          settings.minutesFor(personsOf(other.card))};
            QStringList tables = Availability::tablesOf(settings, other.card);
            if (!tables.isEmpty())
                held.push_back({stay, std::move(tables)});
        }
    } catch (const ArchiveError&) {
        return; // an archive that cannot be read says nothing of what is free
    }
    m_free = Availability::freeTables(settings, persons, {hour * 60 + minute, settings.minutesFor(persons)}, held);
    narrow();
}

// The offers whose name begins with the typed text (all of them for an empty field).
void TableOffers::narrow() {
    closeList();
    const QString typed = m_fields.tables->text().trimmed();
    for (const Availability::Offer& o : m_free)
        if (o.name.startsWith(typed, Qt::CaseInsensitive))
            m_offered.push_back(o);
    if (m_offered.empty())
        return;
    for (const Availability::Offer& o : m_offered)
        m_list->addItem(o.text());
    m_list->setCurrentRow(-1);
    const QRect field = m_fields.tables->geometry();
    const int rows = int(m_offered.size());
    m_list->setGeometry(field.x(), field.bottom() + 1, field.width(),
                        rows * m_list->sizeHintForRow(0) + 2 * m_list->frameWidth());
    m_list->show();
    m_list->raise();
}

void TableOffers::moveChoice(int step) {
    const int rows = m_list->count();
    int row = m_list->currentRow() + step;
    if (row < -1)
        row = rows - 1; // up from the typed text: the last line
    if (row >= rows)
        row = rows - 1;
    m_list->setCurrentRow(row);
}

void TableOffers::choose(int row) {
    if (row < 0 || row >= int(m_offered.size()))
        return;
    const QString name = m_offered[size_t(row)].name;
    closeList();
    m_fields.tables->setText(name);
}

bool TableOffers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        if (event->type() == QEvent::Hide)
            closeList();
        return false;
    }
    if (watched != m_fields.tables)
        return false;
    if (popupListKey(
            event, m_list, [this](int step) { moveChoice(step); }, [this](int row) { choose(row); },
            [this] { closeList(); }))
        return true;
    switch (event->type()) {
    case QEvent::FocusIn:
        offer();
        break;
    case QEvent::FocusOut:
        closeList();
        break;
    default:
        break;
    }
    return false;
}
