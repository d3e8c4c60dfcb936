// The summary of the fulfilled cards.
#pragma once
#include "summaries/SummaryWindow.h"

// The fulfilled cards, whatever their date.
class TfrmAssolti : public SummaryWindow {
    Q_OBJECT
public:
    explicit TfrmAssolti(QWidget* owner);

private:
    static QString s_lastSearch; // the last search text of this class
};
