#include "inbox/RequestText.h"

#include "service/Availability.h"

#include "inbox/Patterns.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

// How the free text is read. The text is folded once (lower case, accents off, curly apostrophes
// straight: "Venerdì" -> "venerdi"), one character for one so that every position still points into
// the original. Each reader then takes what it recognises and blanks it out of the folded copy, in an
// order that keeps numbers apart: addresses, telephones, days, times, persons. So "333 1234567" is
// never a party of 333, "alle 20 per 4" gives 20:00 and 4 persons, and "il 12" never a time.
//
// The hour. "alle 20", "20:30" and "08:30" (written with its leading zero) say the hour whole. An hour
// from 1 to 11 written without it ("alle 8", "8:30", "verso le nove") is read as
//   - the morning or the evening when the text says so next to it ("di sera", "pm", "di mattina");
//   - the evening when the text speaks of dinner (cena, sera, stasera, dinner, tonight), the
//     afternoon for hours before 11 when it speaks of lunch (pranzo, lunch: "alle 1" is 13:00);
//   - otherwise, with the owner's meals saved, the one of the two readings that falls in a meal;
//   - otherwise the evening up to "alle 10", 11 as it is; and then it says so in a warning, since
//     nothing in the text decided it.
namespace RequestText {
namespace {

constexpr char16_t kBlank = u'\x1f'; // what a taken span becomes in the folded copy: neither word nor space

QChar foldChar(QChar c) {
    switch (c.unicode()) {
    case u'à': case u'á': case u'À': case u'Á': case u'â': return QLatin1Char('a');
    case u'è': case u'é': case u'È': case u'É': case u'ê': return QLatin1Char('e');
    case u'ì': case u'í': case u'Ì': case u'Í': case u'î': return QLatin1Char('i');
    case u'ò': case u'ó': case u'Ò': case u'Ó': case u'ô': return QLatin1Char('o');
    case u'ù': case u'ú': case u'Ù': case u'Ú': case u'û': return QLatin1Char('u');
    case u'’': case u'‘': case u'`': return QLatin1Char('\'');
    case u'\u00A0': case u'\t': case u'\u202F': return QLatin1Char(' ');
    case u'\r': return QLatin1Char('\n');
    default: break;
    }
    if (c.isHighSurrogate() || c.isLowSurrogate())
        return c;
    const QChar lower = c.toLower();
    return lower;
}

QString folded(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = foldChar(text[i]);
    return out;
}

#define RX(pattern) INBOX_RX(pattern)
using InboxPatterns::compiled;

void blank(QString& s, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to && i < s.size(); ++i)
        if (s[i] != QLatin1Char('\n'))
            s[i] = QChar(kBlank);
}

#define NUMBER_WORDS                                                                                                   \
    "ventiquattro|ventitre|ventidue|ventuno|venti|diciannove|diciotto|diciassette|sedici|quindici|quattordici|"       \
    "tredici|dodici|undici|dieci|nove|otto|sette|sei|cinque|quattro|tre|due|una|uno|un|twenty|fifteen|twelve|eleven|"  \
    "ten|nine|eight|seven|six|five|four|three|two|one"

#define PARTY_WORDS                                                                                                    \
    "ventiquattro|ventitre|ventidue|ventuno|venti|diciannove|diciotto|diciassette|sedici|quindici|quattordici|"       \
    "tredici|dodici|undici|dieci|nove|otto|sette|sei|cinque|quattro|tre|due|twenty|fifteen|twelve|eleven|ten|nine|"   \
    "eight|seven|six|five|four|three|two"

int numberValue(QStringView word) {
    static const char* const kIt[] = {"zero",     "uno",     "due",        "tre",      "quattro",    "cinque",
                                      "sei",      "sette",   "otto",       "nove",     "dieci",      "undici",
                                      "dodici",   "tredici", "quattordici", "quindici", "sedici",     "diciassette",
                                      "diciotto", "diciannove", "venti",   "ventuno",  "ventidue",   "ventitre",
                                      "ventiquattro"};
    static const char* const kEn[] = {"zero", "one", "two", "three", "four", "five", "six",
                                      "seven", "eight", "nine", "ten", "eleven", "twelve"};
    bool ok = false;
    const int n = word.toInt(&ok);
    if (ok)
        return n;
    if (word == u"un" || word == u"una")
        return 1;
    if (word == u"fifteen")
        return 15;
    if (word == u"twenty")
        return 20;
    for (int i = 0; i < int(std::size(kIt)); ++i)
        if (word == QLatin1String(kIt[i]))
            return i;
    for (int i = 0; i < int(std::size(kEn)); ++i)
        if (word == QLatin1String(kEn[i]))
            return i;
    return -1;
}

// Monday = 1, as QDate counts.
int weekdayOf(QStringView word) {
    static const char* const kNames[][2] = {{"lunedi", "monday"},  {"martedi", "tuesday"}, {"mercoledi", "wednesday"},
                                            {"giovedi", "thursday"}, {"venerdi", "friday"}, {"sabato", "saturday"},
                                            {"domenica", "sunday"}};
    for (int i = 0; i < 7; ++i)
        if (word == QLatin1String(kNames[i][0]) || word == QLatin1String(kNames[i][1]))
            return i + 1;
    return 0;
}

int monthOf(QStringView word) {
    static const char* const kIt[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                      "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
    static const char* const kEn[] = {"january", "february", "march",     "april",   "may",      "june",
                                      "july",    "august",   "september", "october", "november", "december"};
    static const char* const kShortIt[] = {"gen", "feb", "mar", "apr", "mag", "giu",
                                           "lug", "ago", "set", "ott", "nov", "dic"};
    static const char* const kShortEn[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                           "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int i = 0; i < 12; ++i)
        if (word == QLatin1String(kIt[i]) || word == QLatin1String(kEn[i]) || word == QLatin1String(kShortIt[i]) ||
            word == QLatin1String(kShortEn[i]) || (i == 8 && word == u"sept"))
            return i + 1;
    return 0;
}

#define WEEKDAYS "lunedi|martedi|mercoledi|giovedi|venerdi|sabato|domenica|monday|tuesday|wednesday|thursday|friday|saturday|sunday"
#define MONTHS                                                                                                         \
    "gennaio|febbraio|marzo|aprile|maggio|giugno|luglio|agosto|settembre|ottobre|novembre|dicembre|january|february|"  \
    "march|april|may|june|july|august|september|october|november|december|gen|feb|mar|apr|mag|giu|lug|ago|sept|set|"  \
    "ott|nov|dic|jan|jun|jul|aug|sep|oct|dec"

QString dateText(QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QString weekdayName(int weekday) {
    static const char* const kNames[] = {"lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato", "domenica"};
    return QString::fromUtf8(kNames[weekday - 1]);
}

// The first such day on or after `from`.
QDate nextDayMonth(QDate from, int day, int month) {
    for (int y = from.year(); y <= from.year() + 4; ++y) {
        const QDate d(y, month, day);
        if (d.isValid() && d >= from)
            return d;
    }
    return {};
}
QDate nextDayNumber(QDate from, int day) {
    for (int k = 0; k < 13; ++k) {
        const QDate first = QDate(from.year(), from.month(), 1).addMonths(k);
        const QDate d(first.year(), first.month(), day);
        if (d.isValid() && d >= from)
            return d;
    }
    return {};
}
QDate nextWeekday(QDate from, int weekday, bool afterToday) {
    int delta = (weekday - from.dayOfWeek() + 7) % 7;
    if (delta == 0 && afterToday)
        delta = 7;
    return from.addDays(delta);
}
int fullYear(QStringView text) {
    const int y = text.toInt();
    return text.size() <= 2 ? 2000 + y : y;
}

struct Span {
    qsizetype start = -1, end = -1;
};

// --- addresses and telephones ---------------------------------------------------------------------

qsizetype digitCount(QStringView s) {
    return std::count_if(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}
QString digitsOf(QStringView s) {
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// The restaurant's own number, written with or without its country's prefix.
bool sameNumber(const QString& a, const QString& b) {
    if (a.size() < 6 || b.size() < 6)
        return false;
    return a.endsWith(b) || b.endsWith(a);
}

bool plausibleTelephone(QStringView candidate) {
    const qsizetype digits = digitCount(candidate);
    if (candidate.startsWith(u'+') || candidate.startsWith(u"00"))
        return digits >= 8 && digits <= 15;
    if (candidate.startsWith(u'3'))
        return digits >= 9 && digits <= 10;
    if (candidate.startsWith(u'0'))
        return digits >= 6 && digits <= 11;
    return false;
}

// Italian numbers (mobiles from 3, landlines from 0) and international ones (+ or 00); separators
// are blanks, dots, dashes and brackets. A candidate that takes in more than a number is shortened
// from the right, group by group ("333 1234567 20" is the number and an hour). A date written with
// dots ("05.12.2026") is no telephone.
std::optional<QString> takeTelephone(QStringView original, QString& s, const QString& own) {
    QRegularExpressionMatchIterator it =
        RX(R"((?<![\w+])(?:\+|00)?\(?\d[\d .\-()]{4,24}\d(?!\w))").globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString whole = m.captured(0);
        if (RX(R"(^\d{1,2}[./-]\d{1,2}[./-]\d{2,4}$)").match(whole).hasMatch())
            continue;
        // Every piece that starts and ends at a group's edge, longest first from the left.
        qsizetype from = -1, length = 0;
        for (qsizetype a = 0; a < whole.size() && from < 0; ++a) {
            if (!(a == 0 || (!whole[a - 1].isDigit() && whole[a - 1] != u'+' && (whole[a].isDigit() || whole[a] == u'+'))))
                continue;
            for (qsizetype b = whole.size(); b > a; --b) {
                if (!whole[b - 1].isDigit() || (b < whole.size() && whole[b].isDigit()))
                    continue;
                const QStringView piece = QStringView(whole).mid(a, b - a);
                if (plausibleTelephone(piece) && !sameNumber(digitsOf(piece), own)) {
                    from = a;
                    length = b - a;
                    break;
                }
            }
        }
        if (from < 0)
            continue;
        const qsizetype start = m.capturedStart(0) + from;
        const QString written = original.mid(start, length).toString().simplified();
        blank(s, start, start + length);
        return written;
    }
    return std::nullopt;
}

std::optional<QString> takeEmail(QStringView original, QString& s, const QString& own) {
    QRegularExpressionMatchIterator it =
        RX(R"((?<![\w.%+\-])[a-z0-9._%+\-]+@[a-z0-9\-]+(?:\.[a-z0-9\-]+)*\.[a-z]{2,}(?![\w\-]))").globalMatch(s);
    std::optional<QString> found;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        blank(s, m.capturedStart(0), m.capturedEnd(0));
        const QString address = original.mid(m.capturedStart(0), m.capturedLength(0)).toString();
        if (!found && address.compare(own, Qt::CaseInsensitive) != 0)
            found = address;
    }
    return found;
}

bool noReply(const QString& address) {
    return RX(R"((^|[._\-])(no-?reply|do-?not-?reply|notifications?|mailer-daemon|postmaster)([._\-@]|$))")
        .match(address.toLower())
        .hasMatch();
}

// --- days ----------------------------------------------------------------------------------------

struct DayFound {
    QDate date;
    Span span;
    int strength = 0; // a date with its number beats a weekday, which beats "domani", which beats "oggi"
    QString warning;
};

void consider(std::optional<DayFound>& best, const DayFound& candidate) {
    if (!candidate.date.isValid())
        return;
    if (!best || candidate.strength > best->strength ||
        (candidate.strength == best->strength && candidate.span.start < best->span.start))
        best = candidate;
}

QString mismatch(int weekday, int day, QDate date) {
    return QString::fromUtf8("«%1 %2»: il %3 è %4; si è tenuto il giorno del mese.")
        .arg(weekdayName(weekday))
        .arg(day)
        .arg(dateText(date), (date.dayOfWeek() == 7 ? QString::fromUtf8("una ") : QString::fromUtf8("un ")) +
                                 weekdayName(date.dayOfWeek()));
}

std::optional<DayFound> readDay(QString& s, QDate arrived) {
    std::optional<DayFound> best;
    auto spanOf = [](const QRegularExpressionMatch& m) { return Span{m.capturedStart(0), m.capturedEnd(0)}; };
    auto withWeekday = [&](DayFound found, const QString& weekdayWord, int day) {
        const int weekday = weekdayOf(weekdayWord);
        if (weekday && found.date.isValid() && found.date.dayOfWeek() != weekday)
            found.warning = mismatch(weekday, day, found.date);
        return found;
    };
    // "12 marzo", "sabato 14 marzo 2026", "12th of March"
    static const char* const kDayMonth =
        R"(\b(?:()" WEEKDAYS R"()\s*,?\s+)?(\d{1,2})(?:°|º|st|nd|rd|th)?\s+(?:(?:di|of)\s+)?()" MONTHS R"()\b\.?(?:\s+(\d{4}))?)";
    for (auto it = RX(kDayMonth).globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        const int day = m.captured(2).toInt(), month = monthOf(m.captured(3));
        QDate date = m.captured(4).isEmpty() ? nextDayMonth(arrived, day, month)
                                             : QDate(m.captured(4).toInt(), month, day);
        consider(best, withWeekday({date, spanOf(m), 4, {}}, m.captured(1), day));
    }
    // "March 12", "Saturday, March 14th 2026"
    static const char* const kMonthDay =
        R"(\b(?:()" WEEKDAYS R"()\s*,?\s+)?()" MONTHS R"()\.?\s+(\d{1,2})(?:st|nd|rd|th)?\b(?:,?\s+(\d{4}))?)";
    for (auto it = RX(kMonthDay).globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        const int day = m.captured(3).toInt(), month = monthOf(m.captured(2));
        QDate date = m.captured(4).isEmpty() ? nextDayMonth(arrived, day, month)
                                             : QDate(m.captured(4).toInt(), month, day);
        consider(best, withWeekday({date, spanOf(m), 4, {}}, m.captured(1), day));
    }
    // "12/3", "12-03-2026", "12.03.26"; with two parts a dot only after a weekday or "il" ("il 12.3"),
    // since "20.30" is an hour. Day first, in English too.
    static const char* const kNumeric =
        R"((?<![\w/.\-])(?:(?:()" WEEKDAYS R"()|il|del|per il|on)\s*,?\s+)?(\d{1,2})([/.\-])(\d{1,2})(?:\3(\d{4}|\d{2}))?(?![\w/\-]|\.\d))";
    for (auto it = RX(kNumeric).globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        const bool introduced = m.capturedStart(0) != m.capturedStart(2);
        if (m.captured(3) == u"." && m.captured(5).isEmpty() && !introduced)
            continue;
        const int day = m.captured(2).toInt(), month = m.captured(4).toInt();
        QDate date = m.captured(5).isEmpty() ? nextDayMonth(arrived, day, month)
                                             : QDate(fullYear(m.captured(5)), month, day);
        consider(best, withWeekday({date, spanOf(m), 4, {}}, m.captured(1), day));
    }
    // "venerdì 13", "il 12", "per il 12", "on the 12th", "giorno 12"
    static const char* const kDayNumber =
        R"(\b(?:()" WEEKDAYS R"()|(?:per\s+)?il|giorno|on\s+the|the(?=\s+\d{1,2}(?:st|nd|rd|th)))\s+(\d{1,2})(?:°|º|st|nd|rd|th)?\b(?!\s*(?:[:./]\d|persone|pers\b|pax|coperti|people|persons|guests|posti|adult|bambin|person)))";
    for (auto it = RX(kDayNumber).globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        const int day = m.captured(2).toInt();
        if (day < 1 || day > 31)
            continue;
        consider(best, withWeekday({nextDayNumber(arrived, day), spanOf(m), 4, {}}, m.captured(1), day));
    }
    // "sabato", "sabato prossimo", "next Saturday", "this Saturday"
    static const char* const kWeekday =
        R"(\b(?:(prossimo|prossima|questo|questa|next|this|on)\s+)?()" WEEKDAYS R"()\b(?:\s+(prossimo|prossima))?)";
    for (auto it = RX(kWeekday).globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        const QString before = m.captured(1);
        const bool next = !m.captured(3).isEmpty() || before.startsWith(u"prossim") || before == u"next";
        consider(best, {nextWeekday(arrived, weekdayOf(m.captured(2)), next), spanOf(m), 3, {}});
    }
    for (auto it = RX(R"(\b(dopodomani|day after tomorrow|domani|tomorrow|stasera|stanotte|tonight|oggi|today|this evening)\b)")
                       .globalMatch(s);
         it.hasNext();) {
        const auto m = it.next();
        const QString w = m.captured(1);
        if (w == u"dopodomani" || w == u"day after tomorrow")
            consider(best, {arrived.addDays(2), spanOf(m), 2, {}});
        else if (w == u"domani" || w == u"tomorrow")
            consider(best, {arrived.addDays(1), spanOf(m), 2, {}});
        else if (w == u"oggi" || w == u"today")
            consider(best, {arrived, spanOf(m), 1, {}});
        else
            consider(best, {arrived, spanOf(m), 2, {}});
    }
    if (best)
        blank(s, best->span.start, best->span.end);
    return best;
}

// --- times ---------------------------------------------------------------------------------------

enum class Part { None, Morning, Afternoon, Evening };

struct TimeFound {
    int hour = 0, minute = 0;
    bool whole = false; // 13..23, 0, 12, or written with a leading zero: no question of morning or evening
    Part part = Part::None;
    QString said;
};

Part partOf(QStringView word) {
    if (word.isEmpty())
        return Part::None;
    if (word.contains(u"sera") || word.contains(u"pm") || word.contains(u"p.m") || word.contains(u"evening") ||
        word.contains(u"tonight") || word.contains(u"notte") || word.contains(u"night"))
        return Part::Evening;
    if (word.contains(u"pomeriggio") || word.contains(u"afternoon"))
        return Part::Afternoon;
    return Part::Morning;
}

#define PART_WORDS                                                                                                     \
    R"((?:\s*(p\.m\.|a\.m\.|pm|am)\b|\s+(di sera|della sera|la sera|stasera|di mattina|del mattino|della mattina|di mattino|la mattina|del pomeriggio|di pomeriggio|di notte|in the evening|in the morning|in the afternoon|tonight)\b)?)"

int minutesWord(QStringView w) {
    if (w.isEmpty())
        return 0;
    if (w == u"mezza" || w == u"mezzo" || w == u"half")
        return 30;
    if (w.contains(u"tre quarti"))
        return 45;
    if (w.contains(u"quarto") || w.contains(u"quarter"))
        return 15;
    return numberValue(w);
}

std::optional<TimeFound> readTime(QString& s) {
    struct Candidate {
        TimeFound time;
        Span span;
    };
    std::optional<Candidate> best;
    auto take = [&](const QRegularExpressionMatch& m, TimeFound t) {
        if (t.hour < 0 || t.hour > 24 || t.minute < 0 || t.minute > 59 || (t.hour == 24 && t.minute != 0))
            return;
        if (t.hour == 24)
            t.hour = 0;
        if (!best || m.capturedStart(0) < best->span.start)
            best = Candidate{t, {m.capturedStart(0), m.capturedEnd(0)}};
    };
    // "20:30", "20.30", "alle 8:30 di sera", "8.30pm", "h 20:30"
    static const char* const kClock = R"((?<![\w.:])(\d{1,2})[:.](\d{2})(?![\w:]|\.\d))" PART_WORDS;
    for (auto it = RX(kClock).globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        TimeFound t{m.captured(1).toInt(), m.captured(2).toInt(), false, partOf(m.captured(3) + m.captured(4)),
                    m.captured(0)};
        t.whole = t.hour == 0 || t.hour >= 12 || m.captured(1).size() == 2;
        take(m, t);
    }
    // "alle 20", "verso le nove", "alle 8 e mezza di sera", "ore 21", "at 8", "around 7.30"
    static const char* const kSaid =
        R"(\b(?:alle|alla|ore|h|dalle|verso le|verso|per le|at|around)\s+(\d{1,2}|)" NUMBER_WORDS
        R"()\b(?![:.]\d)(?:\s+e\s+(mezza|mezzo|un quarto|tre quarti|\d{1,2}))?)" PART_WORDS;
    for (auto it = RX(kSaid).globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        const int hour = numberValue(m.captured(1));
        TimeFound t{hour, minutesWord(m.captured(2)), hour == 0 || hour >= 12 || m.captured(1).startsWith(u'0'),
                    partOf(m.captured(3) + m.captured(4)), m.captured(0)};
        take(m, t);
    }
    // "8pm", "8 pm"
    for (auto it = RX(R"((?<![\w.:])(\d{1,2})\s*(pm|am|p\.m\.|a\.m\.)(?!\w))").globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        take(m, {m.captured(1).toInt(), 0, false, partOf(m.captured(2)), m.captured(0)});
    }
    for (auto it = RX(R"(\b(mezzogiorno|noon|mezzanotte|midnight)\b)").globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        const bool noon = m.captured(1) == u"mezzogiorno" || m.captured(1) == u"noon";
        take(m, {noon ? 12 : 0, 0, true, Part::None, m.captured(0)});
    }
    if (!best)
        return std::nullopt;
    blank(s, best->span.start, best->span.end);
    return best->time;
}

bool inOpenMeal(const Settings::All& settings, int minutes) { return Availability::mealAt(settings, minutes) >= 0; }

// See the comment at the top: which of "8" and "20" an unqualified hour is.
QTime decideHour(const TimeFound& t, const QString& plain, const Settings::All* settings, QString& warning) {
    int h = t.hour;
    if (t.whole || h == 0 || h >= 12) // "20pm" is 20:00 all the same
        return QTime(h, t.minute);
    if (t.part == Part::Evening || t.part == Part::Afternoon)
        return QTime(h + 12, t.minute);
    if (t.part == Part::Morning)
        return QTime(h, t.minute);
    const bool dinner = RX(R"(\b(cena|cenare|sera|stasera|serata|dinner|evening|tonight)\b)").match(plain).hasMatch();
    const bool lunch = RX(R"(\b(pranzo|pranzare|lunch|brunch)\b)").match(plain).hasMatch();
    if (dinner && !lunch)
        return QTime(h + 12, t.minute);
    if (lunch && !dinner)
        return QTime(h >= 11 ? h : h + 12, t.minute);
    if (settings && !settings->meals.empty()) {
        const bool morning = inOpenMeal(*settings, h * 60 + t.minute);
        const bool evening = inOpenMeal(*settings, (h + 12) * 60 + t.minute);
        if (morning != evening)
            return QTime(morning ? h : h + 12, t.minute);
    }
    const QTime read(h <= 10 ? h + 12 : h, t.minute);
    warning = QString::fromUtf8("«%1»: letta come le %2; il messaggio non dice se di mattina o di sera.")
                  .arg(t.said.trimmed(), read.toString(QStringLiteral("HH:mm")));
    return read;
}

// --- persons -------------------------------------------------------------------------------------

struct PersonsFound {
    int persons = 0;
    std::optional<int> children;
};

std::optional<PersonsFound> readPersons(QString& s) {
// No "un", "una", "one": "per una cena" is no party of one.
#define N "(\\d{1,3}|" PARTY_WORDS ")"
    static const char* const kAdultsChildren =
        R"(\b)" N R"(\s+(?:adulti|adulto|adults?|grandi)\s*(?:,|e|and|\+|piu|plus|con|with)?\s*)" N
        R"(\s+(?:bambini|bambino|bambina|bambine|bimbi|bimbo|bimba|bimbe|ragazzi|ragazzini|children|child|kids?|minori)\b)";
    if (const auto m = RX(kAdultsChildren).match(s); m.hasMatch()) {
        const int adults = numberValue(m.captured(1)), children = numberValue(m.captured(2));
        blank(s, m.capturedStart(0), m.capturedEnd(0));
        return PersonsFound{adults + children, children};
    }
    static const char* const kPatterns[] = {
        // "4 persone", "4 pax", "party of 4", "Coperti: 4", "tavolo per 4", "table for 2", "siamo in 6"
        R"(\b)" N R"(\s*(?:persone|persona|pers\b\.?|pax|coperti|coperto|people|persons|person|guests|ospiti|posti|adulti|adults)\b)",
        R"(\b(?:persone|coperti|ospiti|pax|guests|people|party size|covers|numero di persone|n\. persone)\s*:\s*)" N R"(\b)",
        R"(\b(?:party of|table for|tavolo per|tavolo da|tavolo x|tavolino per|tavolino da|prenotazione per)\s*)" N R"(\b)",
        R"(\b(?:siamo|saremo|saremmo|we are|we're|we will be|we'll be)\s+(?:in\s+)?)" N R"(\b)",
        R"((?:\b(?:per|for|in)\s+|\bx\s*))" N R"(\b(?!\s*(?:[:./]\d|e\s+(?:mezza|un quarto))))",
    };
#undef N
    thread_local std::vector<QRegularExpression> expressions(std::size(kPatterns));
    for (const char* const& pattern : kPatterns) {
        QRegularExpression& re = expressions[size_t(&pattern - kPatterns)];
        for (auto it = compiled(re, pattern).globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            const int n = numberValue(m.captured(1));
            if (n < 1 || n > 200)
                continue;
            blank(s, m.capturedStart(0), m.capturedEnd(0));
            return PersonsFound{n, std::nullopt};
        }
    }
    return std::nullopt;
}

// --- name ----------------------------------------------------------------------------------------

bool stopWord(const QString& folded) {
    static const char* const kStops[] = {"per", "alle", "e", "ed", "grazie", "tel", "telefono", "cell", "cellulare",
                                         "il", "la", "domani", "oggi", "stasera", "siamo", "saremo", "and", "for",
                                         "at", "tomorrow", "tonight", "thanks", "please", "con", "with", "numero",
                                         "a", "alla", "ore", "mail", "email", "cel"};
    for (const char* w : kStops)
        if (folded == QLatin1String(w))
            return true;
    return false;
}

QString trimName(QString name) {
    while (!name.isEmpty() && (name.back().isPunct() || name.back().isSpace()) && name.back() != u'.')
        name.chop(1);
    return name.simplified();
}

// "a nome di Rossi", "in the name of Smith", "Nome: Mario Rossi", "mi chiamo Anna", "sono Luca Bianchi"
std::optional<QString> nameSaid(QStringView original, const QString& s) {
    static const char* const kIntro =
        R"(\b(?:a nome (?:di |del |della )?|al nome (?:di )?|in the name of |under the name (?:of )?|nominativo:?\s*|nome:\s*|name:\s*|cliente:\s*|guest:\s*|customer:\s*))";
    if (const auto m = RX(kIntro).match(s); m.hasMatch()) {
        QStringList words;
        qsizetype i = m.capturedEnd(0);
        while (words.size() < 4) {
            const auto w = RX(R"(\G[ ]*([\p{L}][\p{L}'\-]*)(\.?))").match(s, i, QRegularExpression::NormalMatch,
                                           QRegularExpression::AnchorAtOffsetMatchOption);
            if (!w.hasMatch() || stopWord(w.captured(1)))
                break;
            // A full stop ends the name; it stays only after an initial ("Mario R.").
            const bool initial = w.capturedLength(1) == 1 && !w.captured(2).isEmpty();
            words << original.mid(w.capturedStart(1), w.capturedLength(1) + (initial ? 1 : 0)).toString();
            i = w.capturedEnd(0);
            if (!w.captured(2).isEmpty() && !initial)
                break;
        }
        const QString name = trimName(words.join(u' '));
        if (!name.isEmpty())
            return name;
    }
    // Introductions need capitals: "sono in 4" is no name.
    static const char* const kSelf = R"((?i:\b(?:mi chiamo|sono|my name is|i am|i'm|this is)\s+)(\p{Lu}[\p{Ll}'\-]+(?: \p{Lu}[\p{Ll}'\-]+){0,3}))";
    if (const auto m = RX(kSelf).match(original.toString()); m.hasMatch()) {
        const QString first = folded(m.captured(1).section(u' ', 0, 0));
        if (!weekdayOf(first) && !monthOf(first) && !stopWord(first))
            return m.captured(1);
    }
    return std::nullopt;
}

// The last line, when it is a name ("Mario Rossi", "Grazie, Luca", "Saluti\nAnna De Luca").
std::optional<QString> signature(QStringView original, const QString& s) {
    const QStringList lines = s.split(u'\n');
    qsizetype offset = s.size();
    int nonEmpty = 0;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            ++nonEmpty;
    if (nonEmpty < 2)
        return std::nullopt;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        offset -= lines[i].size() + (i == lines.size() - 1 ? 0 : 1);
        const QString line = lines[i];
        if (std::none_of(line.begin(), line.end(), [](QChar c) { return c.isLetter(); }))
            continue;
        if (RX(R"(^\s*(inviato da|sent from|get outlook|scarica|--\s*$))").match(line).hasMatch())
            continue;
        // The line in its own letters, with what was read out of it (a telephone, an address) left out.
        QString own = original.mid(offset, line.size()).toString();
        for (qsizetype k = 0; k < line.size(); ++k)
            if (line[k] == QChar(kBlank))
                own[k] = u' ';
        static const char* const kClosing =
            R"(^\s*(?i:(?:grazie mille|grazie ancora|grazie|mille grazie|cordiali saluti|distinti saluti|saluti|un saluto|a presto|buona serata|buona giornata|ciao|thanks|thank you|many thanks|best regards|kind regards|regards|best|cheers)\b[\s,.!]*))";
        own.remove(RX(kClosing));
        own = trimName(own);
        static const char* const kName =
            R"(^\p{Lu}[\p{Ll}'\-]+(?: (?:(?:de|di|da|del|della|dei|van|von|la|lo|d')\s?)?\p{Lu}[\p{L}'\-]*){0,3}$)";
        if (own.isEmpty() || !RX(kName).match(own).hasMatch())
            return std::nullopt;
        const QString first = folded(own.section(u' ', 0, 0));
        static const char* const kNotNames[] = {"ok", "okay", "perfetto", "buonasera", "buongiorno", "salve", "hello",
                                                "hi", "grazie", "tavolo", "prenotazione", "richiesta", "note", "yes",
                                                "si", "no", "confermo", "allergie", "table", "booking"};
        for (const char* w : kNotNames)
            if (first == QLatin1String(w))
                return std::nullopt;
        if (weekdayOf(first) || monthOf(first))
            return std::nullopt;
        return own;
    }
    return std::nullopt;
}

// --- notes ---------------------------------------------------------------------------------------

// Each sentence that speaks of allergies, diets, a high chair, a wheelchair, a celebration or a table
// outside, from the clause that does so to the sentence's end, in the text's own words.
std::optional<QString> readNotes(QStringView original, const QString& s) {
    static const char* const kNote =
        R"(\b(allergi\w*|allergic\w*|intolleran\w*|celiac\w*|glutine|gluten\w*|lattosio|lactose|vegan\w*|vegetarian\w*|seggiolon\w*|high ?chairs?|passeggin\w*|carrozzin\w*|sedia a rotelle|wheelchair|compleanno|birthday|anniversari\w*|anniversary|torta|cake|festeggi\w*|celebrat\w*|all'aperto|fuori|esterno|dehors|terrazz\w*|giardino|outside|outdoors?|terrace|patio|cane|dog|noci|nuts|arachidi|peanuts|crostacei|shellfish)\b)";
    QStringList notes;
    qsizetype from = 0;
    while (from < s.size()) {
        // A sentence ends at a line's end or at ". ! ? ;" that is not inside a number ("20.30").
        qsizetype end = from;
        while (end < s.size()) {
            const QChar c = s[end];
            if (c == u'\n' || c == u'!' || c == u'?' || c == u';')
                break;
            if (c == u'.' && !(end + 1 < s.size() && s[end + 1].isLetterOrNumber()))
                break;
            ++end;
        }
        const QString sentence = s.mid(from, end - from);
        if (const auto m = RX(kNote).match(sentence); m.hasMatch()) {
            const qsizetype clause = sentence.lastIndexOf(u',', m.capturedStart(0)) + 1;
            QString note = original.mid(from + clause, end - from - clause).toString();
            note = note.simplified();
            if (!note.isEmpty() && !notes.contains(note))
                notes << note;
        }
        from = end + 1;
    }
    if (notes.isEmpty())
        return std::nullopt;
    return notes.join(QStringLiteral("; "));
}

// --- the website form ----------------------------------------------------------------------------

// The form's lines, one field a line at the line's start: "Data: 14/03/2026" (or 2026-03-14, as a date
// field sends it), "Ora: 20:30", "Persone: 4", "Nome: Mario Rossi", "Telefono: +39 333 1234567",
// "Email: mario.rossi@example.com", "Note: …" (the rest of its line and the lines after it up to the
// next field or a blank line). The names are written exactly so, capital and colon (or "=", as a browser
// writes the form Mensoria makes for the site into its mail: "Data=2026-03-14"). A value in the
// form's format is taken as it is; any other value stays in the text and is read as the free text is,
// with a warning when that finds nothing either. docs/richieste-modulo.md says the same for whoever
// builds a site's form.
struct FormLine {
    Field field;
    QString value;
    qsizetype start, end; // the whole line (lines) in the text
};

// The field a line starts with, and where its value starts.
std::optional<std::pair<Field, qsizetype>> formField(QStringView line) {
    static const std::pair<const char*, Field> kFields[] = {
        {"Data", Field::Day},       {"Ora", Field::Time},       {"Persone", Field::Persons},
        {"Nome", Field::Name},      {"Telefono", Field::Telephone}, {"Email", Field::Email},
        {"Note", Field::Notes}};
    for (const auto& [label, field] : kFields) {
        const QLatin1String name(label);
        if (line.size() > name.size() && line.startsWith(name) &&
            (line[name.size()] == u':' || line[name.size()] == u'='))
            return std::pair{field, name.size() + 1};
    }
    return std::nullopt;
}

std::vector<FormLine> formLines(QStringView text) {
    std::vector<FormLine> out;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const QStringView line = text.mid(start, end - start);
        if (const auto labelled = formField(line)) {
            const auto [field, valueStart] = *labelled;
            FormLine f{field, line.mid(valueStart).toString(), start, end};
            if (field == Field::Notes) {
                // Continues over the following lines up to a blank line or the next field.
                qsizetype next = end;
                while (next < text.size()) {
                    const qsizetype nextEnd = text.indexOf(u'\n', next + 1) < 0 ? text.size()
                                                                                : text.indexOf(u'\n', next + 1);
                    const QStringView more = text.mid(next + 1, nextEnd - next - 1);
                    if (more.trimmed().isEmpty() || formField(more))
                        break;
                    f.value += u'\n' + more.toString();
                    next = nextEnd;
                    f.end = nextEnd;
                }
                end = f.end;
            }
            f.value = f.value.trimmed();
            out.push_back(f);
        }
        start = end + 1;
    }
    return out;
}

QString fieldLabel(Field field) {
    switch (field) {
    case Field::Day: return QStringLiteral("Data");
    case Field::Time: return QStringLiteral("Ora");
    case Field::Persons: return QStringLiteral("Persone");
    case Field::Name: return QStringLiteral("Nome");
    case Field::Telephone: return QStringLiteral("Telefono");
    case Field::Email: return QStringLiteral("Email");
    case Field::Notes: return QStringLiteral("Note");
    }
    return {};
}

// Takes the value into the request when it is in the form's format.
bool takeFormValue(Request& r, const FormLine& f) {
    const QString& v = f.value;
    switch (f.field) {
    case Field::Day: {
        QDate d = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return false;
        r.day = d;
        break;
    }
    case Field::Time: {
        const QTime t = QTime::fromString(v, QStringLiteral("HH:mm"));
        if (!t.isValid())
            return false;
        r.time = t;
        break;
    }
    case Field::Persons: {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok || n < 1 || n > 999 || v.startsWith(u'+'))
            return false;
        r.persons = n;
        break;
    }
    case Field::Name:
        if (v.isEmpty())
            return false;
        r.name = v.simplified();
        break;
    case Field::Telephone:
        if (digitCount(v) < 6 || RX(R"([^\d +\-./()])").match(v).hasMatch())
            return false;
        r.telephone = v.simplified();
        break;
    case Field::Email:
        if (!RX(R"(^[^\s@]+@[^\s@]+\.[^\s@]{2,}$)").match(v).hasMatch())
            return false;
        r.email = v;
        break;
    case Field::Notes:
        if (v.isEmpty())
            return false;
        r.notes = v;
        break;
    }
    r.sources[size_t(f.field)] = Source::Form;
    return true;
}

} // namespace

QList<Field> Request::missing() const {
    QList<Field> out;
    for (int i = 0; i < FieldCount; ++i)
        if (sources[size_t(i)] == Source::NotFound)
            out << Field(i);
    return out;
}

QString fieldName(Field field) {
    switch (field) {
    case Field::Day: return QStringLiteral("Giorno");
    case Field::Time: return QStringLiteral("Ora");
    case Field::Persons: return QStringLiteral("Persone");
    case Field::Name: return QStringLiteral("Nome");
    case Field::Telephone: return QStringLiteral("Telefono");
    case Field::Email: return QStringLiteral("E-mail");
    case Field::Notes: return QStringLiteral("Note");
    }
    return {};
}

Request read(QStringView input, const Context& context) {
    Request r;
    const QDate arrived = context.arrived.isValid() ? context.arrived : context.today;
    const QDate today = context.today.isValid() ? context.today : arrived;
    const Settings::All* settings = context.settings;

    // Form lines first: what they hold exactly is taken, and their lines leave the free text.
    std::vector<FormLine> unreadForm; // in no form the free reading finds either: said in a warning
    QString text = input.toString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const FormLine& f : formLines(text)) {
        if (r.found(f.field))
            continue;
        if (takeFormValue(r, f)) {
            for (qsizetype i = f.start; i < f.end; ++i)
                if (text[i] != u'\n')
                    text[i] = u' ';
        } else if (!f.value.isEmpty()) {
            unreadForm.push_back(f);
        }
    }

    QString s = folded(text);
    const QString plain = s;
    const QString ownTelephone = settings ? digitsOf(settings->restaurant.telephone) : QString();
    const QString ownEmail = settings ? settings->restaurant.email.trimmed() : QString();
    auto set = [&](Field field, auto& slot, auto value) {
        if (r.found(field) || !value)
            return;
        slot = *value;
        r.sources[size_t(field)] = Source::Text;
    };
    const std::optional<QString> email = takeEmail(text, s, ownEmail);
    set(Field::Email, r.email, email);
    const std::optional<QString> telephone = takeTelephone(text, s, ownTelephone);
    set(Field::Telephone, r.telephone, telephone);

    if (!r.found(Field::Day) && arrived.isValid()) {
        if (const auto day = readDay(s, arrived)) {
            r.day = day->date;
            r.sources[size_t(Field::Day)] = Source::Text;
            if (!day->warning.isEmpty())
                r.warnings << Warning{WarningKind::WeekdayMismatch, day->warning};
        }
    }
    if (!r.found(Field::Time)) {
        if (const auto t = readTime(s)) {
            QString warning;
            r.time = decideHour(*t, plain, settings, warning);
            r.sources[size_t(Field::Time)] = Source::Text;
            if (!warning.isEmpty())
                r.warnings << Warning{WarningKind::HourRead, warning};
        }
    }
    if (!r.found(Field::Persons)) {
        if (const auto p = readPersons(s)) {
            r.persons = p->persons;
            r.children = p->children;
            r.sources[size_t(Field::Persons)] = Source::Text;
        }
    }
    set(Field::Name, r.name, nameSaid(text, s));
    set(Field::Name, r.name, signature(text, s));
    set(Field::Notes, r.notes, readNotes(text, s));

    if (!r.found(Field::Name) && !context.senderName.trimmed().isEmpty()) {
        r.name = context.senderName.simplified();
        r.sources[size_t(Field::Name)] = Source::Sender;
    }
    // A platform's or a mailer's own address is not the customer's.
    if (!r.found(Field::Email) && !context.senderAddress.trimmed().isEmpty() && !noReply(context.senderAddress) &&
        context.senderAddress.trimmed().compare(ownEmail, Qt::CaseInsensitive) != 0) {
        r.email = context.senderAddress.trimmed();
        r.sources[size_t(Field::Email)] = Source::Sender;
    }

    for (const FormLine& f : unreadForm)
        if (!r.found(f.field))
            r.warnings << Warning{WarningKind::FormValue,
                                  QString::fromUtf8("Il campo «%1» del modulo non è nella forma attesa: «%2».")
                                      .arg(fieldLabel(f.field), f.value.left(60))};
    if (r.day && today.isValid() && *r.day < today)
        r.warnings << Warning{WarningKind::PastDay,
                              QString::fromUtf8("Il giorno richiesto, %1, è già passato.").arg(dateText(*r.day))};
    if (r.day && settings) {
        const int minutes = r.time ? r.time->hour() * 60 + r.time->minute() : -1;
        QString closed = Availability::closedLine(*settings, *r.day, minutes, Availability::mealAt(*settings, minutes));
        if (closed.isEmpty() && minutes < 0 && !settings->meals.empty() &&
            std::none_of(settings->meals.begin(), settings->meals.end(),
                         [&](const Settings::Meal& m) { return m.days[size_t(r.day->dayOfWeek() - 1)].open; }))
            closed = QString::fromUtf8("%1 %2 il ristorante è chiuso.")
                         .arg(r.day->dayOfWeek() == 7 ? QStringLiteral("La") : QStringLiteral("Il"),
                              weekdayName(r.day->dayOfWeek()));
        if (!closed.isEmpty())
            r.warnings << Warning{WarningKind::ClosedDay, closed};
    }
    return r;
}

} // namespace RequestText
