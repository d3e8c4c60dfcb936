#pragma once
#include "archive/TScheda.h"
#include "messages/Languages.h"
#include "service/Events.h"
#include "store/Connection.h"
#include "store/Outcomes.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The language a customer is written to in, kept under the customer's key as profiles are (and
// erased with them), and the menu choices noted on a booking of an event, kept on its card.
namespace CustomerLanguage {
// None: the customer has no language (they get the messages as ever). Throws StoreError.
std::optional<Languages::Language> get(Sql::Database& db, const QByteArray& customerKey);
// None takes the row away. Throws StoreError.
void set(Sql::Database& db, const QByteArray& customerKey, std::optional<Languages::Language> language);
// The same, only while the stored language is still `loaded`; otherwise nothing is written and the
// language now comes back (unless it is already ours). Compared and written under the write lock.
struct Now {
    std::optional<Languages::Language> language;
};
std::optional<Now> setIfUnchanged(Sql::Database& db, const QByteArray& customerKey,
                                  std::optional<Languages::Language> loaded,
                                  std::optional<Languages::Language> language);
void erase(Sql::Database& db, const QByteArray& customerKey);
} // namespace CustomerLanguage

namespace MenuChoices {
// The booking's note of its choices ("3 carne, 1 pesce"); empty when none or its entry belongs to
// another card. Throws StoreError.
QString get(Sql::Database& db, int position, const TScheda& card);
// An empty note takes the row away. Throws StoreError.
void set(Sql::Database& db, int position, const TScheda& card, const QString& note);
// The same, only while the stored note is still `loaded` (as the window read it); otherwise nothing is
// written and the note now comes back (unless it is already ours). The window runs it while the card
// is filed (CardLinks::whileFiled).
std::optional<QString> setIfUnchanged(Sql::Database& db, int position, const TScheda& card, const QString& loaded,
                                      const QString& note);
// The notes of many cards in one query, by position; cards without one are left out.
QHash<int, QString> of(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards);

// The kitchen's totals for the event: the cards of its day that hold their tables (cancelled and
// no-show ones do not) and belong to it, with their notes. Throws ArchiveError; without a readable
// store the choices are all unstated.
Events::KitchenTotals totalsIn(const QString& folder, const Settings::All& settings, const Settings::Event& event);
} // namespace MenuChoices
