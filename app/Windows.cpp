// The two windows that live for the whole run.
#include "app/Windows.h"

#include "app/Avvio.h"
#include "calls/CallWatch.h"
#include "editor/Archivio_Scadenze.h"
#include "service/DayBook.h"

TfrmAvvio* frmAvvio = nullptr;
TfrmArchivio_Scadenze* frmArchivio_Scadenze = nullptr;
DayBook* dayBook = nullptr;

namespace WindowSet {

void create() {
    dayBook = new DayBook();
    CallWatch::create(); // before the startup screen, whose strip tells the calls to call back
    frmAvvio = new TfrmAvvio();
    frmArchivio_Scadenze = new TfrmArchivio_Scadenze();
    CallWatch::instance()->applySaved();
}

void destroy() {
    CallWatch::destroy();
    delete frmArchivio_Scadenze;
    frmArchivio_Scadenze = nullptr;
    delete frmAvvio;
    frmAvvio = nullptr;
    delete dayBook; // stops a build under way
    dayBook = nullptr;
}

} // namespace WindowSet
