// The summary of the expired cards.
#include "summaries/Scaduti.h"

#include "archive/Rules.h"

QString TfrmScaduti::s_lastSearch;

// The base window passes one today for a whole filling, so cards scanned around midnight are still
// judged against the same day.
TfrmScaduti::TfrmScaduti(QWidget* owner)
    : SummaryWindow(owner,
                    {QString::fromUtf8(" Riepilogo impegni scaduti e non assolti"),
                     [](const TScheda& card, QDate today) { return Rules::expired(card, today); },
                     QString::fromUtf8("Riepilogo impegni scaduti e non assolti")},
                    s_lastSearch) {}
