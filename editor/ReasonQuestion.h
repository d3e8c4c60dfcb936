// The question asking why a booking was cancelled.
#pragma once
#include "platform/Form.h"

#include <QString>

#include <optional>

class QLineEdit;

// Asks why a booking was cancelled. The reason may stay empty; Annulla (or Esc) gives none at all.
class TfrmMotivo : public ModalForm {
    Q_OBJECT
public:
    TfrmMotivo(QWidget* owner, const QString& reason);
    QString reason() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_reason;
};

namespace ReasonQuestion {
// The reason typed, or none when the owner stepped back.
std::optional<QString> ask(QWidget* owner, const QString& reason);
} // namespace ReasonQuestion
