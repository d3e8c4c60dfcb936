// The confirmation's checks, text and addresses, made from the editor's fields as they stand.
#include "editor/Confirmation.h"
#include "ui_Archivio_Scadenze.h"

#include "archive/Text.h"
#include "editor/GuestLanguage.h"
#include "messages/GuestMessages.h"
#include "messages/Mailto.h"
#include "messages/WhatsApp.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "store/SettingsCache.h"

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

// The settings the message is written by (a store that cannot be read: none, and today's words).
std::shared_ptr<const Settings::All> settings() {
    return SettingsCache::current(AppEnv::dataFolder());
}

// In the customer's language, when they have one (the profile's); as ever otherwise.
QString body(const Ui::TfrmArchivio_Scadenze* ui, Messages::Kind kind) {
    const auto restaurant = settings();
    const auto language = restaurant ? GuestLanguage::of(AppEnv::dataFolder(), ui->txtContatto->text()) : std::nullopt;
    if (!language)
        return ConfirmationBody(ui->txtContatto->text(), ui->txtCel->text(), ui->txtData->text(),
                                ui->txtOreApp->currentText(), ui->txtMinutiApp->currentText());
    return Messages::confirmation(*restaurant, kind, language, ui->txtContatto->text(), ui->txtCel->text(),
                                  ui->txtData->text(), ui->txtOreApp->currentText(), ui->txtMinutiApp->currentText());
}

} // namespace

Checks emailChecks(const Ui::TfrmArchivio_Scadenze* ui) {
    return Checks{{ui->txtEmail, QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione al "
                                                   "cliente è necessario indicare l'indirizzo di posta "
                                                   "elettronica.")}} +
           common(ui);
}

QString emailAddress(const Ui::TfrmArchivio_Scadenze* ui) {
    const auto restaurant = settings();
    const auto language = restaurant ? GuestLanguage::of(AppEnv::dataFolder(), ui->txtContatto->text()) : std::nullopt;
    const QString subject = language ? GuestMessages::confirmationSubject(*restaurant, language)
                                     : QStringLiteral("Conferma prenotazione tavoli");
    // Each part is percent-encoded on its own, so the mail program gets back exactly these texts.
    const QString address =
        MailtoAddress(Trimmed(ui->txtEmail->text()), subject, body(ui, Messages::Kind::ConfirmationEmail));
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
    return WhatsAppAddress(number, body(ui, Messages::Kind::ConfirmationWhatsApp));
}

} // namespace Confirmation
