// The export window of the day chosen in the calendar.
#include "export/ExpGiornaliere.h"

#include "archive/Formats.h"
#include "export/ExportGridModel.h"

// Builds the shared export window for one day's bookings by handing its base class a single
// description, matched by position: texts, logo, selection, file name and a list of columns.
TfrmExpGiornaliere::TfrmExpGiornaliere(QWidget* owner)
    : ExportWindow(owner, "TfrmExpGiornaliere",
                   {
                       QStringLiteral(" Prenotazioni del giorno"),
                       QStringLiteral(":/art/export/logo_giorno.svg"),
                       ExportWindowKind::Selection::Day,
                       HelpTopic::Visualizzazione,
                       QStringLiteral("Prenotazioni_Giornaliere.xls"),
                       QStringLiteral("Prenotazioni del giorno"),
                       {ExportColumns::Dettagli, ExportColumns::Contatto, ExportColumns::Tel, ExportColumns::Codice},
                       100,
                       true, // the day sheet
                   }) {
    // Runs only once the base constructor has finished, so nothing that constructor does can rely
    // on this call.
    Formats::applyProgramFormats(); // FormCreate
}
