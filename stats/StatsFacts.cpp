/*
 * Answers every folder with an empty lookup and reads nothing.
 */
#include "stats/StatsFacts.h"

namespace StatsFacts {
Statistics::FactsLookup lookupIn(const QString&) {
    return {};
}
} // namespace StatsFacts
