// The tables field's list of free tables.
#include "editor/TableOffers.h"

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/CardReading.h"
#include "editor/DropDownList.h"
#include "platform/AppEnv.h"
#include "service/DayBook.h"
#include "archive/Windows1252.h"
#include "platform/ServiceClock.h"
#include "service/BookingPause.h"
#include "service/DayLoad.h"
#include "store/PauseStore.h"
#include "store/SettingsCache.h"

#include <QComboBox>
#include <QDate>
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
    : QObject(window), m_fields(fields), m_position(std::move(position)),
      m_list(new DropDownList(fields.tables, window, QStringLiteral("lstTavoli"), QStringLiteral("Tavoli liberi"),
                              {[this](int row) { choose(row); }, [this] { m_offered.clear(); }, [this] { offer(); }},
                              this)) {
    // Typed by the owner the text narrows the list; put there by the program it closes it.
    connect(m_fields.tables, &QLineEdit::textEdited, this, [this] {
        if (m_fields.tables->hasFocus())
            narrow();
    });
}

QListWidget* TableOffers::list() const {
    return m_list->list();
}

void TableOffers::closeList() {
    m_list->close();
}

// What is free for the stay on screen, read afresh: the settings, then the other cards of the date.
void TableOffers::offer() {
    m_free.clear();
    m_paused.reset();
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
    const QDate day = QDate::fromString(dateText, QStringLiteral("dd/MM/yyyy"));
    const BookingPause::Pauses pauses = PauseStore::current(folder);
    if (const BookingPause::Pause* pause = BookingPause::holding(
            pauses, settings, day,
            m_fields.meal ? Cp1252::encode(m_fields.meal->currentText()) : QByteArray(), hour * 60 + minute,
            ServiceClock::now())) {
        m_paused = *pause;
        narrow();
        return;
    }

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
    if (m_paused) {
        // One line that cannot be chosen: what a pause leaves of the offers.
        m_list->show({BookingPause::shortText(*m_paused) + QStringLiteral(": nessun tavolo")});
        QListWidgetItem* line = m_list->list()->item(0);
        line->setFlags(Qt::ItemIsEnabled);
        line->setToolTip(BookingPause::sentence(*m_paused));
        line->setData(Qt::AccessibleDescriptionRole, line->toolTip());
        return;
    }
    const QString typed = m_fields.tables->text().trimmed();
    for (const Availability::Offer& o : m_free)
        if (o.name.startsWith(typed, Qt::CaseInsensitive))
            m_offered.push_back(o);
    if (m_offered.empty())
        return;
    QStringList lines;
    for (const Availability::Offer& o : m_offered)
        lines << o.text();
    m_list->show(lines);
}

void TableOffers::choose(int row) {
    if (row < 0 || row >= int(m_offered.size())) {
        closeList(); // the pause's line: nothing to write
        return;
    }
    const QString name = m_offered[size_t(row)].name;
    closeList();
    m_fields.tables->setText(name);
}
