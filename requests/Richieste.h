// The booking requests window.
#pragma once
#include "platform/Form.h"
#include "store/Requests.h"

#include <optional>
#include <vector>

namespace Ui {
class TfrmRichieste;
}

// The booking requests that arrived by mail, or were pasted here from a message: newest first, each
// with what was read from it beside its whole text. Choosing one shows at once what a save of it
// would say and what the store knows of the customer. Accetta closes the window and leaves the
// request to the opener, which opens the editor with it (nothing is saved until Salva there, and
// the save links the request to its card and prepares the confirmation); Rifiuta prepares the reply
// with the nearest free times of that day. Incolla richiesta (Ctrl+V) makes a request of the text
// on the clipboard. Scarta (Canc) drops, once confirmed, a message that is no booking.
class TfrmRichieste : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmRichieste(QWidget* owner);
    ~TfrmRichieste() override;

    void FormShow();
    void cmdIncollaClick();
    void cmdAccettaClick();
    void cmdRifiutaClick();
    void cmdScartaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

    // The request chosen for Accetta, once the window has closed on it.
    std::optional<Requests::Entry> toAccept() const { return m_toAccept; }
    // Opens the editor (in place of the startup screen when that is shown) with a new card filled
    // from the request; nothing is saved until Salva.
    static void book(const Requests::Entry& entry);
    // The startup strip's notice: "3 richieste da leggere"; empty for none.
    static QString notice(int toRead);
    // A text as a pasted request, stored; its id (0 when the store cannot be written: told).
    qint64 paste(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill(qint64 choose = 0);
    void showRequest(const Requests::Entry& entry);
    void clearRequest();
    const Requests::Entry* selected() const;
    // A copy of the request chosen; none (and the user asked to choose one) when none is.
    std::optional<Requests::Entry> chosenOr(const QString& what);
    // The state written while the request is still to read; false (and told) otherwise.
    bool answer(const Requests::Entry& entry, Requests::State to);

    std::unique_ptr<Ui::TfrmRichieste> ui;
    std::vector<Requests::Entry> m_entries; // as listed
    std::optional<Requests::Entry> m_toAccept;
};
