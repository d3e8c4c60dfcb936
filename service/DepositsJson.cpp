/*
 * Turns the deposit rules into a JSON object and back. write() lays out the cases, the sum, the
 * deadlines and the bank details under fixed Italian keys, and read() asks for the same keys, so a
 * key or word changed on one side must change on the other. While reading, the JsonFields helpers
 * and the checks here throw Damaged at the first value of the wrong kind; read() catches it and
 * returns none, so no half-filled rules get out.
 */
#include "service/DepositsJson.h"

#include "service/JsonFields.h"

#include <QJsonArray>

namespace DepositsJson {

namespace {
using namespace Deposits;

using JsonFields::array;
using JsonFields::boolean;
using JsonFields::Damaged;
using JsonFields::date;
using JsonFields::object;
using JsonFields::string;
// A whole number within a million either way: a count, minutes, hours.
int integer(const QJsonValue& v) {
    // The limit also keeps the cast lossless: a million fits an int.
    return int(JsonFields::integer(v, 1e6));
}

// One element that is not a string damages the whole list; an empty list passes.
QStringList strings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& s : array(v))
        out << string(s);
    return out;
}
// One of two words.
bool either(const QJsonValue& v, const char* first, const char* second) {
    // The word must match exactly, capitals included. A third word is refused rather than taken
    // for one of the two, so a misspelt "per" cannot change how the sum is counted.
    const QString word = string(v);
    if (word == QLatin1String(first))
        return true;
    if (word == QLatin1String(second))
        return false;
    throw Damaged{};
}
} // namespace

QJsonObject write(const Rules& r) {
    QJsonArray cases;
    for (const Case& c : r.cases) {
        QJsonArray days;
        // The days carry no names, only their place in the array, so the order must stay as it is.
        for (bool d : c.weekdays)
            days.append(d);
        QJsonArray periods;
        for (const Period& p : c.periods)
            periods.append(QJsonObject{{QStringLiteral("dal"), p.first.toString(Qt::ISODate)},
                                       {QStringLiteral("al"), p.last.toString(Qt::ISODate)},
                                       {QStringLiteral("nota"), p.note}});
        cases.append(QJsonObject{{QStringLiteral("daPersone"), c.fromPersons},
                                 {QStringLiteral("giorni"), days},
                                 {QStringLiteral("pasti"), QJsonArray::fromStringList(c.meals)},
                                 {QStringLiteral("periodi"), periods},
                                 {QStringLiteral("eventi"), QJsonArray::fromStringList(c.events)}});
    }
    return QJsonObject{
        {QStringLiteral("casi"), cases},
        {QStringLiteral("centesimi"), r.amount.cents()},
        {QStringLiteral("per"), r.per == Per::Person ? QStringLiteral("persona") : QStringLiteral("prenotazione")},
        {QStringLiteral("scadenzaDa"),
         r.deadlineFrom == DeadlineFrom::AfterBooking ? QStringLiteral("prenotazione") : QStringLiteral("arrivo")},
        {QStringLiteral("scadenzaOre"), r.deadlineHours},
        {QStringLiteral("restituzioneOre"), r.refundHours},
        {QStringLiteral("indirizzoPagamento"), r.paymentLink},
        {QStringLiteral("bonifico"), QJsonObject{{QStringLiteral("intestatario"), r.bank.beneficiary},
                                                 {QStringLiteral("iban"), r.bank.iban},
                                                 {QStringLiteral("banca"), r.bank.bank},
                                                 {QStringLiteral("causale"), r.bank.reference}}}};
}

std::optional<Rules> read(const QJsonValue& value) {
    try {
        const QJsonObject o = object(value);
        Rules r;
        for (const QJsonValue& v : array(o.value(QStringLiteral("casi")))) {
            const QJsonObject co = object(v);
            Case c;
            c.fromPersons = integer(co.value(QStringLiteral("daPersone")));
            const QJsonArray days = array(co.value(QStringLiteral("giorni")));
            // Checked before the loop, which reads places 0 to 6 and would run past the end of a
            // shorter list.
            if (days.size() != 7)
                throw Damaged{};
            for (int d = 0; d < 7; ++d) {
                if (!days[d].isBool())
                    throw Damaged{};
                c.weekdays[size_t(d)] = days[d].toBool();
            }
            c.meals = strings(co.value(QStringLiteral("pasti")));
            for (const QJsonValue& pv : array(co.value(QStringLiteral("periodi")))) {
                const QJsonObject po = object(pv);
                // Both ends must be valid dates: a period with an empty one damages the whole
                // section.
                c.periods.push_back({date(po.value(QStringLiteral("dal"))), date(po.value(QStringLiteral("al"))),
                                     string(po.value(QStringLiteral("nota")))});
            }
            c.events = strings(co.value(QStringLiteral("eventi")));
            r.cases.push_back(c);
        }
        // The limit is wider than integer() allows because these are cents: a million would be
        // only 10,000 euros, while 1e9 is ten million.
        r.amount = Amount::ofCents(JsonFields::integer(o.value(QStringLiteral("centesimi")), 1e9));
        r.per = either(o.value(QStringLiteral("per")), "persona", "prenotazione") ? Per::Person : Per::Booking;
        r.deadlineFrom = either(o.value(QStringLiteral("scadenzaDa")), "prenotazione", "arrivo")
                             ? DeadlineFrom::AfterBooking
                             : DeadlineFrom::BeforeArrival;
        r.deadlineHours = integer(o.value(QStringLiteral("scadenzaOre")));
        r.refundHours = integer(o.value(QStringLiteral("restituzioneOre")));
        r.paymentLink = string(o.value(QStringLiteral("indirizzoPagamento")));
        // The object and its four texts must be there even when no bank details are given: an
        // empty string passes, a missing key does not.
        const QJsonObject b = object(o.value(QStringLiteral("bonifico")));
        r.bank.beneficiary = string(b.value(QStringLiteral("intestatario")));
        r.bank.iban = string(b.value(QStringLiteral("iban")));
        r.bank.bank = string(b.value(QStringLiteral("banca")));
        r.bank.reference = string(b.value(QStringLiteral("causale")));
        return r;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

} // namespace DepositsJson
