// The export window of the imminent reservations.
#include "export/ExpImminenti.h"

#include "export/ExportGridModel.h"

// Describes the imminent bookings to the shared export window; the constructor body is empty, so
// the base class does all the work. Values are matched by position, and those after the column
// list are left to their defaults.
TfrmExpImminenti::TfrmExpImminenti(QWidget* owner)
    : ExportWindow(owner, "TfrmExpImminenti",
                   {
                       QStringLiteral(" Prenotazioni imminenti"),
                       QStringLiteral(":/art/export/logo_imminenti.svg"),
                       ExportWindowKind::Selection::Imminent,
                       HelpTopic::Visualizzazione,
                       QStringLiteral("Prenotazioni_Imminenti.xls"),
                       QStringLiteral("Prenotazioni imminenti"),
                       {ExportColumns::Dettagli, ExportColumns::Contatto, ExportColumns::Cel, ExportColumns::Codice},
                   }) {}
