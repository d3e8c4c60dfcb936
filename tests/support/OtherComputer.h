#pragma once
// What the other computer does, run in a process of its own (see ChildProcess.h).
#include "editor/CardSave.h"

#include <optional>

// Moves the card at position from `before` to `after` as its plan saves a move (the guarded rewrite,
// then the card's rows in the store follow it). 0 when written.
inline int moveAsThePlanSaves(const QString& folder, int position, const TScheda& before, const TScheda& after) {
    bool appended = false;
    std::optional<TScheda> overwritten;
    if (CardSave::inPlace(nullptr, folder, position, before, after, {}, appended, {}, &overwritten) != position)
        return 1;
    CardSave::recordInStore(folder, position, overwritten, after);
    return 0;
}
