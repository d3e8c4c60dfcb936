// The archive's customers in the editor: their names offered while typing, what the store knows of them.
#pragma once
#include "archive/TScheda.h"

class CustomerBook;
class CustomerCompletion;
class CustomerProfiles;
class EditorStore;
class QWidget;

namespace Ui {
class TfrmArchivio_Scadenze;
}

// The name field's completion from the names of past cards, with the store's no-shows and VIP mark on
// the customer line and the allergies under it. Made after the field rules, so that the completion
// sees the name field's keys first. The pieces belong to the editor window.
class EditorCustomers {
public:
    EditorCustomers(QWidget* window, Ui::TfrmArchivio_Scadenze* ui, EditorStore* store);

    // The window was shown: the customers read afresh, on a worker thread.
    void rebuild(const QString& folder);
    // The card on screen now stands at position (0: a new card): the line counts the customer's other cards.
    void cardShown(int position);
    void cardSaved(int position, const TScheda& card);

private:
    CustomerBook* m_book;
    CustomerCompletion* m_completion;
    CustomerProfiles* m_profiles;
};
