// The summary of the fulfilled cards.
#include "summaries/Assolti.h"

#include "archive/Rules.h"

// Static, so it outlives each window: the base class passes its address to the panel, which reads
// and writes it there.
QString TfrmAssolti::s_lastSearch;

TfrmAssolti::TfrmAssolti(QWidget* owner)
    : SummaryWindow(owner,
                    {QString::fromUtf8(" Riepilogo impegni assolti"),
                     [](const TScheda& card, QDate) { return Rules::fulfilled(card); },
                     QString::fromUtf8("Riepilogo impegni assolti")},
                    s_lastSearch) {}
