// The box that tells a place has come free for someone waiting.
#pragma once
#include "service/Settings.h"
#include "store/WaitingList.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class TfrmPostoLibero;
}

// "Si è liberato un posto…": a box that does not block the window under it (the save or the outcome
// that freed the place is done already) and closes itself. It lists the waiting entries that now
// fit, with the arrival that fits each; WhatsApp writes to the one chosen, Trasforma in prenotazione
// opens the editor with a new card for them.
class TfrmPostoLibero : public QDialog {
    Q_OBJECT
public:
    TfrmPostoLibero(QWidget* owner, const QString& text, std::vector<WaitingList::Entry> entries,
                    std::vector<int> arrivals, Settings::All settings);
    ~TfrmPostoLibero() override;

    void cmdWhatsAppClick();
    void cmdTrasformaClick();
    void cmdEsciClick();

private:
    int chosen() const;

    std::unique_ptr<Ui::TfrmPostoLibero> ui;
    std::vector<WaitingList::Entry> m_entries;
    std::vector<int> m_arrivals;
    Settings::All m_settings;
};
