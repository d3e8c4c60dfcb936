// The summary of the expired cards.
#pragma once
#include "summaries/SummaryWindow.h"

// The cards not fulfilled whose day has passed (a card of today is not listed, whatever its time).
class TfrmScaduti : public SummaryWindow {
    Q_OBJECT
public:
    explicit TfrmScaduti(QWidget* owner);

private:
    static QString s_lastSearch; // the last search text of this class
};
