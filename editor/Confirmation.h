// The confirmation the editor hands to the customer, by e-mail or WhatsApp: what it needs, what it says.
#pragma once
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace Ui {
class TfrmArchivio_Scadenze;
}

namespace Confirmation {

using Checks = QList<std::pair<QWidget*, QString>>;

// The fields an e-mail confirmation needs, the address first, each with its warning.
Checks emailChecks(const Ui::TfrmArchivio_Scadenze* ui);
// The quoted mailto: address with the subject and the body, as the desktop opens it.
QString emailAddress(const Ui::TfrmArchivio_Scadenze* ui);

// The customer's number as WhatsApp takes it; without one, the warning, the focus on the telephone
// field, and nothing.
std::optional<QString> whatsAppNumber(QWidget* parent, const Ui::TfrmArchivio_Scadenze* ui);
// The fields a WhatsApp confirmation needs besides the number, each with its warning.
Checks whatsAppChecks(const Ui::TfrmArchivio_Scadenze* ui);
// The chat with that number, the confirmation ready to send.
QString whatsAppAddress(const Ui::TfrmArchivio_Scadenze* ui, const QString& number);

} // namespace Confirmation
