// Impostazioni → Richieste: how the mailbox of the booking requests is reached.
#pragma once
#include "store/MailboxSettings.h"

#include <QSslCertificate>
#include <QWidget>

#include <memory>

namespace Ui {
class MailboxPage;
}
class MailboxWorker;

// The settings window's Richieste tab: server, port, encryption, user, folder, sender filter and how
// often the mailbox is looked at, saved as every section is (checked first, refused at its field);
// the password goes to the system's credential store, never to the store or a file, and the tab says
// when the system has none. Prova la connessione looks at the mailbox at once, on a worker, with the
// data as typed; a certificate the system does not trust is shown with its fingerprint, to be trusted
// explicitly. Modulo per il sito writes the booking form for the restaurant's website.
class MailboxPage : public QWidget {
    Q_OBJECT
public:
    explicit MailboxPage(QWidget* parent = nullptr);
    ~MailboxPage() override;

    // Reads the store's copy into the fields.
    void load();
    // True when the fields were saved (the password is handed to the credential store, which answers
    // later: the status line tells).
    bool save();
    bool changed() const;
    void cmdProvaClick();
    // Modulo per il sito: the website's booking form written to Modulo_Prenotazione.html.
    void cmdModuloClick();
    // Fidati del certificato: the certificate the server showed, which the system does not trust, is
    // trusted for this server once the owner has compared its fingerprint (kept with Salva).
    void cmdFidatiClick();

signals:
    // A sentence for the window's status line.
    void status(const QString& text);

private:
    MailboxSettings::Mailbox fromFields() const;
    void show(const MailboxSettings::Mailbox& mailbox);
    void askCredentials(const MailboxSettings::Mailbox& mailbox);
    // The certificate trusted for the server in the fields, or the one just offered, with its fingerprint.
    void showCertificate();

    std::unique_ptr<Ui::MailboxPage> ui;
    MailboxSettings::Mailbox m_shown; // as the store had it when the fields were filled
    bool m_passwordTyped = false;
    QByteArray m_trusted;      // PEM: the certificate trusted …
    QString m_trustedFor;      // … for this server ("host:port")
    QSslCertificate m_offered; // shown by the server at the last try, trusted by nobody
    QString m_offeredFor;
    QString m_tried;           // the server of the try under way
    MailboxWorker* m_worker;
};
