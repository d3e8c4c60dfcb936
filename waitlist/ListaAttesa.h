// The waiting list window.
#pragma once
#include "platform/Form.h"
#include "service/Settings.h"
#include "store/WaitingList.h"

#include <QHash>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TfrmListaAttesa;
}

// The waiting list: who asked for a table the restaurant could not give, for a day or for every day
// to come. Entries are added, changed and removed here; WhatsApp writes to the customer, and
// Trasforma in prenotazione closes the window and leaves the entry to the opener, which opens the
// editor with it (nothing is saved until Salva there). Days already past are not shown; their
// entries stay in the store.
class TfrmListaAttesa : public ModalForm {
    Q_OBJECT
public:
    // day: the day shown first (the calendar's); all coming days when invalid.
    TfrmListaAttesa(QWidget* owner, QDate day = {});
    ~TfrmListaAttesa() override;

    void FormShow();
    void cmdAggiungiClick();
    void cmdModificaClick();
    void cmdEliminaClick();
    void cmdWhatsAppClick();
    void cmdTrasformaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

    // The request to show chosen when the window opens (the plan's side panel opens one this way).
    void chooseOnShow(qint64 id) { m_chooseOnShow = id; }

    // The entry chosen for Trasforma in prenotazione, once the window has closed on it.
    std::optional<WaitingList::Entry> toBook() const { return m_toBook; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // showChosen: the entry chosen again is put in the fields (not while following another copy,
    // where the user may be typing in them).
    void fill(bool showChosen = true);
    // Lists the entries again after another copy of the program wrote to the store.
    void follow();
    void showEntry(const WaitingList::Entry& entry);
    void clearFields();
    WaitingList::Entry fromFields() const;
    const WaitingList::Entry* selected() const;
    // Runs a change on the store; false (and the reason told) when it cannot be written.
    bool write(const std::function<void(Sql::Database&)>& change);
    void selectId(qint64 id);
    void tellRemovedElsewhere(const WaitingList::Entry& removed);
    bool settleStale(const WaitingList::Stale& stale, const WaitingList::Entry& loaded, const WaitingList::Entry* ours);
    // A request for a day or meal the restaurant has closed is asked about first; true to go on.
    bool acceptIfClosed(const WaitingList::Entry& entry);
    // The list turned to the entry's day when it shows another one; true when it was.
    bool turnToDayOf(const WaitingList::Entry& entry);

    std::unique_ptr<Ui::TfrmListaAttesa> ui;
    Settings::All m_settings;
    std::vector<WaitingList::Entry> m_entries; // as listed
    std::optional<WaitingList::Entry> m_toBook;
    // The request the fields were showing when another computer removed it (none chosen since).
    std::optional<WaitingList::Entry> m_removedElsewhere;
    // The fields as last filled (an entry, id 0 for the empty form): what differs from it is typing.
    WaitingList::Entry m_inFields;
    QDate m_firstDay;
    qint64 m_chooseOnShow = 0;
    QHash<QObject*, QString> m_hints;
};
