// The export window of the month chosen in the calendar.
#pragma once
#include "export/ExportWindow.h"

// The reservations of the month chosen in the startup screen's calendar, by arrival.
class TfrmExpMensili : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpMensili(QWidget* owner);
};
