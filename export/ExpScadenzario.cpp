// The export window of the whole archive.
#include "export/ExpScadenzario.h"

#include "export/ExportGridModel.h"

// Describes an export of the whole archive to the shared window, with no work of its own beyond
// that. Its column list leaves out Codice, which the day, month and imminent windows include;
// later values keep their defaults.
TfrmExpScadenzario::TfrmExpScadenzario(QWidget* owner)
    : ExportWindow(owner, "TfrmExpScadenzario",
                   {
                       QStringLiteral(" Esportazione archivio prenotazioni"),
                       QStringLiteral(":/art/export/logo_esportazione.svg"),
                       ExportWindowKind::Selection::Archive,
                       HelpTopic::ExpScadenzario,
                       QStringLiteral("Riepilogo_Prenotazioni.xls"),
                       QStringLiteral("Riepilogo Prenotazioni"),
                       {ExportColumns::Dettagli, ExportColumns::Contatto, ExportColumns::Tel},
                   }) {}
