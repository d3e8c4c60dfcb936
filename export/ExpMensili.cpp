// The export window of the month chosen in the calendar.
#include "export/ExpMensili.h"

#include "archive/Formats.h"
#include "export/ExportGridModel.h"

// Describes one month's bookings to the shared export window by position, with the same column
// list as the window for a single day but its own number after it.
TfrmExpMensili::TfrmExpMensili(QWidget* owner)
    : ExportWindow(owner, "TfrmExpMensili",
                   {
                       QStringLiteral(" Prenotazioni del mese"),
                       QStringLiteral(":/art/export/logo_mese.svg"),
                       ExportWindowKind::Selection::Month,
                       HelpTopic::Visualizzazione,
                       QStringLiteral("Prenotazioni_Mensili.xls"),
                       QStringLiteral("Prenotazioni del mese"),
                       {ExportColumns::Dettagli, ExportColumns::Contatto, ExportColumns::Tel, ExportColumns::Codice},
                       120,
                   }) {
    // In the body, hence after the whole base window has been constructed.
    Formats::applyProgramFormats(); // FormCreate
}
