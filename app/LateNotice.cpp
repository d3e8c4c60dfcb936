// The startup strip's notice of the parties late today.
#include "app/LateNotice.h"

#include "archive/RawField.h"
#include "plan/PianoSala.h"
#include "platform/AppEnv.h"
#include "platform/FolderWatch.h"
#include "platform/Look.h"
#include "platform/ServiceClock.h"
#include "service/TablesNow.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <QTimer>

namespace {
// A booking as the notice names it: "Rossi 20:00, +18 min".
QString shortly(const TablesNow::Booking& b, int late) {
    // Minutes past midnight wrap: an arrival of 1450 is told as minute 10 of the day. A negative
    // arrival leaves the time empty.
    return QStringLiteral("%1 %2, +%3 min")
        .arg(LateNotice::surname(b.name), b.arrival >= 0 ? Settings::timeText(b.arrival % (24 * 60)) : QString())
        .arg(late);
}
} // namespace

// Starts hidden, and nothing in this class shows it: changed() tells the listener to look at
// wanted() again. The timer is a child, so it goes with the notice.
LateNotice::LateNotice(QWidget* strip) : WrappingCommand(strip), m_clock(new QTimer(this)) {
    setObjectName(QStringLiteral("btnInRitardo"));
    setFont(Look::font(QStringLiteral("Tahoma"), 10, true));
    setTextColor(QColor(0xb0, 0x00, 0x20));
    hide();
    connect(this, &QPushButton::clicked, this, [this] { TfrmPianoSala::open(window(), AppEnv::today()); });
    // By the minute: looked at a few times a minute, read again only when the minute has changed.
    m_clock->setObjectName(QStringLiteral("tmrInRitardo"));
    // At 15 seconds a look, a new minute is told at most about 15 seconds late.
    m_clock->setInterval(15'000);
    connect(m_clock, &QTimer::timeout, this, &LateNotice::tick);
    m_clock->start();
    // A store change reads again at once, without the minute check that tick() makes.
    connect(FolderWatch::forDataFolder(), &FolderWatch::storeChanged, this, &LateNotice::update);
}

// Stamps the cards with the day they are set, so that after midnight update() no longer tells them
// as today's.
void LateNotice::setCards(std::vector<DayCard> cards) {
    m_cards = std::move(cards);
    m_day = AppEnv::today();
    update();
}

// Before the first setCards() the day is invalid and the card is dropped. Only a date written
// dd/MM/yyyy matches. The caller must call update() afterwards.
void LateNotice::consider(const TScheda& card, int position) {
    if (m_day.isValid() && TrimmedRaw(card, Campo::Data) == m_day.toString(QStringLiteral("dd/MM/yyyy")).toLatin1())
        m_cards.push_back({position, card});
}

// "De Luca Maria" gives "De Luca", "Rossi Anna" gives "Rossi", and a lone "De" stays "De".
// "D'Angelo" is a single word, so it comes back whole.
QString LateNotice::surname(const QString& name) {
    static const QStringList particles{"d'", "da", "dal", "dalla", "de", "dei", "del", "della", "dello", "degli",
                                       "delle", "di", "la", "le", "lo", "li", "mc", "van", "von"};
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("senza nome");
    if (words.size() > 1 && particles.contains(words[0].toLower()))
        return words[0] + QLatin1Char(' ') + words[1];
    return words[0];
}

void LateNotice::tick() {
    // The -1 left by a failed reading differs from the clock's minute, so the next tick tries
    // again.
    if (ServiceClock::minute() != m_shownMinute)
        update();
}

void LateNotice::update() {
    const QString folder = AppEnv::dataFolder();
    const QDate today = AppEnv::today();
    // Taken once, before the reading: the lateness is reckoned at this same minute, and a minute
    // that passes meanwhile is caught by the next tick.
    m_shownMinute = ServiceClock::minute();
    QStringList names, all;
    const auto settings = SettingsCache::current(folder, 250);
    // When one of these fails the lists stay empty, and the code below clears the notice.
    if (settings && window()->isVisible() && m_day == today && !m_cards.empty()) {
        const std::vector<DayCard>& cards = m_cards;
        try {
            // Without a store file this stays empty and the cards are judged with no outcomes. A
            // failed glance is thrown to share the catch below.
            QHash<int, CardOutcome> outcomes;
            // Looked at by the minute: without the whole check an opening makes.
            if (QFileInfo::exists(Store::pathIn(folder)) &&
                !Store::glance(folder, [&](Sql::Database& db) { outcomes = Outcomes::ofCards(db, cards); }))
                throw StoreError(0, QString());
            const TablesNow::Now now =
                TablesNow::at(*settings, today, cards, outcomes, m_shownMinute, settings->drawings.lateMinutes);
            // Each entry is an index into now.bookings.
            for (int i : now.late) {
                const TablesNow::Booking& b = now.bookings[size_t(i)];
                names << shortly(b, now.minutesLate(i));
                all << QStringLiteral("%1 alle %2, %3")
                           .arg(b.name.isEmpty() ? QStringLiteral("una prenotazione senza nome") : b.name,
                                Settings::timeText(b.arrival % (24 * 60)), TablesNow::lateWords(now.minutesLate(i)));
            }
        } catch (const StoreError&) {
            // Arrivata cannot be read just now (another copy writing): what was said stays until the
            // next look, rather than a party told late that sits at its table.
            m_shownMinute = -1;
            return;
        }
    }
    QString text;
    // Three late parties read "In ritardo: Rossi 20:00, +18 min (e altre 2)".
    if (!names.isEmpty())
        text = QStringLiteral("In ritardo: ") + names.front() +
               (names.size() == 1   ? QString()
                : names.size() == 2 ? QStringLiteral(" (e un'altra)")
                                    : QStringLiteral(" (e altre %1)").arg(names.size() - 1));
    const QString hint = all.isEmpty() ? QString()
                                       : all.join(QStringLiteral("; ")) +
                                             QStringLiteral(". Apre il piano di sala di oggi.");
    // Both are compared, since the hover text can change while the short one stays.
    if (text == this->text() && hint == toolTip())
        return;
    setText(text);
    setToolTip(hint);
    setAccessibleName(text);
    setAccessibleDescription(hint);
    // Emitted last, so that a listener calling wanted() sees the new text.
    emit changed();
}
