// The confirmation's checks, text and addresses, made from the editor's fields as they stand.
#include "editor/Confirmation.h"
#include "ui_Archivio_Scadenze.h"

#include "archive/Text.h"
#include "messages/Mailto.h"
#include "messages/WhatsApp.h"
#include "platform/Dialogs.h"

namespace Confirmation {
namespace {

// The fields every confirmation needs besides the address, with their warnings.
Checks common(const Ui::TfrmArchivio_Scadenze* ui) {
    return {
        {ui->txtContatto, QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione è necessario "
                                            "indicare il nome del cliente.")},
        {ui->txtData, QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione al cliente è "
                                        "necessario indicare la data di arrivo.")},
        {ui->txtCel, QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione al cliente è "
                                       "necessario indicare il numero totale delle persone per cui si è "
                                       "prenotato.")},
    };
}

QString body(const Ui::TfrmArchivio_Scadenze* ui) {
    return ConfirmationBody(ui->txtContatto->text(), ui->txtCel->text(), ui->txtData->text(),
                            ui->txtOreApp->currentText(), ui->txtMinutiApp->currentText());
}

} // namespace

Checks emailChecks(const Ui::TfrmArchivio_Scadenze* ui) {
    return Checks{{ui->txtEmail, QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione al "
                                                   "cliente è necessario indicare l'indirizzo di posta "
                                                   "elettronica.")}} +
           common(ui);
}

QString emailAddress(const Ui::TfrmArchivio_Scadenze* ui) {
    const QString subject = QStringLiteral("Conferma prenotazione tavoli");
    // Each part is percent-encoded on its own, so the mail program gets back exactly these texts.
    const QString address = MailtoAddress(Trimmed(ui->txtEmail->text()), subject, body(ui));
    return QLatin1Char('"') + address + QLatin1Char('"');
}

std::optional<QString> whatsAppNumber(QWidget* parent, const Ui::TfrmArchivio_Scadenze* ui) {
    const std::optional<QString> number = WhatsAppNumber(ui->txtTel->text());
    if (!number) {
        Dialogs::warning(parent, QStringLiteral("Attenzione: inserire un numero di telefono valido."));
        ui->txtTel->setFocus(Qt::OtherFocusReason);
    }
    return number;
}

Checks whatsAppChecks(const Ui::TfrmArchivio_Scadenze* ui) {
    return common(ui);
}

QString whatsAppAddress(const Ui::TfrmArchivio_Scadenze* ui, const QString& number) {
    return WhatsAppAddress(number, body(ui));
}

} // namespace Confirmation
