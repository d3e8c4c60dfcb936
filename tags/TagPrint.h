// The tags on the printed sheets: only those the list marks to print.
#pragma once
#include "archive/TScheda.h"
#include "service/Occasions.h"
#include "store/Connection.h"
#include "store/TagsShown.h"

#include <QHash>

class QWidget;
namespace Report {
class Template;
}

namespace TagPrint {

// The day sheet's: the tags of the day's cards as words, by card check, read once for the day.
class Day {
public:
    // Throws StoreError.
    explicit Day(Sql::Database& db);
    void note(const TScheda& card, int position, QHash<qint64, QString>& into) const;

private:
    TagsShown m_shown;
    std::vector<Settings::Tag> m_list;
};

// The printed card's: a line "Etichette: …" under the footer (under the allergies when there are
// some), from the editor's chips; none when the card has no printed tag.
void cardLine(Report::Template& report, const QWidget* editor);

} // namespace TagPrint
