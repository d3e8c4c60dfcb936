#pragma once
#include <QString>

#include <optional>
#include <vector>

// The languages a guest can be written to in, and the guesses that start a customer's language: a
// foreign number's country code, the words of a request. A guess is only where the staff start from;
// they can always change it.
namespace Languages {

enum class Language { Italian, English, German, French, Spanish };
inline constexpr int Count = 5;

std::vector<Language> all();
// "it", "en", "de", "fr", "es": how the store and the settings file write it.
QString code(Language language);
std::optional<Language> fromCode(QStringView code);
// As the guest reads it: "Italiano", "English", "Deutsch", "Français", "Español".
QString nativeName(Language language);
// Inside an Italian sentence: "italiano", "inglese", "tedesco", "francese", "spagnolo".
QString italianName(Language language);

// From a "Telefono" text: a number without a country code, or with Italy's (or San Marino's, the
// Vatican's) is Italian; a country code where one of the languages is spoken gives it; any other
// foreign number gives English, the language a tourist from elsewhere most likely reads. None when
// the text holds no number.
std::optional<Language> fromTelephone(QStringView telephone);

// From a request's words: the language whose common words the text uses most, when it clearly leads
// (at least two of them, and more than any other language's). None for a text too short to tell.
std::optional<Language> fromText(QStringView text);

} // namespace Languages
