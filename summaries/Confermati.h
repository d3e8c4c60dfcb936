// The summary of the cards still to be fulfilled.
#pragma once
#include "summaries/SummaryWindow.h"

// The cards still to be fulfilled, whatever their date.
class TfrmConfermati : public SummaryWindow {
    Q_OBJECT
public:
    explicit TfrmConfermati(QWidget* owner);

private:
    static QString s_lastSearch; // the last search text of this class
};
