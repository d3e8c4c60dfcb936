// The editor's date dialog "Importazione data".
#pragma once
#include "platform/Form.h"

#include <memory>

class QLabel;

namespace Ui {
class TfrmCalendario;
}

// The date dialog of the editor: a month calendar opened on today; "Importa" writes the chosen date
// into the editor's arrival date when the caller marker says "data", "Annulla" leaves it alone. It
// shows the busy and closed days as the startup calendar does, and the card's own date.
class TfrmCalendario : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* owner);
    ~TfrmCalendario() override;

    // The hidden caller marker: the opener writes what the dialog is for.
    QLabel* lblMemory() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void btnImportaDataClick();
    void btnAnnullaClick();

    std::unique_ptr<Ui::TfrmCalendario> ui;
};
