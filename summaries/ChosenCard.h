// A chosen list line traced back to its card.
#pragma once
#include "archive/TScheda.h"

#include <QString>

#include <optional>

class SummaryList;

// Tracing a chosen list line back to its card.
//
// Every line remembers the position of the record it was built from; that record is read and, when
// it still gives the same line, it is the card. When it does not (another copy of the program has
// rewritten or shortened the archive since the list was filled), every record is read and the last
// whose line equals the chosen one, both trimmed, is taken. Lines are compared whole, never by list
// index: the lists are filtered and sorted.
namespace ChosenCard {

struct Found {
    TScheda card;
    int position = 0; // 1-based
};

// nullopt when no record gives the line. Throws ArchiveError when the archive cannot be read.
std::optional<Found> trace(const QString& folder, const QString& line, int position);

// The double-click of the list windows: puts the card of the list's selected line, read from the
// archive in the program folder, into the editor with its position, once the editor has asked about
// typing on screen that was not saved (Cancel there loads nothing). No line selected, an archive that
// cannot be read or a line that no record gives any more: nothing is loaded, and nothing is said.
void showInEditor(const SummaryList& list);

} // namespace ChosenCard
