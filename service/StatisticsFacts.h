#pragma once
#include "service/Statistics.h"

#include <QString>

// What the store beside the archive knows of its cards, for the statistics: how each booking ended
// and when it was written down. Read once into memory (two queries), then each card of the scan is
// looked up by its position and checked against the card, so a row never speaks for another card.
namespace Statistics {

// The lookup over the folder's store. Empty (every booking counts as kept, no lead times) when there
// is no store, when it cannot be read, or when it has never recorded an outcome or a creation time.
FactsLookup factsIn(const QString& dataFolder);

} // namespace Statistics
