#pragma once
#include "service/Statistics.h"

#include <QString>

// What the store beside the archive knows of its cards for the statistics: how each booking ended and
// when it was written down, read once into memory so that the scan looks each card up cheaply (and
// checked against the card, so a row never speaks for another card). No store, or one that cannot be
// read: an empty lookup, and the figures count every booking as kept.
namespace StatsFacts {
Statistics::FactsLookup lookupIn(const QString& dataFolder);
}
