#include "phone/CallerLookup.h"

#include "archive/Archivio.h"
#include "archive/RawField.h"
#include "archive/Windows1252.h"
#include "customers/CustomerIndex.h"
#include "customers/CustomerKey.h"
#include "phone/PhoneNumber.h"
#include "service/DayFigures.h"
#include "service/DayIndex.h"
#include "store/Outcomes.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

namespace {

// A customer's key in 32 bits (FNV-1a), kept for every card during the pass so that the customer's
// cards are found once the name is known; a card without a customer has 0.
quint32 fingerprintOf(QByteArrayView key) {
    quint32 h = 2166136261u;
    for (char c : key)
        h = (h ^ quint8(c)) * 16777619u;
    return h ? h : 1;
}

quint32 fingerprintOfCard(const TScheda& card) {
    const QByteArrayView name = card.raw(Campo::Contatto);
    if (CustomerKey::isNoName(name))
        return 0;
    char buffer[kFieldLayout[int(Campo::Contatto)].capacity];
    const qsizetype length = CustomerKey::ofName(name, buffer);
    return length ? fingerprintOf(QByteArrayView(buffer, length)) : 0;
}

// Whether the digits of a card's telephone contain the number's last digits: one look at a few bytes
// that leaves only the cards worth reading as numbers.
bool mayHold(QByteArrayView tel, QByteArrayView tail) {
    char digits[kFieldLayout[int(Campo::Tel)].capacity];
    qsizetype n = 0;
    for (char c : tel)
        if (c >= '0' && c <= '9')
            digits[n++] = c;
    if (n < tail.size())
        return false;
    return QByteArrayView(digits, n).contains(tail);
}

// When a card arrives, for telling the most recent: date, then time (a date that cannot be read: never).
struct Arrival {
    QDate date;
    QString time;
    int position = 0;
    auto key() const { return std::tuple(date.isValid() ? date.toJulianDay() : std::numeric_limits<qint64>::min(), time, position); }
};

Arrival arrivalOf(const TScheda& card, int position) {
    const std::optional<QDate> day = DayOfCard(card);
    const QString hour = card.get(Campo::OreApp).trimmed(), minute = card.get(Campo::MinutiApp).trimmed();
    QString time;
    if (!hour.isEmpty() || !minute.isEmpty())
        time = QStringLiteral("%1:%2").arg(hour.rightJustified(2, u'0'), minute.rightJustified(2, u'0'));
    return {day.value_or(QDate()), time, position};
}

// What one pass over the archive gathers.
struct Pass {
    std::vector<quint32> fingerprints; // by position - 1
    std::vector<DayCard> withNumber;   // the cards whose telephone holds the number
};

struct Stop {};

// Pieces of at least this many cards each get a thread of their own; a small archive is read in one.
constexpr int kCardsPerThread = 10000;
constexpr int kMaxThreads = 8;

Pass readArchive(const QString& folder, int records, QByteArrayView number) {
    Pass pass;
    pass.fingerprints.assign(size_t(records), 0);
    const QByteArray tail = PhoneNumber::tailOf(number);
    const int hardware = int(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = std::clamp(records / kCardsPerThread, 1, std::min(hardware, kMaxThreads));
    auto found = std::vector<std::vector<DayCard>>(size_t(threads));
    auto failed = std::vector<std::exception_ptr>(size_t(threads));
    auto part = [&](int k) {
        const int first = int(qint64(records) * k / threads) + 1;
        const int last = int(qint64(records) * (k + 1) / threads);
        try {
            Archivio::scanFrom(folder, first, [&](const TScheda& card, int position) {
                if (position > last)
                    throw Stop{};
                pass.fingerprints[size_t(position - 1)] = fingerprintOfCard(card);
                if (!number.isEmpty() && mayHold(card.raw(Campo::Tel), tail) &&
                    PhoneNumber::holds(card.raw(Campo::Tel), number))
                    found[size_t(k)].push_back({position, card});
            });
        } catch (const Stop&) {
        } catch (...) {
            failed[size_t(k)] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (int k = 1; k < threads; ++k)
        workers.emplace_back(part, k);
    part(0);
    for (std::thread& t : workers)
        t.join();
    for (const std::exception_ptr& e : failed)
        if (e)
            std::rethrow_exception(e);
    for (std::vector<DayCard>& f : found)
        pass.withNumber.insert(pass.withNumber.end(), f.begin(), f.end());
    return pass;
}

// The name of the most recent card among these that belongs to a customer.
QString newestName(const std::vector<DayCard>& cards) {
    const DayCard* best = nullptr;
    Arrival bestArrival;
    for (const DayCard& c : cards) {
        if (CustomerKey::ofCustomer(c.card.raw(Campo::Contatto)).isEmpty())
            continue;
        const Arrival a = arrivalOf(c.card, c.position);
        if (!best || a.key() > bestArrival.key()) {
            best = &c;
            bestArrival = a;
        }
    }
    return best ? best->card.get(Campo::Contatto).trimmed() : QString();
}

QString nameFromIndex(const CustomerIndex& index, QByteArrayView number) {
    const QByteArray tail = PhoneNumber::tailOf(number);
    for (const CustomerInfo& c : index.withTelephone(QString::fromLatin1(tail), 50))
        if (PhoneNumber::holds(QByteArrayView(Cp1252::encode(c.telephone)), number))
            return c.name.trimmed();
    return {};
}

} // namespace

namespace CallerLookup {

Caller find(const QString& folder, QStringView number, QDate today, const CustomerIndex* index) {
    Caller caller;
    caller.number = PhoneNumber::normalised(number);
    const QString archive = Archivio::pathIn(folder);
    if (caller.number.isEmpty() || !QFileInfo::exists(archive))
        return caller;
    const int records = int(QFileInfo(archive).size() / TScheda::Size);
    // Without the index the numbers are compared during the pass; with it, the name is known first.
    if (index)
        caller.name = nameFromIndex(*index, caller.number);
    if (index && caller.name.isEmpty())
        return caller;
    const Pass pass = readArchive(folder, records, index ? QByteArrayView() : QByteArrayView(caller.number));
    if (!index)
        caller.name = newestName(pass.withNumber);
    const QByteArray key = CustomerKey::ofCustomer(caller.name);
    if (key.isEmpty()) {
        caller.name.clear();
        return caller;
    }

    Outcomes::LeftOut leftOut;
    if (QFileInfo::exists(Store::pathIn(folder))) {
        try {
            caller.storeRead = Store::glance(folder, [&](Sql::Database& db) {
                leftOut = Outcomes::LeftOut::load(db);
                caller.profile = Profiles::get(db, key);
                const Outcomes::NoShows noShows = Outcomes::noShowsOf(db, key, today.addMonths(-12));
                caller.noShows = noShows.total;
                caller.noShowsThisYear = noShows.since;
            });
        } catch (const StoreError&) {
            caller.storeRead = false;
        }
    }

    const quint32 wanted = fingerprintOf(key);
    std::vector<int> positions;
    for (size_t i = 0; i < pass.fingerprints.size(); ++i)
        if (pass.fingerprints[i] == wanted)
            positions.push_back(int(i + 1));
    std::optional<Arrival> next, last;
    for (const DayCard& c : DayIndex::cardsOn(folder, positions)) {
        if (CustomerKey::ofCustomer(c.card.raw(Campo::Contatto)) != key)
            continue; // another name with the same fingerprint
        ++caller.bookings;
        if (!leftOut.counts(c.position, c.card))
            continue;
        const Arrival a = arrivalOf(c.card, c.position);
        if (!a.date.isValid())
            continue;
        if (a.date >= today) {
            if (!next || a.key() < next->key())
                next = a;
        } else if (!last || a.key() > last->key()) {
            last = a;
        }
    }
    if (next)
        caller.next = Caller::Booking{next->position, next->date, next->time};
    if (last)
        caller.last = Caller::Booking{last->position, last->date, last->time};
    return caller;
}

} // namespace CallerLookup
