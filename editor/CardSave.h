// The one way a filed card is written back.
#pragma once
#include "archive/TScheda.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

// The one way a filed card is written back: the editor's save, and every window that changes a
// card without showing it in the editor (a booking moved on the dining room plan).
namespace CardSave {

// The record the editor writes when the card `stored` is shown in it, the given fields are typed
// over, and it is saved: every field trimmed, in the archive's text, cut to its width; an empty
// price completed to "0,00"; the time composed from the hours and minutes; the box "Sì" or "No".
TScheda asEditorWrites(const TScheda& stored, const std::vector<std::pair<Campo, QString>>& typed);

// Writes card at position over the record read from there (expected), unless the record changed
// since: then the user is asked (overwrite, take theirs, cancel), and an archive now ending before
// the position offers to append the card instead. reload is handed their record when the user takes
// it. Returns the position the card is now at, or 0 when nothing was written; appended tells
// whether it went to the end; overwritten, when given, the record the card was written over (none when
// it was appended). Throws ArchiveError.
int inPlace(QWidget* parent, const QString& folder, int position, TScheda expected, const TScheda& card,
            const QHash<Campo, QString>& captions, bool& appended, const std::function<void(const TScheda&)>& reload,
            std::optional<TScheda>* overwritten = nullptr);

// After a window other than the editor wrote a card: the card's rows in the store follow it and its
// history gains the change (before: the record written over; none for a new card). A store that
// cannot be written leaves the card's history without this change; the card itself is saved.
void recordInStore(const QString& folder, int position, const std::optional<TScheda>& before, const TScheda& after);

// Each field's caption as the editor shows it, for the question about a changed card.
QHash<Campo, QString> editorCaptions();

} // namespace CardSave
