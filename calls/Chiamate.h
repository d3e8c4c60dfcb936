// The calls window "Chiamate".
#pragma once
#include "platform/Form.h"
#include "store/CallLog.h"

#include <memory>
#include <vector>

namespace Ui {
class TfrmChiamate;
}

// The day's calls with their time, number, customer and whether they were answered; above them the
// calls of earlier days still to call back. A call to call back is marked until Richiamato or Ignora.
class TfrmChiamate : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmChiamate(QWidget* owner);
    ~TfrmChiamate() override;

    void cmdRichiamatoClick();
    void cmdIgnoraClick();
    void cmdGuidaClick();
    void cmdEsciClick();

private:
    void load();
    void setMark(CallLog::Mark mark);

    std::unique_ptr<Ui::TfrmChiamate> ui;
    std::vector<CallLog::Call> m_calls; // as the rows show them
};
