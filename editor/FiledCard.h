// The record the card on screen was read from or last written to, and the line telling it changed elsewhere.
#pragma once
#include "editor/ChangedElsewhere.h"

#include <QHash>

#include <functional>
#include <optional>

// A save in place at that position writes only over this record; while the editor is shown, a change
// to it by another copy of the program is told as it lands. Empty for a new card.
class FiledCard {
public:
    using Filed = ChangedElsewhere::Filed;

    explicit FiledCard(QWidget* editor);
    FiledCard(const FiledCard&) = delete;
    FiledCard& operator=(const FiledCard&) = delete;

    const std::optional<Filed>& get() const { return m_filed; }
    // The card on screen is the record at position now (read, or written): the line goes.
    void set(int position, const TScheda& record);
    // The card on screen is a new one.
    void clear();
    ChangedElsewhere* line() const { return m_line; }

    // Writes card back at position unless the record there changed since it was read; then asks
    // (captions name the fields, reload takes their record). Returns the position the card is now
    // at, or 0 when nothing was written. overwritten: the record the card was written over (none when
    // it was appended). Throws ArchiveError.
    int saveInPlace(int position, const TScheda& card, const QHash<Campo, QString>& captions, bool& appended,
                    std::optional<TScheda>& overwritten, const std::function<void(const TScheda&)>& reload) const;

private:
    QWidget* m_editor;
    ChangedElsewhere* m_line;
    std::optional<Filed> m_filed;
};
