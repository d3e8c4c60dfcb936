/*
 * Fills an archive file with made-up reservation cards drawn from one seeded random generator.
 * Each card is built field by field through TScheda, its bytes are gathered in a block, and the
 * block is written out every thousand cards. All draws come from the same sequence, so adding,
 * removing or moving one changes the values of the cards after it.
 */
#include "ArchiveGenerator.h"

#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "archive/TScheda.h"

#include <QFile>
#include <QRandomGenerator>

namespace {
const char* const kSurnames[] = {"Rossi",   "Russo",  "Ferrari",  "Esposito", "Bianchi",  "Romano",  "Colombo",
                                 "Ricci",   "Marino", "Greco",    "Bruno",    "Gallo",    "Conti",   "De Luca",
                                 "Mancini", "Costa",  "Giordano", "Rizzo",    "Lombardi", "Moretti", "Niccolò",
                                 "Fabbrì",  "Sanità", "D'Amico",  "Caruso",   "Ferrara",  "Santoro", "Mazzà"};
const char* const kNames[] = {"Mario",  "Giulia", "Luca",   "Francesca", "Marco",    "Chiara", "Andrea",  "Sara",
                              "Nicolò", "Noemi",  "Mattia", "Zoè",       "Gabriele", "Aurora", "Tommaso", "Beatrice"};
const char* const kMeals[] = {"Cena", "Pranzo", "Colazione", "Cena", "Pranzo", "Cena", "Aperitivo", "Brunch"};
// Repeated entries weight the draw: three of the ten are empty, so about 30 % of the cards carry
// no request.
const char* const kRequests[] = {"",
                                 "",
                                 "Seggiolone per bambino",
                                 "Tavolo vicino alla finestra",
                                 "Torta di compleanno con candeline",
                                 "Celiachia: menù senza glutine",
                                 "Accesso disabili",
                                 "Allergia alle noci",
                                 "Vegetariano",
                                 ""};
const char* const kMenus[] = {"Menù degustazione di pesce",
                              "Menù della casa",
                              "Pizza e bibita",
                              "Alla carta",
                              "Menù di carne",
                              "Menù bambini",
                              "Menù vegano",
                              "Menù fisso a 35 €",
                              ""};
const char* const kNoteWords[] = {"confermato",       "al telefono",
                                  "caparra versata",  "arriverà in ritardo",
                                  "cliente abituale", "chiede il tavolo d'angolo",
                                  "più un cane",      "festa di laurea",
                                  "anniversario",     "pagherà con buoni pasto",
                                  "richiamare",       "è già stato qui",
                                  "acconto di 50 €"};

QString pick(QRandomGenerator& r, const char* const* list, int n) {
    return QString::fromUtf8(list[r.bounded(n)]);
}
// The count comes from sizeof, so list must be a real array; a pointer would give a wrong count.
#define PICK(r, list) pick(r, list, int(sizeof(list) / sizeof(list[0])))
} // namespace

bool generateArchive(const QString& folder, const ArchivePlan& plan) {
    Formats::applyProgramFormats();
    QFile file(Archivio::pathIn(folder));
    // Opening empties an existing archive at once, so a later failed write leaves a partial file
    // behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QRandomGenerator r(plan.seed);
    const qint64 first = plan.today.addYears(-plan.years).toJulianDay();
    const qint64 last = plan.today.addDays(28).toJulianDay();
    QByteArray block;
    block.reserve(1000 * TScheda::Size);
    for (int i = 0; i < plan.cards; ++i) {
        // Cards are entered roughly in order of arrival, a few weeks ahead of it.
        const qint64 day = first + qint64(double(i) / plan.cards * double(last - first)) + r.bounded(0, 21) - 10;
        // With the default plan the span is 3680 days, so card 5000 of 10000 falls 1840 days after
        // the first date, give or take 10. The shift could carry the final cards past the last
        // day, hence the cap; the first cards can fall up to 10 days before the start.
        const QDate date = QDate::fromJulianDay(qMin(day, last));
        // A new card each time, so that a field left unset, such as the e-mail, keeps nothing from
        // the card before.
        TScheda card;
        QString data = Formats::DateToStr(date);
        // Only the stored text is damaged. The valid date still decides below whether the card is
        // past.
        if (r.bounded(2000) == 0)
            data = QStringLiteral("31/02/%1").arg(date.year()); // a damaged date now and then
        card.set(Campo::Data, data);
        // Half the cards fall at 12 to 14 and half at 19 to 22, as the upper bound of a draw is
        // excluded.
        const QString hour =
            QStringLiteral("%1").arg(r.bounded(2) ? 12 + r.bounded(3) : 19 + r.bounded(4), 2, 10, QLatin1Char('0'));
        const QString minute = QStringLiteral("%1").arg(15 * r.bounded(4), 2, 10, QLatin1Char('0'));
        card.set(Campo::OreApp, hour);
        card.set(Campo::MinutiApp, minute);
        card.set(Campo::Ora, hour + QLatin1Char(':') + minute);
        card.set(Campo::Avviso, QString::number(r.bounded(4)));
        card.set(Campo::Tipologia, PICK(r, kMeals));
        card.set(Campo::Causale, QStringLiteral("Tavolo %1").arg(1 + r.bounded(30)));
        card.set(Campo::Dettagli, PICK(r, kRequests));
        card.set(Campo::Contatto, PICK(r, kSurnames) + QLatin1Char(' ') + PICK(r, kNames));
        card.set(Campo::Tel, QStringLiteral("3%1 %2").arg(r.bounded(10, 99)).arg(r.bounded(1000000, 9999999)));
        card.set(Campo::Cel, QString::number(1 + r.bounded(12)));
        if (r.bounded(3) == 0)
            card.set(Campo::Email, QStringLiteral("cliente%1@esempio.it").arg(i));
        card.set(Campo::Luogo, PICK(r, kMenus));
        card.set(Campo::Importo,
                 QStringLiteral("%1,%2").arg(r.bounded(0, 400)).arg(r.bounded(100), 2, 10, QLatin1Char('0')));
        QString note;
        // The count is drawn once, from 0 to 11; phrases can repeat, and 0 leaves the note empty.
        for (int w = r.bounded(0, 12); w > 0; --w)
            note += PICK(r, kNoteWords) + QLatin1Char(' ');
        card.set(Campo::Note, note);
        const bool past = date < plan.today;
        // The same draws whatever the share, so that the rest of the archive stays the same card for card.
        const int draw = !plan.noneFulfilled && past ? int(r.bounded(100)) : 100;
        // A pendingPercent of 30 fulfils draws 0 to 69, and 0 means the usual 98 in 100. Cards
        // from today on, and every card under noneFulfilled, have 100, which is below no
        // threshold, so they stay "No".
        const bool fulfilled = draw < (plan.pendingPercent > 0 ? 100 - plan.pendingPercent : 98);
        card.set(Campo::Ottemperata, fulfilled ? QStringLiteral("Sì") : QStringLiteral("No"));
        block.append(card.bytes(), TScheda::Size);
        if (block.size() >= 1000 * TScheda::Size) {
            if (file.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    // Writes the remaining cards, fewer than a thousand; an empty block writes 0 bytes and still
    // counts as success. QFile buffers its writes, so the flush is needed for a late error to
    // reach the result.
    return file.write(block) == block.size() && file.flush();
}
