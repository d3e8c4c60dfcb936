/*
 * Decides whether a booking calls for a deposit, how much and by when, and moves a deposit from
 * one state to the next. dueFor() matches a card against the rules' cases; apply() changes a state
 * only if the table behind allowed() permits it; proposalAfter() and overdue() take a deposit as
 * it stands to suggest a next step or flag a late payment. The rest checks and formats IBANs and
 * payment links, spots card data in free text and words the states in Italian. Results come back
 * as new values, and the arguments are left as they were, save for the text of a refusal.
 */
#include "service/Deposits.h"

#include "archive/CardReading.h"
#include "service/Availability.h"
#include "service/DayFigures.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace Deposits {

namespace {
QString folded(const QString& name) {
    return name.simplified().toCaseFolded();
}

QString dayText(const QDateTime& when) {
    return when.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The lengths of the IBANs of the countries a restaurant's customers bank in most; another country's
// is taken at any length IBANs have (15 to 34), its check digits still checked.
int ibanLength(QStringView country) {
    // All of these lie within 15 to 34; a country not listed gives 0, which ibanProblem() reads as
    // no fixed length.
    static const QHash<QString, int> lengths = {
        {"AD", 24}, {"AT", 20}, {"BE", 16}, {"BG", 22}, {"CH", 21}, {"CY", 28}, {"CZ", 24}, {"DE", 22}, {"DK", 18},
        {"EE", 20}, {"ES", 24}, {"FI", 18}, {"FR", 27}, {"GB", 22}, {"GR", 27}, {"HR", 21}, {"HU", 28}, {"IE", 22},
        {"IS", 26}, {"IT", 27}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21}, {"MC", 27}, {"MT", 31}, {"NL", 18},
        {"NO", 15}, {"PL", 28}, {"PT", 25}, {"RO", 24}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"VA", 22}};
    return lengths.value(country.toString(), 0);
}

QString compact(QStringView text) {
    QString out;
    for (QChar c : text)
        if (!c.isSpace() && c != QLatin1Char('-'))
            out += c.toUpper();
    return out;
}

// The check digits are right when the IBAN, with its first four characters moved to the end and
// its letters read as 10 (A) to 35 (Z), leaves 1 when divided by 97. Expects only digits and A to
// Z, which ibanProblem() makes sure of first.
bool ibanChecks(const QString& iban) {
    const QString moved = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (QChar c : moved) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        // The whole number is far too long for an int, so only the remainder is carried: a letter
        // adds two digits, a digit one. After A (10), B gives 10 * 100 + 11 = 1011, which leaves
        // 41.
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder == 1;
}

// Luhn's checksum: from the right, every second digit is doubled, less 9 when that passes 9 (7
// gives 14, then 5), and the sum must end in 0. No digits at all would pass, so the caller tests
// the length first.
bool luhn(const QString& digits) {
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        int d = digits[digits.size() - 1 - i].digitValue();
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

const QRegularExpression& placeholder() {
    static const QRegularExpression re(QStringLiteral("\\{importo\\}"), QRegularExpression::CaseInsensitiveOption);
    return re;
}
} // namespace

std::optional<QString> ibanOf(QStringView text) {
    if (!ibanProblem(text).isEmpty())
        return std::nullopt;
    return compact(text);
}

QString ibanProblem(QStringView text) {
    const QString iban = compact(text);
    const QString shown = text.trimmed().toString();
    if (iban.isEmpty())
        return QStringLiteral("Indicate l'IBAN del conto su cui fare il bonifico.");
    // isDigit() also takes the digits of other scripts, hence the limit to ASCII; ibanChecks()
    // counts letters from 'A' and would get a wrong value from anything else.
    for (QChar c : iban)
        if (!(c.isDigit() && c.unicode() < 128) && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return QStringLiteral("L'IBAN %1 contiene caratteri che un IBAN non ha: solo lettere e cifre.").arg(shown);
    if (iban.size() < 4 || !iban[0].isLetter() || !iban[1].isLetter() || !iban[2].isDigit() || !iban[3].isDigit())
        return QStringLiteral("L'IBAN %1 non comincia come un IBAN: due lettere del paese (IT per l'Italia) e due "
                              "cifre di controllo.")
            .arg(shown);
    const int length = ibanLength(QStringView(iban).left(2));
    if ((length && iban.size() != length) || iban.size() < 15 || iban.size() > 34)
        return QStringLiteral("L'IBAN %1 ha %2 caratteri, un IBAN %3 ne ha %4: controllate di averlo copiato intero.")
            .arg(shown)
            .arg(iban.size())
            .arg(iban.left(2))
            .arg(length ? QString::number(length) : QStringLiteral("da 15 a 34"));
    if (!ibanChecks(iban))
        return QStringLiteral("L'IBAN %1 non è corretto (le cifre di controllo non tornano): controllate di averlo "
                              "copiato senza errori.")
            .arg(shown);
    return {};
}

// The last group may be shorter: 27 characters give six groups of four and one of three.
QString ibanGrouped(const QString& iban) {
    QString out;
    for (qsizetype i = 0; i < iban.size(); i += 4) {
        if (i > 0)
            out += QLatin1Char(' ');
        out += iban.mid(i, 4);
    }
    return out;
}

QString paymentLinkProblem(QStringView link) {
    const QString text = link.trimmed().toString();
    if (text.isEmpty())
        return {};
    if (text.size() > 2000)
        return QStringLiteral("L'indirizzo di pagamento è troppo lungo: indicate l'indirizzo che vi ha dato la banca "
                              "o il servizio di pagamento.");
    if (!text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QStringLiteral("L'indirizzo di pagamento deve cominciare con https://: solo un indirizzo sicuro della "
                              "vostra banca o del vostro servizio di pagamento.");
    for (QChar c : text)
        if (c.isSpace())
            return QStringLiteral("L'indirizzo di pagamento contiene spazi: copiatelo intero, senza spazi.");
    QString filled = text;
    // A sample sum stands in for each placeholder, so a brace still left belongs to something
    // else, and the address is parsed as it will look when filled.
    filled.replace(placeholder(), QStringLiteral("1.00"));
    if (filled.contains(QLatin1Char('{')) || filled.contains(QLatin1Char('}')))
        return QStringLiteral(
            "Nell'indirizzo di pagamento l'unico segnaposto ammesso è {importo}, che diventa la somma "
            "della caparra.");
    const QUrl url(filled, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.host().contains(QLatin1Char('.')))
        return QStringLiteral("%1 non è un indirizzo valido: copiate l'indirizzo di pagamento intero, come lo dà la "
                              "banca o il servizio di pagamento.")
            .arg(text);
    if (!url.userInfo().isEmpty())
        return QStringLiteral("L'indirizzo di pagamento contiene un nome utente o una password: indicate solo "
                              "l'indirizzo che il cliente apre per pagare.");
    return {};
}

// Fills each {importo}, in any letter case; a link without one comes back only trimmed. The sum is
// percent-encoded to fit inside an address.
QString paymentLinkFor(const QString& link, Amount amount) {
    QString out = link.trimmed();
    out.replace(placeholder(), QString::fromLatin1(QUrl::toPercentEncoding(amount.plain())));
    return out;
}

// True for a telling whole word, such as cvv or password, or for a run of 13 to 19 digits that
// passes luhn(). Shorter and longer runs are let through.
bool looksLikeCardData(QStringView text) {
    static const QRegularExpression words(QStringLiteral("\\b(cvv2?|cvc2?|password|codice di sicurezza)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (words.match(text).hasMatch())
        return true;
    // Runs of digits with single blanks or dashes between them, as a card's number is written.
    QString digits;
    const auto ends = [&] {
        const bool card = digits.size() >= 13 && digits.size() <= 19 && luhn(digits);
        digits.clear();
        return card;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
        } else if ((c == QLatin1Char(' ') || c == QLatin1Char('-')) && !digits.isEmpty() && i + 1 < text.size() &&
                   text[i + 1].isDigit()) {
            // The separator is skipped and the run goes on; two in a row end it, as the first has
            // no digit after it.
            continue;
        } else if (ends()) {
            return true;
        }
    }
    // A run that reaches the end of the text has had no other character to close it.
    return ends();
}

// Without cases or a readable date the result is as Due starts. Otherwise the arrival is filled in
// even when no case matches; the first case whose conditions all hold is recorded, and the sum and
// deadline come from the rules common to all cases.
Due dueFor(const TScheda& card, const QDateTime& created, const Settings::All& settings, const Context& context) {
    Due due;
    const Rules& rules = settings.deposits;
    if (!rules.asksAny())
        return due;
    const auto date = DayOfCard(card);
    if (!date)
        return due;
    const int minutes = ArrivalOf(card);
    // Minutes from midnight: 1230 is 20:30. A card without a time (below 0) arrives at the start
    // of its day, so its deadline can be no later than that midnight.
    due.arrival = QDateTime(*date, minutes >= 0 ? QTime(minutes / 60, minutes % 60) : QTime(0, 0));
    const auto persons = PersonsOf(card);
    const int meal = Availability::mealOf(settings, card.raw(Campo::Tipologia), minutes);
    const QString mealName = folded(meal >= 0 ? settings.meals[size_t(meal)].name : card.get(Campo::Tipologia));
    QSet<QString> events;
    for (const QString& e : context.events)
        events.insert(folded(e));

    for (int i = 0; i < int(rules.cases.size()) && due.byCase < 0; ++i) {
        const Case& c = rules.cases[size_t(i)];
        // A case from 1 person also takes a card whose number of persons is unknown; a higher one
        // needs the number.
        if (c.fromPersons > 1 && (!persons || *persons < c.fromPersons))
            continue;
        // dayOfWeek() runs from 1 for Monday, the array from 0.
        if (!c.weekdays[size_t(date->dayOfWeek() - 1)])
            continue;
        if (!c.meals.isEmpty()) {
            bool named = false;
            for (const QString& m : c.meals)
                named = named || (!mealName.isEmpty() && folded(m) == mealName);
            if (!named)
                continue;
        }
        if (!c.periods.empty()) {
            bool within = false;
            for (const Period& p : c.periods)
                within = within || (p.first <= *date && *date <= p.last);
            if (!within)
                continue;
        }
        if (!c.events.isEmpty()) {
            bool of = false;
            for (const QString& e : c.events)
                of = of || events.contains(folded(e));
            if (!of)
                continue;
        }
        due.byCase = i;
    }
    if (due.byCase < 0)
        return due;
    due.due = true;
    // 20 € per person for 4 persons is 80 €. When the persons are unknown a deposit is still due,
    // but its amount stays as Due starts it.
    if (rules.per == Per::Booking)
        due.amount = rules.amount;
    else if (persons && *persons >= 1)
        due.amount = rules.amount.times(*persons);

    const qint64 span = qint64(rules.deadlineHours) * 3600;
    if (rules.deadlineFrom == DeadlineFrom::BeforeArrival)
        due.deadline = due.arrival.addSecs(-span);
    else if (created.isValid())
        due.deadline = created.addSecs(span);
    // The order matters: the deadline is first raised to the booking's own moment, then lowered to
    // the arrival, which wins. For a booking written 6 hours ahead, 24 hours before arrival
    // becomes the moment of writing, and 24 hours after booking becomes the arrival.
    if (due.deadline.isValid()) {
        if (created.isValid() && due.deadline < created)
            due.deadline = created;
        if (due.deadline > due.arrival)
            due.deadline = due.arrival;
    }
    return due;
}

// time is not compared: the same state, sum, days and reason set at another moment are one choice.
bool sameChoice(const CardDeposit& a, const CardDeposit& b) {
    return a.state == b.state && a.amount == b.amount && a.asked == b.asked && a.paid == b.paid && a.reason == b.reason;
}

QString stateLabel(State state) {
    switch (state) {
    case State::DaRichiedere:
        return QStringLiteral("Da richiedere");
    case State::Richiesta:
        return QStringLiteral("Richiesta");
    case State::Pagata:
        return QStringLiteral("Pagata");
    case State::Trattenuta:
        return QStringLiteral("Trattenuta");
    case State::Restituita:
        return QStringLiteral("Restituita");
    case State::NonRichiesta:
        return QStringLiteral("Non richiesta");
    }
    return {};
}

QString stateText(const CardDeposit& d) {
    switch (d.state) {
    case State::Richiesta:
        if (d.asked.isValid())
            return QStringLiteral("Richiesta il %1").arg(dayText(d.asked));
        break;
    case State::Pagata:
        if (d.paid.isValid())
            return QStringLiteral("Pagata il %1 (%2)").arg(dayText(d.paid), d.amount.text());
        break;
    case State::NonRichiesta:
        if (!d.reason.trimmed().isEmpty())
            return QStringLiteral("Non richiesta: %1").arg(d.reason.simplified());
        break;
    default:
        break;
    }
    return stateLabel(d.state);
}

QString sheetText(const CardDeposit& d) {
    switch (d.state) {
    case State::DaRichiedere:
        return QStringLiteral("Caparra da richiedere");
    case State::Richiesta:
        return QStringLiteral("Caparra %1 richiesta").arg(d.amount.text());
    case State::Pagata:
        return QStringLiteral("Caparra %1 pagata").arg(d.amount.text());
    case State::Trattenuta:
        return QStringLiteral("Caparra %1 trattenuta").arg(d.amount.text());
    case State::Restituita:
        return QStringLiteral("Caparra %1 restituita").arg(d.amount.text());
    case State::NonRichiesta:
        break;
    }
    return {};
}

namespace {
// The table above, row by row in the order of State.
constexpr bool kAllowed[StateCount][StateCount] = {
    // DaRich Rich   Pagata Tratt  Rest   NonRich
    {false, true, true, false, false, true},   // Da richiedere
    {true, true, true, false, false, true},    // Richiesta
    {false, true, true, true, true, false},    // Pagata
    {false, false, true, false, true, false},  // Trattenuta
    {false, false, true, false, false, false}, // Restituita
    {true, true, true, false, false, true},    // Non richiesta
};
// States count from 1 and the table from 0, so this must hold before the table is read; a new
// state needs StateCount, a row and a column.
bool valid(State s) {
    return int(s) >= 1 && int(s) <= StateCount;
}
} // namespace

// Staying in the same state is allowed for Richiesta and NonRichiesta alone, so that apply() can
// replace the sum asked or the reason.
bool allowed(State from, State to) {
    return valid(from) && valid(to) && kAllowed[int(from) - 1][int(to) - 1];
}

std::vector<State> allowedFrom(State from) {
    std::vector<State> out;
    for (int to = 1; to <= StateCount; ++to)
        if (allowed(from, State(to)))
            out.push_back(State(to));
    return out;
}

// Works on a copy, so a refusal leaves the deposit as it was; problem may be null and is written
// only on refusal, not cleared on success.
std::optional<CardDeposit> apply(const CardDeposit& now, const Change& change, QString* problem) {
    const auto refuse = [&](const QString& why) -> std::optional<CardDeposit> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (!allowed(now.state, change.to))
        return refuse(QStringLiteral("La caparra è «%1»: non può diventare «%2».")
                          .arg(stateLabel(now.state), stateLabel(change.to)));
    if (!change.when.isValid())
        return refuse(
            QStringLiteral("Indicate il giorno in cui la caparra è diventata «%1».").arg(stateLabel(change.to)));
    CardDeposit next = now;
    next.state = change.to;
    next.time = change.when;
    switch (change.to) {
    case State::DaRichiedere:
        // Starts afresh, which also drops the time set above, so it is set again.
        next = CardDeposit{};
        next.time = change.when;
        break;
    case State::Richiesta:
        if (change.amount.isZero())
            return refuse(QStringLiteral("Indicate la somma della caparra da richiedere."));
        next.amount = change.amount;
        next.asked = change.when;
        // Asking anew drops an earlier payment day and the reason for not asking.
        next.paid = {};
        next.reason.clear();
        break;
    case State::Pagata:
        if (change.amount.isZero())
            return refuse(QStringLiteral("Indicate la somma pagata dal cliente."));
        next.amount = change.amount;
        // Back from kept or refunded: the payment as it was, unless a new day is told.
        if ((now.state != State::Trattenuta && now.state != State::Restituita) || !now.paid.isValid())
            next.paid = change.when;
        next.reason.clear();
        break;
    case State::Trattenuta:
    case State::Restituita:
        break; // the payment stays as it was
    case State::NonRichiesta:
        next.amount = {};
        next.asked = {};
        next.paid = {};
        next.reason = change.reason.trimmed();
        break;
    }
    return next;
}

// Only a paid deposit gets a proposal, and nothing is changed here. A no-show proposes keeping it;
// a cancellation proposes giving it back if made in time: with 48 hours and an arrival on Saturday
// at 20:00, up to and including Thursday at 20:00. A later one, or one without a valid time,
// proposes nothing.
std::optional<State> proposalAfter(Outcome outcome, const CardDeposit& deposit, const QDateTime& arrival,
                                   const QDateTime& when, const Rules& rules) {
    if (deposit.state != State::Pagata)
        return std::nullopt;
    if (outcome == Outcome::NonPresentata)
        return State::Trattenuta;
    if (outcome == Outcome::Annullata && arrival.isValid() && when.isValid() &&
        when <= arrival.addSecs(-qint64(rules.refundHours) * 3600))
        return State::Restituita;
    return std::nullopt;
}

// The deadline's own instant is still in time, and a deposit without a valid deadline is never
// late.
bool overdue(const CardDeposit& deposit, const Due& due, const QDateTime& now) {
    return due.due && (deposit.state == State::DaRichiedere || deposit.state == State::Richiesta) &&
           due.deadline.isValid() && now > due.deadline;
}

} // namespace Deposits
