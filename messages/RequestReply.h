// The replies to a booking request: the confirmation of one accepted, the nearest free times of one refused.
#pragma once
#include "archive/TScheda.h"
#include "service/Settings.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace RequestReply {

// The arrivals of that day (minutes from midnight, each on a quarter of an hour of an open meal) at
// which the party fits beside the day's cards that hold their place, as the waiting list's offers
// reckon it: at most `most`, in time order: the nearest before `wanted` and the nearest from it on,
// then the nearest of the rest (wanted -1: the earliest).
// Nothing when the settings know neither tables nor a covers limit: then nothing tells what is free.
// skip: a meal's arrival not to offer (a meal whose bookings are paused); none: every one is looked at.
using Skip = std::function<bool(const Settings::Meal& meal, int arrival)>;
std::vector<int> nearestFree(const Settings::All& settings, const std::vector<TScheda>& dayCards, QDate day,
                             int persons, int wanted, int most = 2, const Skip& skip = {});

// "alle 19:30 o alle 21:45"
QString timesText(const std::vector<int>& times);

// The refusal: the nearest free times that day, or that the day is full; without a day or persons read,
// only that the request cannot be taken. name may be empty, wanted -1.
QString refusalText(const QString& name, QDate day, int wanted, int persons, const std::vector<int>& free);
inline const QString RefusalSubject = QStringLiteral("Richiesta di prenotazione");

// Where a reply goes: a mailto: address with the subject and text when there is an e-mail, else the
// WhatsApp chat of the telephone; empty when neither can be written to.
QString address(const QString& email, const QString& telephone, const QString& subject, const QString& text);

} // namespace RequestReply
