// Booking requests as they arrive (WhatsApp and SMS messages, platforms' notifications, mails, the
// website form's lines), each with the fields it must give, written by hand; a field not in the text
// must come back missing, never filled in.
#include "inbox/RequestText.h"

#include <QTest>

#include <vector>

using namespace RequestText;

namespace {

// The rows fill this with designated initializers: the fields must be named in the order declared
// here, and those left out take the defaults below. Moving a field therefore breaks the rows that
// name it out of order.
struct Input {
    const char* text;
    // Relative days in the rows count from here: "domani" is Wednesday 11/03, "venerdì" is 13/03,
    // "sabato" 14/03 and "domenica" 15/03. Changing this default invalidates most expected days.
    const char* arrived = "10/03/2026"; // a Tuesday
    // Only the check for a day already past depends on it. In "mail read days later" the message
    // arrived on 10/03 and is read on 16/03: "domani" is still 11/03, now with the warning "past".
    const char* today = "";             // empty: the day it arrived
    // Used when the text gives no name. "wa nothing asked" has only this to go by and still gives
    // "Marco".
    const char* sender = "";
    // Serves as the customer's address when the text has none, unless nobody reads it: the row
    // with a noreply address expects no email.
    const char* senderAddress = "";
};
// "-": not found. warnings: the kinds, in order, as past, closed, hour, weekday, form.
struct Expect {
    // Written dd/MM/yyyy. A day without a month goes to the next month that has it: "il 31"
    // arriving on 10/04/2026 gives 31/05/2026, as April ends at 30. A day and month already gone
    // move to the next year, so 6/1 in December 2026 is 06/01/2027, but a year written out is kept
    // even if past. On a Saturday, "sabato" is the same day and "sabato prossimo" is seven days
    // later.
    const char* day = "-";
    // Written HH:mm. "Alle 8" becomes 20:00 when the text speaks of evening or dinner, and "alle
    // 1" becomes 13:00 with lunch. With no such hint 7 gives 19:00, 10 gives 22:00 and 11 stays
    // 11:00, each with the warning "hour". A leading zero, as in 08:30, means the morning and
    // needs no warning.
    const char* time = "-";
    // The total, children included: "2 adulti e 2 bambini" gives 4, and "2 adults and 1 child"
    // gives 3. Numbers in words count too, and must be told from the hour: "Saremo in otto,
    // venerdì verso le otto e mezza di sera" is 8 persons at 20:30.
    const char* persons = "-";
    // Comes from phrases such as "a nome di" or "sono", from a signature, or from the sender. A
    // signature "Laura" with the sender "Laura Bassi" gives the fuller name. Lines such as
    // "Grazie!" or "Inviato da iPhone" are no signature, and a surname on the same line as other
    // text, as in "Rossi 3471234567", is left missing rather than guessed.
    const char* name = "-";
    // Kept just as written, with its prefix, spaces, dots or brackets. A dotted date such as
    // 14.03.2026 must not be taken for a number.
    const char* telephone = "-";
    const char* email = "-";
    // The words of the customer, without the closing punctuation. In free text it is the sentence
    // or clause that holds the wish, so it may repeat the day and hour: "un tavolo per due
    // all'aperto domani alle 21". The form's "Note:" label is removed and its text may run over
    // several lines, while a platform's "Note del cliente:" stays in.
    const char* notes = "-";
    // Unlike the other fields it starts empty rather than as "-", because it is compared with a
    // joined list, and a list with no warnings joins to an empty string.
    const char* warnings = "";
    // Part of persons and not an addition to it. It stays "-" when the message only mentions a
    // child without counting, as with "We have a baby".
    const char* children = "-";
};
// The tag becomes the row's name in the test output, so it should be unique enough to find the
// failing message by it.
struct Case {
    const char* tag;
    Input in;
    Expect out;
};

// Built once, on the first call, and never changed afterwards, so an index taken in table_data
// still points to the same case when table runs. A new message is added here alone: no other code
// needs to know of it. The rows run without saved settings, so they check what the text alone can
// tell; whatever depends on opening hours belongs in withSettings_data.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // WhatsApp, in Italian
        {"wa domani sera alle 8", {.text = "Ciao! Vorrei prenotare un tavolo per 4 domani sera alle 8", .sender = "Giulia Verdi"},
         {.day = "11/03/2026", .time = "20:00", .persons = "4", .name = "Giulia Verdi"}},
        {"wa siamo in 6 a nome di", {.text = "Buonasera, siamo in 6 sabato alle 20:30. A nome di Bianchi. Grazie"},
         {.day = "14/03/2026", .time = "20:30", .persons = "6", .name = "Bianchi"}},
        {"wa stasera verso le nove", {.text = "Salve, avete posto stasera per 2 verso le nove?"},
         {.day = "10/03/2026", .time = "21:00", .persons = "2"}},
        {"wa il 12 x 3", {.text = "Tavolo x 3 il 12 alle 21, a nome Rossi"},
         {.day = "12/03/2026", .time = "21:00", .persons = "3", .name = "Rossi"}},
        {"wa venerdi 13 adulti e bambini",
         {.text = "Buongiorno, vorremmo prenotare per venerdì 13 alle 13, siamo 2 adulti e 2 bambini. Serve un "
                  "seggiolone.\nGrazie, Marco Neri"},
         {.day = "13/03/2026", .time = "13:00", .persons = "4", .name = "Marco Neri", .notes = "Serve un seggiolone",
          .children = "2"}},
        {"wa sono Luca a pranzo alle 1", {.text = "Ciao sono Luca, posso prenotare per domani a pranzo alle 1 per 3?"},
         {.day = "11/03/2026", .time = "13:00", .persons = "3", .name = "Luca"}},
        {"wa sabato prossimo celiaco",
         {.text = "Vorrei prenotare per sabato prossimo, 8 persone, alle 8 di sera. Uno di noi è celiaco."},
         {.day = "14/03/2026", .time = "20:00", .persons = "8", .notes = "Uno di noi è celiaco"}},
        {"wa 20 marzo compleanno",
         {.text = "Per il 20 marzo, cena, 10 persone. Festeggiamo un compleanno, se possibile una torta!"},
         {.day = "20/03/2026", .persons = "10", .notes = "Festeggiamo un compleanno, se possibile una torta"}},
        {"wa all'aperto grazie Anna", {.text = "Buonasera, un tavolo per due all'aperto domani alle 21?\nGrazie Anna"},
         {.day = "11/03/2026", .time = "21:00", .persons = "2", .name = "Anna",
          .notes = "un tavolo per due all'aperto domani alle 21"}},
        {"wa per stasera alle 8 e mezza", {.text = "Ciao, per stasera siamo in 5 alle 8 e mezza. Grazie!\nPaolo"},
         {.day = "10/03/2026", .time = "20:30", .persons = "5", .name = "Paolo"}},
        {"wa giovedi alle 7 says nothing", {.text = "Posso prenotare per giovedì alle 7? Siamo in tre"},
         {.day = "12/03/2026", .time = "19:00", .persons = "3", .warnings = "hour"}},
        {"wa tavolo fuori oggi", {.text = "Avete un tavolo fuori per 2 oggi alle 13?"},
         {.day = "10/03/2026", .time = "13:00", .persons = "2", .notes = "Avete un tavolo fuori per 2 oggi alle 13"}},
        {"wa verso le 8 di sera a nome", {.text = "Ciao! Siamo in 4 per domani, verso le 8 di sera, a nome Esposito. Uno è vegano."},
         {.day = "11/03/2026", .time = "20:00", .persons = "4", .name = "Esposito", .notes = "Uno è vegano"}},
        {"wa otto e mezza di sera in words", {.text = "Saremo in otto, venerdì verso le otto e mezza di sera"},
         {.day = "13/03/2026", .time = "20:30", .persons = "8"}},
        {"wa tavolo da 6 venerdi sera", {.text = "Avete un tavolo da 6 per venerdì sera alle 9?"},
         {.day = "13/03/2026", .time = "21:00", .persons = "6"}},
        {"wa stasera alle 7 in 2", {.text = "Stasera alle 7 in 2"}, {.day = "10/03/2026", .time = "19:00", .persons = "2"}},
        {"wa domenica mezzogiorno", {.text = "Domenica a mezzogiorno per 6"},
         {.day = "15/03/2026", .time = "12:00", .persons = "6"}},
        {"wa inviato da iPhone", {.text = "Ciao, per stasera in 3 alle 21\nGiorgio\n\nInviato da iPhone"},
         {.day = "10/03/2026", .time = "21:00", .persons = "3", .name = "Giorgio"}},
        {"wa thanks only, no name", {.text = "Tavolo per 2 domani alle 20\nGrazie!"},
         {.day = "11/03/2026", .time = "20:00", .persons = "2"}},
        {"wa nothing asked", {.text = "Grazie per la bella serata!", .sender = "Marco"}, {.name = "Marco"}},
        {"wa martedi 13 is a friday", {.text = "Per martedì 13 alle 20, siamo in 4"},
         {.day = "13/03/2026", .time = "20:00", .persons = "4", .warnings = "weekday"}},
        {"wa alle 10 says nothing", {.text = "Prenoto per domani alle 10, siamo 2"},
         {.day = "11/03/2026", .time = "22:00", .persons = "2", .warnings = "hour"}},
        {"wa alle 11 says nothing", {.text = "Tavolo per 4 giovedì alle 11"},
         {.day = "12/03/2026", .time = "11:00", .persons = "4", .warnings = "hour"}},
        {"wa leading zero is the morning", {.text = "Colazione di lavoro: tavolo per 3 domani alle 08:30"},
         {.day = "11/03/2026", .time = "08:30", .persons = "3"}},
        {"wa per una cena is no party", {.text = "Vorrei prenotare per una cena sabato alle 20:00"},
         {.day = "14/03/2026", .time = "20:00"}},
        // SMS
        {"sms 12/3 ore 20.30 tel", {.text = "Prenotazione per 12/3 ore 20.30 per 5 persone, tel 333 1234567"},
         {.day = "12/03/2026", .time = "20:30", .persons = "5", .telephone = "333 1234567"}},
        {"sms one line, name left out", {.text = "Buonasera, prenoto per 4 il 15 alle 20. Rossi 3471234567"},
         {.day = "15/03/2026", .time = "20:00", .persons = "4", .telephone = "3471234567"}},
        {"sms signature only a surname", {.text = "Domani 2 persone ore 13\nFerri"},
         {.day = "11/03/2026", .time = "13:00", .persons = "2", .name = "Ferri"}},
        {"sms signature and number below",
         {.text = "Salve vorrei prenotare per domenica a pranzo per 7 persone alle 12:30 grazie\nLucia Ferrari\n+39 340 987 6543"},
         {.day = "15/03/2026", .time = "12:30", .persons = "7", .name = "Lucia Ferrari", .telephone = "+39 340 987 6543"}},
        {"sms dopodomani pax", {.text = "Per dopodomani, 4 pax, 21:15"}, {.day = "12/03/2026", .time = "21:15", .persons = "4"}},
        {"sms lowercase 21.30", {.text = "buonasera tavolo per 2 stasera 21.30 grazie"},
         {.day = "10/03/2026", .time = "21:30", .persons = "2"}},
        {"sms 0039 number", {.text = "Prenotazione 2 persone il 17/03 alle 20 - cell. 0039 328 1234567"},
         {.day = "17/03/2026", .time = "20:00", .persons = "2", .telephone = "0039 328 1234567"}},
        {"sms number with dots", {.text = "Tavolo per 4, sabato ore 21. Chiamatemi al 339.123.4567"},
         {.day = "14/03/2026", .time = "21:00", .persons = "4", .telephone = "339.123.4567"}},
        {"sms date with dash", {.text = "Vorrei prenotare il 22-03 per 2 alle 19:30"},
         {.day = "22/03/2026", .time = "19:30", .persons = "2"}},
        {"sms alle ore 20", {.text = "Prenota per 3 alle ore 20 il 18/03"},
         {.day = "18/03/2026", .time = "20:00", .persons = "3"}},
        {"sms landline after the date", {.text = "Il 12 marzo alle 20 saremo in 4. Mio numero: 06 4567 8901"},
         {.day = "12/03/2026", .time = "20:00", .persons = "4", .telephone = "06 4567 8901"}},
        {"sms dotted date is no telephone", {.text = "Prenotazione per il 14.03.2026 alle 20.00, 2 persone"},
         {.day = "14/03/2026", .time = "20:00", .persons = "2"}},
        // Mails, in Italian
        {"mail intollerante", {.text = "Vorrei prenotare per il 5 aprile, 4 persone alle 20. Mia moglie è intollerante al lattosio."},
         {.day = "05/04/2026", .time = "20:00", .persons = "4", .notes = "Mia moglie è intollerante al lattosio"}},
        {"mail saluti and landline",
         {.text = "Per sabato 14 marzo siamo in 12, cena alle 20. Tel. 0521 234567. Cordiali saluti\nGiovanni Conti"},
         {.day = "14/03/2026", .time = "20:00", .persons = "12", .name = "Giovanni Conti", .telephone = "0521 234567"}},
        {"mail address in text", {.text = "Richiesta prenotazione: 2 persone, 19/03 alle 20:00. Contatto: m.rossi@example.it"},
         {.day = "19/03/2026", .time = "20:00", .persons = "2", .email = "m.rossi@example.it"}},
        {"mail name with particle", {.text = "Buonasera, tavolo per 4 domani alle 20.\nGrazie mille\nMaria De Luca"},
         {.day = "11/03/2026", .time = "20:00", .persons = "4", .name = "Maria De Luca"}},
        {"mail sender's name and address",
         {.text = "Buongiorno, vorrei un tavolo per 2 giovedì a cena alle 8. Laura", .sender = "Laura Bassi",
          .senderAddress = "laura.bassi@example.com"},
         {.day = "12/03/2026", .time = "20:00", .persons = "2", .name = "Laura Bassi", .email = "laura.bassi@example.com"}},
        {"mail from a no-reply address",
         {.text = "Tavolo per 2 domani alle 20:00", .senderAddress = "noreply@prenotazioni.example"},
         {.day = "11/03/2026", .time = "20:00", .persons = "2"}},
        {"mail read days later", {.text = "Tavolo per 2 domani alle 20", .today = "16/03/2026"},
         {.day = "11/03/2026", .time = "20:00", .persons = "2", .warnings = "past"}},
        {"mail year already past", {.text = "Prenotazione per il 12/03/2025 alle 20, 2 persone"},
         {.day = "12/03/2025", .time = "20:00", .persons = "2", .warnings = "past"}},
        {"mail cenone next year's day", {.text = "Cenone 31/12 per 10 persone alle 20:30", .arrived = "20/12/2026"},
         {.day = "31/12/2026", .time = "20:30", .persons = "10"}},
        {"mail 6/1 is next January", {.text = "Per il 6/1 siamo in 4 alle 13", .arrived = "20/12/2026"},
         {.day = "06/01/2027", .time = "13:00", .persons = "4"}},
        {"mail il 31 in April", {.text = "Tavolo per 2 il 31 alle 20", .arrived = "10/04/2026"},
         {.day = "31/05/2026", .time = "20:00", .persons = "2"}},
        {"mail sabato prossimo on a Saturday", {.text = "Per sabato prossimo, 4 persone alle 20", .arrived = "14/03/2026"},
         {.day = "21/03/2026", .time = "20:00", .persons = "4"}},
        {"mail sabato on a Saturday", {.text = "Sabato alle 20 per 4", .arrived = "14/03/2026"},
         {.day = "14/03/2026", .time = "20:00", .persons = "4"}},
        // In English
        {"en table for 2 tomorrow at 8pm", {.text = "Hi, table for 2 tomorrow at 8pm please.\nThanks, John"},
         {.day = "11/03/2026", .time = "20:00", .persons = "2", .name = "John"}},
        {"en allergic, regards",
         {.text = "Hello, I'd like to book a table for 4 people on Saturday at 7:30 pm. One of us is allergic to nuts. "
                  "Best regards,\nSarah Miller"},
         {.day = "14/03/2026", .time = "19:30", .persons = "4", .name = "Sarah Miller",
          .notes = "One of us is allergic to nuts"}},
        {"en tonight high chair", {.text = "Can we book for 3 tonight around 9? We have a baby, do you have a high chair?"},
         {.day = "10/03/2026", .time = "21:00", .persons = "3", .notes = "do you have a high chair"}},
        {"en next friday name:", {.text = "Table for six next Friday at 20:00, name: Thompson"},
         {.day = "13/03/2026", .time = "20:00", .persons = "6", .name = "Thompson"}},
        {"en adults and a child", {.text = "Reservation request: March 21, 2 adults and 1 child, 12:30"},
         {.day = "21/03/2026", .time = "12:30", .persons = "3", .children = "1"}},
        {"en the 21st and a UK mobile",
         {.text = "Could we book a table for 5 on the 21st at 7pm? My number is +44 7700 900123"},
         {.day = "21/03/2026", .time = "19:00", .persons = "5", .telephone = "+44 7700 900123"}},
        {"en outside, cheers", {.text = "Hi, do you have a table for two this Saturday evening around 8:30? We'd like to sit outside if possible.\nCheers,\nTom"},
         {.day = "14/03/2026", .time = "20:30", .persons = "2", .name = "Tom", .notes = "We'd like to sit outside if possible"}},
        {"en birthday and name",
         {.text = "Good evening, booking for 4 on 12 March at 20:00 for a birthday dinner. Name: Emma Brown, phone 07700 900456"},
         {.day = "12/03/2026", .time = "20:00", .persons = "4", .name = "Emma Brown", .telephone = "07700 900456",
          .notes = "booking for 4 on 12 March at 20:00 for a birthday dinner"}},
        {"en 20pm is still 20:00", {.text = "Table for 2 tomorrow at 20pm"},
         {.day = "11/03/2026", .time = "20:00", .persons = "2"}},
        {"en today at 1pm", {.text = "Table for 3 today at 1pm"}, {.day = "10/03/2026", .time = "13:00", .persons = "3"}},
        {"en party of 7 for dinner", {.text = "Party of 7 for dinner on March 28 at 8"},
         {.day = "28/03/2026", .time = "20:00", .persons = "7"}},
        {"en adults + kids, gluten", {.text = "Booking for tomorrow: 2 adults + 2 kids at 12:30, gluten free options needed"},
         {.day = "11/03/2026", .time = "12:30", .persons = "4", .notes = "gluten free options needed", .children = "2"}},
        // Platforms' notifications
        {"platform it",
         {.text = "Nuova prenotazione ricevuta\n\nCliente: Francesca Galli\nData: sabato 14 marzo 2026\nOra: 20:00\n"
                  "Coperti: 4\nTelefono: +39 345 6789012\nNote del cliente: seggiolone per bambino\n\nGestisci la "
                  "prenotazione dal tuo pannello."},
         {.day = "14/03/2026", .time = "20:00", .persons = "4", .name = "Francesca Galli", .telephone = "+39 345 6789012",
          .notes = "Note del cliente: seggiolone per bambino"}},
        {"platform en",
         {.text = "New booking\nGuest: David Lee\nDate: Friday, 13 March 2026\nTime: 19:45\nParty size: 3\nSpecial "
                  "requests: wheelchair access\nPhone: +1 (415) 555-0132"},
         {.day = "13/03/2026", .time = "19:45", .persons = "3", .name = "David Lee", .telephone = "+1 (415) 555-0132",
          .notes = "Special requests: wheelchair access"}},
        // The website form
        {"form every field",
         {.text = "Data: 18/03/2026\nOra: 20:30\nPersone: 4\nNome: Mario Rossi\nTelefono: +39 333 1234567\nEmail: "
                  "mario.rossi@example.com\nNote: Un ospite è allergico alle noci"},
         {.day = "18/03/2026", .time = "20:30", .persons = "4", .name = "Mario Rossi", .telephone = "+39 333 1234567",
          .email = "mario.rossi@example.com", .notes = "Un ospite è allergico alle noci"}},
        {"form date as a date field sends it, notes over two lines",
         {.text = "Data: 2026-03-21\r\nOra: 13:00\r\nPersone: 2\r\nNome: Anna Bianchi\r\nEmail: anna@example.org\r\nNote: "
                  "Tavolo vicino alla finestra\r\nse possibile"},
         {.day = "21/03/2026", .time = "13:00", .persons = "2", .name = "Anna Bianchi", .email = "anna@example.org",
          .notes = "Tavolo vicino alla finestra\nse possibile"}},
        {"form persons in words read freely", {.text = "Data: 19/03/2026\nOra: 20:00\nPersone: quattro\nNome: Carla"},
         {.day = "19/03/2026", .time = "20:00", .persons = "4", .name = "Carla"}},
        {"form impossible date", {.text = "Data: 31/02/2026\nOra: 20:00\nPersone: 2\nNome: Bruno"},
         {.time = "20:00", .persons = "2", .name = "Bruno", .warnings = "form"}},
        {"form impossible hour", {.text = "Data: 19/03/2026\nOra: 25:00\nPersone: 2\nNome: Bruno"},
         {.day = "19/03/2026", .persons = "2", .name = "Bruno", .warnings = "form"}},
    };
    return all;
}

// Gives the short words used in Expect::warnings. The switch has no default, so that compilers
// which check enums can point out a kind added later; the return after it covers values that match
// no enumerator.
QString kindName(WarningKind kind) {
    switch (kind) {
    case WarningKind::PastDay: return QStringLiteral("past");
    // No row of the table expects this one, as a closed day can only be known from saved settings,
    // and the table passes none.
    case WarningKind::ClosedDay: return QStringLiteral("closed");
    case WarningKind::HourRead: return QStringLiteral("hour");
    case WarningKind::WeekdayMismatch: return QStringLiteral("weekday");
    case WarningKind::FormValue: return QStringLiteral("form");
    }
    return {};
}

// These overloads turn a found value into the notation of Expect and a missing one into "-".
// Comparing texts makes a failure readable, and a value found but empty still differs from one not
// found.
QString text(const std::optional<QString>& v) { return v ? *v : QStringLiteral("-"); }
QString text(const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("-"); }
// The format must stay the same as in the rows and in date() below.
QString text(const std::optional<QDate>& v) { return v ? v->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-"); }
// Seconds are not shown, so a difference in them would go unnoticed here.
QString text(const std::optional<QTime>& v) { return v ? v->toString(QStringLiteral("HH:mm")) : QStringLiteral("-"); }
// An empty string gives an invalid QDate. That is how a row that leaves out today tells the reader
// to take the day of arrival.
QDate date(const char* s) { return QDate::fromString(QString::fromUtf8(s), QStringLiteral("dd/MM/yyyy")); }

// Filled by position: day of arrival, today, sender's name, sender's address, settings. The
// settings are handed on as a bare pointer, so they must outlive the call to read; null means that
// nothing is known about the opening hours.
Context contextOf(const Input& in, const Settings::All* settings = nullptr) {
    return {date(in.arrived), date(in.today), QString::fromUtf8(in.sender), QString::fromUtf8(in.senderAddress), settings};
}

// The owner's hours: lunch 12:00–15:00, dinner 19:00–23:30, closed on Mondays; closed on 14/03/2026.
Settings::All savedSettings() {
    Settings::All s = Settings::defaults();
    // The default meals are removed first, so that the expected warnings depend only on the two
    // meals set here and not on what the defaults hold.
    s.meals.clear();
    Settings::Meal lunch{QStringLiteral("Pranzo"), 12 * 60, 15 * 60, {}, {}};
    Settings::Meal dinner{QStringLiteral("Cena"), 19 * 60, 23 * 60 + 30, {}, {}};
    // Index 0 is Monday. Both meals are shut on it, which makes the whole day closed; with only
    // one shut, a message without an hour could not be answered with "closed on Mondays".
    lunch.days[0].open = false;
    dinner.days[0].open = false;
    s.meals = {lunch, dinner};
    // First and last day are the same, so the closure covers one day, a Saturday on which both
    // meals would otherwise be open. The reason is repeated in the warning's text.
    s.closures = {{QDate(2026, 3, 14), QDate(2026, 3, 14), QStringLiteral("Evento privato")}};
    // Saved without a country prefix on purpose of the comparison: ownNumberAndAddressLeftOut
    // writes the same number with +39 in front, and the two must be recognised as one.
    s.restaurant.telephone = QStringLiteral("051 123456");
    s.restaurant.email = QStringLiteral("info@dagino.example");
    return s;
}

} // namespace

// One large table checks the fields of whole messages, and the smaller tests look at what it
// cannot show: where a value came from, the effect of saved settings, the exact wording of the
// warnings, and text that holds no request.
class RequestTextTest : public QObject {
    Q_OBJECT
private slots:
    // The rows carry only an index, as a Case in a column would first have to be made known to
    // Qt's meta-type system. table() looks the case up again in the same vector.
    void table_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(cases().size()); ++i)
            QTest::newRow(cases()[size_t(i)].tag) << i;
    }
    void table() {
        QFETCH(int, index);
        const Case& c = cases()[size_t(index)];
        // No settings are passed, so an hour such as "alle 7" is settled by the text and general
        // habit alone.
        const Request r = read(QString::fromUtf8(c.in.text), contextOf(c.in));
        QCOMPARE(text(r.day), QString::fromUtf8(c.out.day));
        QCOMPARE(text(r.time), QString::fromUtf8(c.out.time));
        QCOMPARE(text(r.persons), QString::fromUtf8(c.out.persons));
        QCOMPARE(text(r.children), QString::fromUtf8(c.out.children));
        QCOMPARE(text(r.name), QString::fromUtf8(c.out.name));
        QCOMPARE(text(r.telephone), QString::fromUtf8(c.out.telephone));
        QCOMPARE(text(r.email), QString::fromUtf8(c.out.email));
        QCOMPARE(text(r.notes), QString::fromUtf8(c.out.notes));
        QStringList kinds;
        for (const Warning& w : r.warnings)
            kinds << kindName(w.kind);
        // Joined in the order the reader gives them, so a case with two warnings would have to
        // list them in that order, separated by a comma and no space.
        QCOMPARE(kinds.join(u','), QString::fromUtf8(c.out.warnings));
        // What is missing is marked as such, and only that.
        for (int f = 0; f < FieldCount; ++f) {
            const bool has = r.found(Field(f));
            // Ties each number to its Field: 0 day, 1 time, 2 persons, 3 name, 4 telephone, 5
            // email, and anything above is taken as notes. If the order of Field changes or a
            // field is added, this chain must change with it. Children are not among the fields
            // checked here, so a message without any is not reported as incomplete.
            const bool value = f == 0 ? bool(r.day) : f == 1 ? bool(r.time) : f == 2 ? bool(r.persons) : f == 3 ? bool(r.name)
                               : f == 4 ? bool(r.telephone) : f == 5 ? bool(r.email) : bool(r.notes);
            QCOMPARE(has, value);
            // missing() must be the exact complement of found(): a field in both or in neither
            // would fail here.
            QCOMPARE(r.missing().contains(Field(f)), !has);
        }
    }

    // Where each field came from: the form's exact lines, the free text, the sender.
    void sources() {
        // "quattro" is not a number the exact form reading accepts, so that one line falls back to
        // the free reading while its neighbours stay Form. The form's name wins over the sender's
        // "Mario", the address comes from the sender because no line gives one, and the telephone
        // is in neither place.
        const Request form = read(u"Data: 18/03/2026\nOra: 20:30\nPersone: quattro\nNome: Mario Rossi",
                                  {QDate(2026, 3, 10), {}, QStringLiteral("Mario"), QStringLiteral("m@example.com"), nullptr});
        QCOMPARE(form.sourceOf(Field::Day), Source::Form);
        QCOMPARE(form.sourceOf(Field::Time), Source::Form);
        QCOMPARE(form.sourceOf(Field::Persons), Source::Text);
        QCOMPARE(form.sourceOf(Field::Name), Source::Form);
        QCOMPARE(form.sourceOf(Field::Email), Source::Sender);
        QCOMPARE(form.sourceOf(Field::Telephone), Source::NotFound);
        // Field names are written exactly: "data:" in small letters is free text.
        const Request lower = read(u"data: 18/03/2026", {QDate(2026, 3, 10), {}, {}, {}, nullptr});
        // Losing the exact match does not lose the value: the date is still found, only by the
        // other way.
        QCOMPARE(lower.sourceOf(Field::Day), Source::Text);
    }

    // With saved settings: closed days and meals are said, the meals' hours settle an unqualified
    // hour, and the restaurant's own number and address are not the customer's.
    void withSettings_data() {
        // The warnings column holds the full sentences shown to the user, not the short kinds, so
        // a change of wording in the reader must be repeated here.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("warnings");
        // From Tuesday 10/03 "Sabato" is 14/03, the day of the closure. The hour is still
        // returned: a warning informs and does not remove what was read.
        QTest::newRow("closure") << "Sabato alle 20 per 4" << "20:00"
                                 << QString::fromUtf8("Il ristorante è chiuso il 14/03/2026 (Evento privato).");
        // Monday 16/03 with a meal named, so the sentence speaks of dinner on that date. The next
        // row has no hour and no meal, and gets the general sentence about Mondays.
        QTest::newRow("dinner closed on Mondays")
            << QString::fromUtf8("Lunedì a cena alle 20 per 2") << "20:00"
            << QString::fromUtf8("Il ristorante è chiuso a cena di lunedì 16/03/2026.");
        QTest::newRow("Mondays, no hour") << QString::fromUtf8("Lunedì per 2") << "-"
                                          << QString::fromUtf8("Il lunedì il ristorante è chiuso.");
        // 17:00 lies between the end of lunch at 15:00 and the start of dinner at 19:00. The hour
        // is clear as written, so it is kept and not moved into a meal.
        QTest::newRow("an hour outside every meal")
            << "Domani alle 17:00 per 2" << "17:00"
            << QString::fromUtf8("Il ristorante è chiuso il 11/03/2026 alle 17:00: nessun pasto è servito a quell'ora.");
        // 10:00 is in no meal but 22:00 is within 19:00–23:30, so the evening is certain and the
        // "hour" warning given without settings disappears. In the next row, 1 fits lunch only as
        // 13:00.
        QTest::newRow("alle 10 is dinner by the hours") << "Domani alle 10 per 2" << "22:00" << "";
        QTest::newRow("alle 1 is lunch by the hours") << "Domani alle 1 per 2" << "13:00" << "";
        QTest::newRow("open day") << "Domani alle 20 per 2" << "20:00" << "";
    }
    void withSettings() {
        QFETCH(QString, message);
        QFETCH(QString, time);
        QFETCH(QString, warnings);
        // A named local and not a temporary, because the context below keeps only its address.
        const Settings::All settings = savedSettings();
        const Request r = read(message, {QDate(2026, 3, 10), {}, {}, {}, &settings});
        QCOMPARE(text(r.time), time);
        QStringList texts;
        for (const Warning& w : r.warnings)
            texts << w.text;
        // The bar occurs in none of the sentences, so two warnings cannot pass for one. An empty
        // expectation means that there must be no warning of any kind.
        QCOMPARE(texts.join(u'|'), warnings);
    }
    // The same message as the "closure" row, for the same Saturday: without settings the reader
    // must not claim to know that the restaurant is closed.
    void withoutSettingsNothingIsClosed() {
        const Request r = read(u"Sabato alle 20 per 4", {QDate(2026, 3, 10), {}, {}, {}, nullptr});
        QVERIFY(r.warnings.isEmpty());
    }
    void ownNumberAndAddressLeftOut() {
        const Settings::All settings = savedSettings();
        // The restaurant's details come first in the text, and its address is also the sender's,
        // so taking the first match or falling back to the sender would both give the wrong
        // contact. The customer's own number and address follow in the second sentence.
        const Request r = read(u"Ho visto il vostro numero +39 051 123456 e info@dagino.example: per 2 domani alle 20. "
                               u"Il mio è 347 7654321, mail anna@example.org",
                               {QDate(2026, 3, 10), {}, {}, QStringLiteral("info@dagino.example"), &settings});
        QCOMPARE(text(r.telephone), QStringLiteral("347 7654321"));
        QCOMPARE(text(r.email), QStringLiteral("anna@example.org"));
    }
    void warningsSaySo() {
        // Arrived on 10/03 but read on 20/03, so one message sets off three warnings: 13/03/2026
        // is a Friday and not a Tuesday, 8 is read as 20:00 without a hint, and the 13th is before
        // the 20th.
        const Request r = read(u"Per martedì 13 alle 8, siamo in 4", {QDate(2026, 3, 10), QDate(2026, 3, 20), {}, {}, nullptr});
        QStringList texts;
        for (const Warning& w : r.warnings)
            texts << w.text;
        // The extra parentheses are needed: QCOMPARE is a macro, and the commas inside the braces
        // would otherwise split the list into several arguments. The order of the warnings is part
        // of the check.
        QCOMPARE(texts, (QStringList{QString::fromUtf8("«martedì 13»: il 13/03/2026 è un venerdì; si è tenuto il giorno del mese."),
                                     QString::fromUtf8("«alle 8»: letta come le 20:00; il messaggio non dice se di mattina o di sera."),
                                     QString::fromUtf8("Il giorno richiesto, 13/03/2026, è già passato.")}));
    }
    // Odd text: nothing found and no crash.
    void oddText() {
        // Long runs of digits and colons try number overflow and slow matching, and the bare
        // labels try a form sent empty. The last text has the right words around impossible
        // values: 99:99 is no hour, 99/99 no date, and 999 persons is beyond what is accepted.
        for (const QString& odd : {QString(), QStringLiteral("\n\n\n"), QString(5000, u'9'), QString(3000, u':'),
                                   QStringLiteral("Data:\nOra:\nPersone:\nNote:"), QString::fromUtf8("🍕🍕 per 🍕 alle 🍕"),
                                   QStringLiteral("alle 99:99 il 99/99 per 999 persone")}) {
            const Request r = read(odd, {QDate(2026, 3, 10), {}, {}, {}, nullptr});
            // Only these three are checked. Other fields may hold something, since the odd text
            // could still pass for a note or a name.
            QVERIFY(!r.day && !r.time && !r.persons);
        }
    }
};

// This macro defines main, as the one in Mime.cpp does, so the two files must be built as separate
// test programs.
QTEST_APPLESS_MAIN(RequestTextTest)
#include "RequestText.moc"
