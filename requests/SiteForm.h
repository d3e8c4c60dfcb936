// Impostazioni → Richieste: the booking form for the restaurant's website, written to a file.
#pragma once
#include <QString>

class QWidget;

namespace SiteForm {

// Writes Modulo_Prenotazione.html into the data folder from the saved settings: asked first when the
// file is there already, under its name only once complete (an existing file stays as it was when the
// write fails, and one that may not be written is never replaced), then offered to be opened. Every
// failure is told in a box. Returns a sentence for the status line (empty when nothing was written).
QString write(QWidget* owner);

} // namespace SiteForm
