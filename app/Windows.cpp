#include "app/Windows.h"

#include "app/Avvio.h"
#include "editor/Archivio_Scadenze.h"

TfrmAvvio* frmAvvio = nullptr;
TfrmArchivio_Scadenze* frmArchivio_Scadenze = nullptr;

namespace WindowSet {

void create() {
    frmAvvio = new TfrmAvvio();
    frmArchivio_Scadenze = new TfrmArchivio_Scadenze();
}

void destroy() {
    delete frmArchivio_Scadenze;
    frmArchivio_Scadenze = nullptr;
    delete frmAvvio;
    frmAvvio = nullptr;
}

} // namespace WindowSet
