// The two windows that live for the whole run.
#pragma once
// The two windows that live for the whole run; the others reach them only through these references.
class TfrmAvvio;
class TfrmArchivio_Scadenze;
class DayBook;

extern TfrmAvvio* frmAvvio;
extern TfrmArchivio_Scadenze* frmArchivio_Scadenze;
// The cards of each date, for every window that asks about a day; lives as long as the two windows.
extern DayBook* dayBook;

namespace WindowSet {
// Creates the long-lived windows in the program's order: the startup screen first (its creation
// fixes the program-wide formats), then the editor. The windows opened on demand are created by
// their openers, each time anew.
void create();
// Destroys them (the program does so at the end; tests between cases).
void destroy();
} // namespace WindowSet
