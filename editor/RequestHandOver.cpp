// How the editor takes a card over from a booking request and answers the request once it is saved.
#include "editor/RequestHandOver.h"
#include "ui_Archivio_Scadenze.h"

#include "archive/Text.h"
#include "editor/GuestLanguage.h"
#include "help/OpenURL.h"
#include "messages/GuestMessages.h"
#include "messages/Mailto.h"
#include "messages/RequestReply.h"
#include "platform/AppEnv.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"

// Carries one booking request from the blank card to the reply that follows its save. fill()
// copies what was read into the editor's fields and remembers the request's id in m_request;
// cardSaved() takes that id, tries to mark the request accepted in the store and opens a prepared
// confirmation. m_request is the only link between the two steps, and forget() breaks it. A
// StoreError from the acceptance changes the message on the panel but does not stop the reply.
void RequestHandOver::fill(const Requests::Entry& entry, const QString& meal) {
    const RequestText::Request& f = entry.fields;
    if (f.day)
        m_ui->txtData->setText(f.day->toString(QStringLiteral("dd/MM/yyyy")));
    if (f.time) {
        m_ui->txtOreApp->setEditText(f.time->toString(QStringLiteral("HH")));
        m_ui->txtMinutiApp->setEditText(f.time->toString(QStringLiteral("mm")));
    }
    m_ui->txtTipologia->setEditText(meal);
    if (f.persons)
        m_ui->txtCel->setText(QString::number(*f.persons));
    // The sender's name stands in only when no name was read; one read as an empty string still
    // counts as read and is used as it is.
    m_ui->txtContatto->setText(f.name.value_or(entry.senderName));
    m_ui->txtTel->setText(f.telephone.value_or(QString()));
    m_ui->txtEmail->setText(f.email.value_or(entry.senderAddress));
    m_ui->txtNote->setText(f.notes.value_or(QString()));
    m_request = entry.id;
    m_ui->txtCausale->setFocus(Qt::OtherFocusReason);
    m_ui->panInfo->setText(QStringLiteral("Nuova scheda dalla richiesta di %1: premere Salva per registrarla.")
                               .arg(m_ui->txtContatto->text().trimmed()));
}

void RequestHandOver::forget() {
    // The panel is cleared only while a request is linked, so a message shown there without one is
    // left alone.
    if (m_request != 0)
        m_ui->panInfo->setText(QString());
    m_request = 0;
}

void RequestHandOver::cardSaved(int position, const TScheda& card) {
    if (m_request == 0)
        return;
    // Taken and zeroed before the store is opened, so a second save of the same card returns
    // above: it neither accepts the request nor prepares the reply again, even when the first
    // acceptance failed.
    const qint64 id = std::exchange(m_request, 0);
    QString said, written;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Write);
        // The request's text goes into a variable outside the try, so the language choice below
        // still has it when the acceptance throws.
        if (store.canRead())
            if (const auto entry = Requests::find(store.db(), id))
                written = entry->text;
        if (store.canWrite() && Requests::accept(store.db(), id, position, card))
            said = QStringLiteral("La richiesta è accettata: ora è la scheda n. %1.").arg(position);
        else
            said = QStringLiteral("La scheda n. %1 è salvata, ma la richiesta non si è potuta segnare come "
                                  "accettata (già risposta su un altro computer, o archivio delle richieste non "
                                  "scrivibile).")
                       .arg(position);
    } catch (const StoreError& e) {
        said = QStringLiteral("La scheda n. %1 è salvata, ma la richiesta non si è potuta segnare come accettata: %2.")
                   .arg(position)
                   .arg(StoreText::reason(e));
    }
    m_ui->panInfo->setText(said);
    // In the guest's language: theirs, or the one their request is written in (kept as theirs now).
    const auto settings = SettingsCache::current(AppEnv::dataFolder());
    const auto language =
        settings ? GuestLanguage::forReply(AppEnv::dataFolder(), Trimmed(card.get(Campo::Contatto)), written, true)
                 : std::nullopt;
    // A language is found only when there are settings, so testing language alone is enough before
    // settings is dereferenced, here and for the subject. Without a language the fixed
    // confirmation text and subject are used.
    const QString body = language ? GuestMessages::acceptanceText(card, *settings, language)
                                  : ConfirmationBody(Trimmed(card.get(Campo::Contatto)), Trimmed(card.get(Campo::Cel)),
                                                     Trimmed(card.get(Campo::Data)), Trimmed(card.get(Campo::OreApp)),
                                                     Trimmed(card.get(Campo::MinutiApp)));
    const QString reply = RequestReply::address(Trimmed(card.get(Campo::Email)), Trimmed(card.get(Campo::Tel)),
                                                language ? GuestMessages::acceptanceSubject(*settings, language)
                                                         : QStringLiteral("Conferma prenotazione tavoli"),
                                                body);
    if (!reply.isEmpty())
        TMisc::Open(reply);
}
