/*
 * Names the five languages and guesses which one a customer reads, from a telephone number or from
 * the words of a request. The tables for names and common words are indexed by the number of
 * Language, so they keep its order, and code and fromCode are each other's inverse through the
 * same table. A number is first normalised by WhatsAppNumber and then matched against country
 * codes; a text is cut into lower-case words that are counted per language. Both guesses can end
 * in none, which callers must handle.
 */
#include "messages/Languages.h"

#include "messages/WhatsApp.h"

#include <QSet>

#include <array>

namespace Languages {

namespace {
// The code is read as Latin-1 and so stays plain ASCII; the two names are read as UTF-8, which
// "Français" and "Español" need.
struct About {
    const char* code;
    const char* native;
    const char* italian;
};
constexpr std::array<About, Count> kAbout = {{{"it", "Italiano", "italiano"},
                                              {"en", "English", "inglese"},
                                              {"de", "Deutsch", "tedesco"},
                                              {"fr", "Français", "francese"},
                                              {"es", "Español", "spagnolo"}}};

// Country codes (international form, without "+") by the language most of their people read; the
// longest code that starts the number decides.
struct Prefix {
    const char* digits;
    Language language;
};
// No code here is the beginning of another, so at most one matches a number and the order of the
// entries does not matter.
constexpr Prefix kPrefixes[] = {
    {"39", Language::Italian},  {"378", Language::Italian}, {"379", Language::Italian}, // Italy, San Marino, Vatican
    {"44", Language::English},  {"353", Language::English}, {"1", Language::English},   {"61", Language::English},
    {"64", Language::English},  {"27", Language::English},  {"49", Language::German},   {"43", Language::German},
    {"41", Language::German}, // Switzerland: most of it speaks German
    {"423", Language::German},  {"33", Language::French},   {"32", Language::French},   {"352", Language::French},
    {"377", Language::French},  {"34", Language::Spanish},  {"52", Language::Spanish},  {"54", Language::Spanish},
    {"56", Language::Spanish},  {"57", Language::Spanish},  {"51", Language::Spanish},  {"58", Language::Spanish},
    {"593", Language::Spanish}, {"598", Language::Spanish}, {"595", Language::Spanish}, {"591", Language::Spanish},
    {"506", Language::Spanish}, {"507", Language::Spanish}, {"53", Language::Spanish},
};

// Words common in a booking request and found in one language only (articles and words the languages
// share, "una", "con", "cena", "table", "le", are left out: they tell nothing).
const char* const kWords[Count] = {
    // Italian
    "il lo gli per uno tavolo tavolino persone grazie buongiorno buonasera vorrei vorremmo prenotare prenotazione "
    "siamo saremo stasera domani sera alle ciao della sono posto pranzo possibile ore",
    // English
    "the and for please we would like book booking people tonight tomorrow thanks thank you hello hi dinner lunch "
    "are is of at pm reservation with us our my evening",
    // German
    "und der die das für wir einen ein tisch personen bitte danke hallo guten tag abend morgen heute möchten "
    "möchte reservieren reservierung uhr um mit vielen gerne sind ist zum ich",
    // French
    "les pour nous personnes merci bonjour bonsoir réserver réservation soir demain ce voudrions voudrais est et "
    "avec dîner déjeuner vous je heures sommes serons du au",
    // Spanish
    "el los las para mesa personas gracias hola reservar reserva somos noche mañana esta quisiera queremos "
    "almuerzo por favor y seremos buenas tardes hoy horas",
};

// The sets are built on the first call and shared afterwards. The lists must be in lower case, as
// fromText lowers each word before looking it up, and a blank must separate the joined pieces of a
// list, or two words would melt into one.
const std::array<QSet<QString>, Count>& words() {
    static const std::array<QSet<QString>, Count> sets = [] {
        std::array<QSet<QString>, Count> out;
        for (int i = 0; i < Count; ++i)
            for (const QString& w : QString::fromUtf8(kWords[i]).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                out[size_t(i)].insert(w);
        return out;
    }();
    return sets;
}
} // namespace

std::vector<Language> all() {
    return {Language::Italian, Language::English, Language::German, Language::French, Language::Spanish};
}

QString code(Language language) {
    return QString::fromLatin1(kAbout[size_t(language)].code);
}

// The match is exact, capitals included: "en" gives English, while "EN" or an empty text gives
// none.
std::optional<Language> fromCode(QStringView code) {
    for (int i = 0; i < Count; ++i)
        if (code == QLatin1String(kAbout[size_t(i)].code))
            return Language(i);
    return std::nullopt;
}

QString nativeName(Language language) {
    return QString::fromUtf8(kAbout[size_t(language)].native);
}

QString italianName(Language language) {
    return QString::fromUtf8(kAbout[size_t(language)].italian);
}

std::optional<Language> fromTelephone(QStringView telephone) {
    const std::optional<QString> number = WhatsAppNumber(telephone); // national numbers come with 39
    if (!number)
        return std::nullopt;
    const Prefix* best = nullptr;
    for (const Prefix& p : kPrefixes) {
        const QLatin1String digits(p.digits);
        // A later match replaces the first only if its code is longer, so a longer code added to
        // the table wins over a shorter one wherever it stands.
        if (number->startsWith(digits) && (!best || digits.size() > qsizetype(qstrlen(best->digits))))
            best = &p;
    }
    // A number that starts with none of the codes, such as 31..., ends here as English.
    return best ? best->language : Language::English;
}

// For "Buongiorno, vorrei un tavolo per 4 persone" Italian gets five hits (buongiorno, vorrei,
// tavolo, per, persone) and the others none, so the guess is Italian. A word used twice counts
// twice.
std::optional<Language> fromText(QStringView text) {
    std::array<int, Count> hits{};
    QString word;
    // Closes the current word: adds one hit to each language whose set holds it, then empties it
    // for the next. Two separators in a row find it empty and change nothing.
    const auto count = [&] {
        if (word.isEmpty())
            return;
        for (int i = 0; i < Count; ++i)
            if (words()[size_t(i)].contains(word))
                ++hits[size_t(i)];
        word.clear();
    };
    for (const QChar c : text) {
        if (c.isLetter())
            word += c.toLower();
        else
            count(); // blanks, digits, punctuation and the apostrophe of "j'aimerais" end a word
    }
    // The last word of a text that ends in a letter has no separator after it and would be lost
    // without this call.
    count();
    int best = 0;
    for (int i = 1; i < Count; ++i)
        if (hits[size_t(i)] > hits[size_t(best)])
            best = i;
    // A tie for the lead gives none. This also covers an empty text, where all the counts are zero
    // and Italian is best only by being first.
    for (int i = 0; i < Count; ++i)
        if (i != best && hits[size_t(i)] >= hits[size_t(best)])
            return std::nullopt;
    // A single hit is too little even when it leads: "Hello" alone gives none.
    if (hits[size_t(best)] < 2)
        return std::nullopt;
    return Language(best);
}

} // namespace Languages
