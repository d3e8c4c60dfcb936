// A new card made from a waiting-list request: the fields it fills, the status line, the request closed by its save.
#pragma once
#include "archive/TScheda.h"
#include "store/WaitingList.h"

namespace Ui {
class TfrmArchivio_Scadenze;
}

class WaitingHandOver {
public:
    explicit WaitingHandOver(Ui::TfrmArchivio_Scadenze* ui) : m_ui(ui) {}

    // Day, meal, arrival, persons, name and telephone from the request into the blank card on
    // screen, the keyboard on the tables, and the status line saying what a save will do.
    void fill(const WaitingList::Entry& entry, int arrival);
    // The card on screen is no longer the one prepared from the request: neither is its status line.
    void forget();
    // The card was filed at position: the request it was made from is booked now.
    void cardSaved(int position, const TScheda& card);

private:
    Ui::TfrmArchivio_Scadenze* m_ui;
    qint64 m_entry = 0; // the waiting list's request the card on screen is made from; 0: none
};
