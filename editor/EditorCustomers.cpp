// The editor's customer help put together: the customer book, the name completion and the profiles.
#include "editor/EditorCustomers.h"
#include "ui_Archivio_Scadenze.h"

#include "customers/CustomerBook.h"
#include "editor/CustomerCompletion.h"
#include "editor/CustomerProfiles.h"

EditorCustomers::EditorCustomers(QWidget* window, Ui::TfrmArchivio_Scadenze* ui, EditorStore* store) {
    m_book = new CustomerBook(window);
    m_completion = new CustomerCompletion({ui->txtContatto, ui->txtTel, ui->txtEmail, ui->lblCliente}, m_book, window);
    // What the store knows of the customer: no-shows and VIP on the customer line, allergies under it.
    m_profiles = new CustomerProfiles(ui->txtContatto, ui->lblAllergie, ui->cmdProfilo, store, window);
    m_completion->setFacts([profiles = m_profiles](const QString& name) {
        const CustomerProfiles::Known known = profiles->knownOf(name);
        return CustomerCompletion::Facts{known.noShows, known.vip};
    });
    QObject::connect(m_profiles, &CustomerProfiles::profileChanged, m_completion,
                     &CustomerCompletion::showCustomerLine);
}

void EditorCustomers::rebuild(const QString& folder) {
    m_book->rebuild(folder);
}

void EditorCustomers::cardShown(int position) {
    m_completion->cardShown(position);
}

void EditorCustomers::cardSaved(int position, const TScheda& card) {
    m_book->cardSaved(position, card);
}
