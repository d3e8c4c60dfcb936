// The export window of the imminent reservations.
#pragma once
#include "export/ExportWindow.h"

// The imminent reservations by arrival, exported to "Prenotazioni_Imminenti.xls".
class TfrmExpImminenti : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpImminenti(QWidget* owner);
};
