// A new card made from a booking request: the fields it fills, the request linked and the reply prepared by its save.
#pragma once
#include "archive/TScheda.h"
#include "store/Requests.h"

namespace Ui {
class TfrmArchivio_Scadenze;
}

class RequestHandOver {
public:
    explicit RequestHandOver(Ui::TfrmArchivio_Scadenze* ui) : m_ui(ui) {}

    // What was read of the request (day, time, meal by the hour, persons, name, telephone, e-mail,
    // notes) into the blank card on screen; a field not read stays empty for the user to fill.
    void fill(const Requests::Entry& entry, const QString& meal);
    void forget();
    // The card was filed at position: the request is accepted as that card, and the confirmation is
    // prepared in the mail program (or WhatsApp for a telephone only) with the card's own fields.
    void cardSaved(int position, const TScheda& card);

private:
    Ui::TfrmArchivio_Scadenze* m_ui;
    qint64 m_request = 0; // the request the card on screen is made from; 0: none
};
