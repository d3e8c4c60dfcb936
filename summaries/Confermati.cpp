// The summary of the cards still to be fulfilled.
#include "summaries/Confermati.h"

#include "archive/Rules.h"

QString TfrmConfermati::s_lastSearch;

TfrmConfermati::TfrmConfermati(QWidget* owner)
    : SummaryWindow(owner,
                    {QString::fromUtf8(" Riepilogo impegni da assolvere"),
                     [](const TScheda& card, QDate) { return Rules::pending(card); },
                     QString::fromUtf8("Riepilogo impegni da assolvere")},
                    s_lastSearch) {}
