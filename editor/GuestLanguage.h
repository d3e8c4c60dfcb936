// The language a customer is written to in, as the store keeps it, for the windows that send.
#pragma once
#include "messages/Languages.h"

#include <QString>

#include <optional>

namespace GuestLanguage {
// The customer's language (by name, under the key their profile has); none when they have none, or
// there is no store or it cannot be read now: then they are written to as ever.
std::optional<Languages::Language> of(const QString& dataFolder, const QString& customer);
// What the number or a request's words suggest for a customer who has no language yet: the guess
// and the words that say where it comes from ("dal numero +44 …"); none when nothing tells.
struct Guess {
    Languages::Language language;
    QString from;
};
std::optional<Guess> guess(const QString& telephone, const QString& requestText = {});
// The language a reply to a request goes out in: the customer's, else the one the request is written
// in when it is another than Italian (an Italian request is answered as ever). keep: that guess becomes
// the customer's language (the request became their booking), changeable in the profile.
std::optional<Languages::Language> forReply(const QString& dataFolder, const QString& customer,
                                            const QString& requestText, bool keep);
} // namespace GuestLanguage
