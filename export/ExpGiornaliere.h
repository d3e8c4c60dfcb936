// The export window of the day chosen in the calendar.
#pragma once
#include "export/ExportWindow.h"

// The reservations of the day chosen in the startup screen's calendar, by arrival.
class TfrmExpGiornaliere : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpGiornaliere(QWidget* owner);
};
