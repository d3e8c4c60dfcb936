// The tags of the cards in a list of summary lines, as coloured dots before each line.
#pragma once
#include "archive/TScheda.h"
#include "service/Tags.h"
#include "store/TagsShown.h"

#include <QHash>

#include <vector>

class SummaryList;

// Collected while a list is filled: construct it before the scan (it reads the store's tags once),
// note each listed card, then hand the marks to the list. The list draws each card's tags as dots in
// a narrow margin before its line, and names them in the line's tooltip; a list whose cards have no
// tags is drawn exactly as before. Without a readable store there are none.
class ListTags {
public:
    ListTags();
    void note(const TScheda& card, int position);
    // replace: the list was filled afresh (else lines were added to it).
    void applyTo(SummaryList* list, bool replace = true);

    // The dots a listed line shows (for tests and screen readers), by row.
    static std::vector<Tags::Chip> shownAt(const SummaryList* list, int row);

private:
    std::vector<Settings::Tag> m_list;
    TagsShown m_shown;
    QHash<int, std::vector<Tags::Chip>> m_marks;
};
