/*
 * Supplies the starting list of tags and the rules for matching names against a list. Names are
 * compared through key(), so spacing and letter case make no difference to find, tidy or check.
 * chips tidies the names first and then looks each one up for its colour, and words turns the
 * chips into text.
 */
#include "service/Tags.h"

#include <QSet>

namespace Settings {
std::vector<Tag> defaultTags() {
    // Of the starting tags, only "cliente abituale" is set on the customer and only "celiaco"
    // carries the health mark.
    const auto tag = [](const char* name, const char* colour, bool onCustomer, bool health = false) {
        return Tag{QString::fromUtf8(name), QString::fromLatin1(colour), onCustomer, true, health};
    };
    return {tag("compleanno", "#e07b39", false),  tag("anniversario", "#c2185b", false),
            tag("lavoro", "#546e7a", false),      tag("seggiolone", "#0288d1", false),
            tag("cane", "#8d6e63", false),        tag("celiaco", "#d32f2f", false, true),
            tag("vegetariano", "#388e3c", false), tag("cliente abituale", "#7b1fa2", true)};
}
} // namespace Settings

namespace Tags {

namespace {
// For comparing only, not for showing: "  Cliente   Abituale " becomes "cliente abituale".
QString key(QStringView name) {
    return name.trimmed().toString().simplified().toCaseFolded();
}
QString quoted(const QString& name) {
    return QStringLiteral("«%1»").arg(name);
}
} // namespace

// The result points into the caller's list and is valid only while that list is unchanged; the
// first match wins.
const Settings::Tag* find(const std::vector<Settings::Tag>& tags, QStringView name) {
    const QString wanted = key(name);
    for (const Settings::Tag& t : tags)
        if (key(t.name) == wanted)
            return &t;
    return nullptr;
}

// Exactly a hash and six hex digits: short forms such as "#fff" and colour names are refused.
bool isColour(QStringView text) {
    if (text.size() != 7 || text[0] != QLatin1Char('#'))
        return false;
    for (qsizetype i = 1; i < 7; ++i)
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(text[i]))
            return false;
    return true;
}

// The first mention fixes the place: "Cane", "celiaco", " cane" gives two names, cane and celiaco.
QStringList tidy(const std::vector<Settings::Tag>& tags, const QStringList& names) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString k = key(name);
        if (k.isEmpty() || seen.contains(k))
            continue;
        seen.insert(k);
        const Settings::Tag* known = find(tags, name);
        // A name the list does not have is kept in its own spelling, with only its spaces tidied.
        out << (known ? known->name.trimmed() : name.simplified());
    }
    return out;
}

std::vector<Chip> chips(const std::vector<Settings::Tag>& tags, const QStringList& names, bool forPrint) {
    std::vector<Chip> out;
    for (const QString& name : tidy(tags, names)) {
        const Settings::Tag* known = find(tags, name);
        // For print a name must be in the list and marked as printed; on screen an unlisted one
        // goes through and gets the grey below.
        if (forPrint && !(known && known->printed))
            continue;
        out.push_back({name, known ? known->colour : QString::fromLatin1(NotListedColour)});
    }
    return out;
}

QString words(const std::vector<Chip>& chips) {
    QStringList names;
    for (const Chip& c : chips)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

// Stops at the first fault, going row by row; within a row the blank name is tested first because
// the later messages quote the name.
std::optional<Settings::Problem> check(const std::vector<Settings::Tag>& tags) {
    using Settings::Problem;
    using Settings::Section;
    QSet<QString> seen;
    for (int i = 0; i < int(tags.size()); ++i) {
        const Settings::Tag& t = tags[size_t(i)];
        const QString name = t.name.simplified();
        if (name.isEmpty())
            return Problem{Section::Tags, i, QStringLiteral("name"),
                           QStringLiteral("L'etichetta della riga %1 non ha nome: scrivete il nome che vedrà il "
                                          "personale (per esempio compleanno).")
                               .arg(i + 1)};
        // Measured after the spaces are tidied, so stray blanks do not count: 30 characters pass,
        // 31 do not.
        if (name.size() > LongestName)
            return Problem{Section::Tags, i, QStringLiteral("name"),
                           QStringLiteral("Il nome dell'etichetta %1 è di %2 caratteri: ne bastano al più %3, perché "
                                          "stia nelle liste e sui fogli stampati.")
                               .arg(quoted(name))
                               .arg(name.size())
                               .arg(LongestName)};
        // The later of two equal names is the one reported, since the earlier is already in the
        // set.
        if (seen.contains(key(name)))
            return Problem{Section::Tags, i, QStringLiteral("name"),
                           QStringLiteral("Il nome %1 è usato per due etichette: date a ogni etichetta un nome "
                                          "diverso.")
                               .arg(quoted(name))};
        seen.insert(key(name));
        if (!isColour(t.colour))
            return Problem{Section::Tags, i, QStringLiteral("colour"),
                           QStringLiteral("Il colore dell'etichetta %1 non è valido: indicatelo come #rrggbb (per "
                                          "esempio #d32f2f).")
                               .arg(quoted(name))};
    }
    return std::nullopt;
}

} // namespace Tags
