// The booking form for the restaurant's own website.
#include "inbox/BookingForm.h"

#include "service/Availability.h"

#include <QRegularExpression>
#include <QUrl>

namespace BookingForm {

namespace {

// Hours are handled as minutes from midnight, so a day is 1440 of them and a time after midnight
// can be written as a larger number.
constexpr int kDay = 24 * 60;
constexpr int kStep = 15; // the hours offered: every quarter of an hour of a meal
constexpr int kMostPersons = 999; // the most the reader takes from the form's line

QString dateText(QDate date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Accepts times past the end of the day: 1470 wraps to 30 and is written "00:30". The value must
// not be negative, since the remainder would be negative too.
QString hourText(int minutes) {
    minutes %= kDay;
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString weekday(int index) { // Monday first
    return Availability::weekdayName(QDate(2024, 1, 1).addDays(index)); // 1/1/2024 was a Monday
}

// "lunedì", "lunedì e martedì", "lunedì, martedì e mercoledì"
QString inWords(const QStringList& items) {
    // An empty list gives an empty text, because value returns a default when the index is out of
    // range.
    if (items.size() <= 1)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
           items.last();
}

bool isAddress(const QString& email) {
    static const QRegularExpression address(QStringLiteral(R"(^[^\s@<>"]+@[^\s@<>"]+\.[^\s@<>"]{2,}$)"));
    return address.match(email).hasMatch();
}

// What the customer should know before asking: the weekdays the restaurant or a meal is closed, and
// the closures still to come.
QStringList closedLines(const Settings::All& s, QDate today) {
    QStringList lines;
    // Without this test an empty list of meals would make none_of true for all seven days, and the
    // page would declare the restaurant closed all week.
    if (!s.meals.empty()) {
        QStringList allClosed;
        for (int d = 0; d < 7; ++d)
            if (std::none_of(s.meals.begin(), s.meals.end(), [d](const Settings::Meal& m) { return m.days[size_t(d)].open; }))
                allClosed << weekday(d);
        if (!allClosed.isEmpty())
            lines << (allClosed.size() == 1 ? QStringLiteral("Giorno di chiusura: %1.")
                                            : QStringLiteral("Giorni di chiusura: %1."))
                         .arg(inWords(allClosed));
        // Lists only the days not already given for the whole restaurant. If all meals are closed
        // on Monday and lunch on Sunday too, Monday appears once in the general line and lunch
        // gets "chiuso la domenica". Sunday is the only weekday with a feminine article.
        for (const Settings::Meal& m : s.meals) {
            QStringList closed;
            for (int d = 0; d < 7; ++d)
                if (!m.days[size_t(d)].open && !allClosed.contains(weekday(d)))
                    closed << (d == 6 ? QStringLiteral("la ") : QStringLiteral("il ")) + weekday(d);
            if (!closed.isEmpty())
                lines << QStringLiteral("%1: chiuso %2.").arg(m.name.trimmed(), inWords(closed));
        }
    }
    for (const Settings::Closure& c : s.closures) {
        // A closure ending today is still listed, since only those with a last day before today
        // are dropped. One with a missing date is skipped, as it could not be written.
        if (!c.first.isValid() || !c.last.isValid() || c.last < today)
            continue;
        // The note brings its own leading blank and brackets, so an empty one leaves no gap before
        // the full stop.
        const QString note = c.note.trimmed().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(c.note.trimmed());
        lines << (c.first == c.last ? QStringLiteral("Chiuso il %1%2.").arg(dateText(c.first), note)
                                    : QStringLiteral("Chiuso dal %1 al %2%3.").arg(dateText(c.first), dateText(c.last), note));
    }
    // The lines are plain text with the user's own words in them; page escapes each one as it
    // writes it.
    return lines;
}

// The hour's field: the meals' quarters of an hour, a group for each meal; a free hour without meals.
QString hourField(const Settings::All& s) {
    // The step is in seconds: 900 is the same quarter of an hour as kStep.
    if (s.meals.empty())
        return QStringLiteral("<input id=\"ora\" name=\"Ora\" type=\"time\" step=\"900\" required=\"required\" "
                              "placeholder=\"hh:mm\"/>\n");
    // The first choice has an empty value, so with the field required the browser does not send
    // the form until an hour is picked.
    QString out = QStringLiteral("<select id=\"ora\" name=\"Ora\" required=\"required\">\n"
                                 "<option value=\"\">Scegliete l&#39;ora</option>\n");
    for (const Settings::Meal& m : s.meals) {
        const int starts = m.starts;
        // A meal from 19:00 to 00:30 has 1140 and 30, so its end becomes 1470 and the loop goes on
        // past midnight. Equal times count as a full day.
        const int ends = m.ends > m.starts ? m.ends : m.ends + kDay; // past midnight
        out += QStringLiteral("<optgroup label=\"%1\">\n").arg(escaped(m.name.trimmed()));
        // The start is rounded up to a quarter: 19:07 is 1147 and gives 1155, or 19:15. The end
        // itself is not offered, so a meal ending at 1470 has 00:15 as its last choice.
        for (int t = (starts + kStep - 1) / kStep * kStep; t < ends; t += kStep)
            out += QStringLiteral("<option value=\"%1\">%1</option>\n").arg(hourText(t));
        out += QStringLiteral("</optgroup>\n");
    }
    return out + QStringLiteral("</select>\n");
}

// As many as the tables in use seat together; with no tables saved, what the reader takes.
int mostPersons(const Settings::All& s) {
    int seats = 0;
    for (const Settings::Table& t : s.tables.tables)
        if (t.inUse)
            seats += std::max(0, t.seatsMax);
    // Zero seats, whether there are no tables or none in use, gives the general limit and not a
    // form that accepts nobody.
    return seats > 0 ? std::min(seats, kMostPersons) : kMostPersons;
}

// Read as Latin-1 and put into the page without escaping, so it should stay plain ASCII. The
// classes chiusure and nota are the ones page writes.
const char* const kStyle = R"css(body { font-family: Arial, Helvetica, sans-serif; background: #f4f4f0; color: #222222; margin: 0; padding: 1em; }
main { max-width: 34em; margin: 0 auto; background: #ffffff; border: 1px solid #c9c6c6; border-radius: 6px; padding: 1em 1.5em 1.5em; }
h1 { font-size: 1.5em; color: #1d4a70; margin: 0.3em 0; }
label { display: block; margin-top: 0.9em; font-weight: bold; }
input, select, textarea { display: block; width: 100%; box-sizing: border-box; font: inherit; padding: 0.45em; margin-top: 0.25em; border: 1px solid #7fa7cb; border-radius: 4px; }
button { margin-top: 1.3em; padding: 0.65em 1.4em; font: inherit; font-weight: bold; color: #ffffff; background: #23733a; border: 0; border-radius: 6px; cursor: pointer; }
.chiusure { color: #b00020; }
.nota { font-size: 0.9em; color: #555555; }
)css";

} // namespace

// Both kinds of quote are replaced, so the result can stand in the text and in attributes. The
// ampersand needs no separate first pass, because each character is read once and what is added is
// not read again.
QString escaped(QStringView text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\'': out += QLatin1String("&#39;"); break;
        default:
            // Control characters have no place in a page (a line break becomes a blank).
            if (c == u'\n' || c == u'\r' || c == u'\t')
                out += u' ';
            else if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                out += c;
        }
    }
    return out;
}

// No value means the page can be made. Callers should ask here first, since page uses the address
// without checking it.
std::optional<QString> problem(const Settings::All& s) {
    const QString email = s.restaurant.email.trimmed();
    if (email.isEmpty())
        return QStringLiteral("Il modulo manda le richieste all'indirizzo e-mail del ristorante: scrivetelo prima "
                              "nella sezione \"Il ristorante\" e salvate.");
    if (!isAddress(email))
        return QStringLiteral("L'indirizzo e-mail del ristorante \"%1\" non è un indirizzo valido: correggetelo nella "
                              "sezione \"Il ristorante\" e salvate.")
            .arg(email);
    return std::nullopt;
}

// Today's date decides which closures are still listed, and is written in the page's comment.
QByteArray page(const Settings::All& s, QDate today) {
    const QString name = s.restaurant.name.trimmed();
    // The address as a mailto: URL writes it: nothing in it can end the address or add to the mail.
    const QString to = QString::fromLatin1(QUrl::toPercentEncoding(s.restaurant.email.trimmed(), "@"));
    // Both values go in with one call to arg. In two calls, an encoded character such as %2B in
    // the address would be taken for the place marker %2.
    const QString action = QStringLiteral("mailto:%1?subject=%2")
                               .arg(to, QString::fromLatin1(QUrl::toPercentEncoding(Subject)));
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\"/>\n");
    h += QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n");
    h += QStringLiteral("<meta name=\"generator\" content=\"Mensoria\"/>\n");
    h += QStringLiteral("<title>%1</title>\n")
             .arg(name.isEmpty() ? QStringLiteral("Prenotazione") : QStringLiteral("Prenotazione – ") + escaped(name));
    h += QStringLiteral("<style>\n") + QString::fromLatin1(kStyle) + QStringLiteral("</style>\n</head>\n<body>\n<main>\n");
    // The lines the form sends, for whoever edits the page: docs/richieste-modulo.md has them all.
    h += QStringLiteral("<!-- Modulo scritto il %1. I nomi dei campi (Data, Ora, Persone, Nome, Telefono, Email, "
                        "Note) sono quelli che il programma legge: non cambiateli. -->\n")
             .arg(dateText(today));
    if (!name.isEmpty())
        h += QStringLiteral("<h1>%1</h1>\n").arg(escaped(name));
    h += QStringLiteral("<p>Richiesta di prenotazione di un tavolo.</p>\n");
    for (const QString& line : closedLines(s, today))
        h += QStringLiteral("<p class=\"chiusure\">%1</p>\n").arg(escaped(line));
    // With text/plain the browser writes each field as name=value on its own line, which makes the
    // mail readable both for people and for the program.
    h += QStringLiteral("<form action=\"%1\" method=\"post\" enctype=\"text/plain\" accept-charset=\"UTF-8\">\n")
             .arg(escaped(action));
    // A date field sends year, month and day as 2025-05-17 however it is displayed; the
    // placeholder is seen only where the browser treats it as plain text.
    h += QStringLiteral("<label for=\"data\">Giorno</label>\n"
                        "<input id=\"data\" name=\"Data\" type=\"date\" required=\"required\" "
                        "placeholder=\"gg/mm/aaaa\"/>\n");
    h += QStringLiteral("<label for=\"ora\">Ora</label>\n") + hourField(s);
    h += QStringLiteral("<label for=\"persone\">Persone (bambini compresi)</label>\n"
                        "<input id=\"persone\" name=\"Persone\" type=\"number\" min=\"1\" max=\"%1\" step=\"1\" "
                        "required=\"required\"/>\n")
             .arg(mostPersons(s));
    h += QStringLiteral("<label for=\"nome\">Nome e cognome</label>\n"
                        "<input id=\"nome\" name=\"Nome\" type=\"text\" maxlength=\"80\" autocomplete=\"name\" "
                        "required=\"required\"/>\n");
    // Telephone and e-mail are optional: the required fields are the day, the hour, the persons
    // and the name.
    h += QStringLiteral("<label for=\"telefono\">Telefono</label>\n"
                        "<input id=\"telefono\" name=\"Telefono\" type=\"tel\" maxlength=\"40\" autocomplete=\"tel\"/>\n");
    h += QStringLiteral("<label for=\"email\">E-mail</label>\n"
                        "<input id=\"email\" name=\"Email\" type=\"email\" maxlength=\"120\" autocomplete=\"email\"/>\n");
    // Last: the notes may take several lines.
    h += QStringLiteral("<label for=\"note\">Note (allergie, seggiolone, un&#39;occasione da festeggiare…)</label>\n"
                        "<textarea id=\"note\" name=\"Note\" rows=\"4\" maxlength=\"1000\"></textarea>\n");
    h += QStringLiteral("<button type=\"submit\">Invia la richiesta</button>\n</form>\n");
    h += QStringLiteral("<p class=\"nota\">Inviando la richiesta si apre il vostro programma di posta con la mail già "
                        "scritta: speditela da lì. Vi risponderemo per confermare il tavolo.</p>\n");
    // Parts left empty are not added, so no separator stands alone. The e-mail is added without a
    // test because problem already requires it.
    QStringList contacts;
    if (!s.restaurant.address.trimmed().isEmpty())
        contacts << escaped(s.restaurant.address.trimmed());
    if (!s.restaurant.telephone.trimmed().isEmpty())
        contacts << QStringLiteral("Tel. ") + escaped(s.restaurant.telephone.trimmed());
    contacts << escaped(s.restaurant.email.trimmed());
    h += QStringLiteral("<p class=\"nota\">%1</p>\n").arg(contacts.join(QStringLiteral(" · ")));
    h += QStringLiteral("</main>\n</body>\n</html>\n");
    // Must agree with the charset declared in the head, or accented letters would be shown
    // wrongly.
    return h.toUtf8();
}

} // namespace BookingForm
