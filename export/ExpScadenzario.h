// The export window of the whole archive.
#pragma once
#include "export/ExportWindow.h"

// The whole archive in archive order, exported to "Riepilogo_Prenotazioni.xls".
class TfrmExpScadenzario : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpScadenzario(QWidget* owner);
};
