// Impostazioni → Richieste: how the mailbox of the booking requests is reached.
#include "requests/MailboxPage.h"
#include "ui_MailboxPage.h"

#include "inbox/BookingForm.h"
#include "inbox/MailboxCheck.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Look.h"
#include "requests/Credentials.h"
#include "requests/SiteForm.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"

// Edits the mailbox settings, saves them and tries them out against the server. load() fills the
// fields and remembers that copy, fromFields() turns the fields back into a mailbox, and
// changed(), save() and the connection test all start from it. A test runs on the worker, whose
// report may bring a certificate the system does not trust; once accepted, it travels with the
// mailbox as long as the fields name the same server. The password goes its own way, through
// Credentials, and its answers arrive after the calling method has returned.
MailboxPage::MailboxPage(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::MailboxPage>()), m_worker(new MailboxWorker(this)) {
    ui->setupUi(this);
    // The order matters: the general font goes to each child first, then the labels tied to a
    // field turn bold and the notes shrink. Run later, this loop would undo both.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(Look::font(QStringLiteral("Tahoma"), 12));
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy())
            l->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    for (QLabel* note : {ui->lblMittentiNota, ui->lblRichiesteNota, ui->lblProva})
        note->setFont(Look::font(QStringLiteral("Tahoma"), 10));
    ui->txtMittenti->setAccessibleName(QStringLiteral("Solo dai mittenti"));
    const std::tuple<ClickablePicture*, QString, QString> commands[] = {
        {ui->cmdProva, QStringLiteral("Prova la connessione"),
         QStringLiteral("Controlla subito la casella con i dati scritti: le mail nuove diventano richieste.")},
        {ui->cmdFidati, QStringLiteral("Fidati del certificato"),
         QStringLiteral("Accetta il certificato mostrato dal server, dopo averne confrontato l'impronta con quella "
                        "data dal fornitore della casella.")},
        {ui->cmdModulo, QStringLiteral("Modulo per il sito"),
         QStringLiteral("Scrive il file %1 con il modulo di prenotazione per il sito del ristorante, dalle "
                        "impostazioni salvate: le richieste che manda arrivano per e-mail.")
             .arg(QString::fromLatin1(BookingForm::FileName))},
    };
    for (const auto& [command, name, hint] : commands) {
        command->setAccessibleName(name);
        command->setToolTip(hint);
        command->setAccessibleDescription(hint);
        connect(command, &ClickablePicture::hovered, this, [this, hint] { emit status(hint); });
    }
    connect(ui->cmdProva, &ClickablePicture::clicked, this, &MailboxPage::cmdProvaClick);
    connect(ui->cmdModulo, &ClickablePicture::clicked, this, &MailboxPage::cmdModuloClick);
    connect(ui->cmdFidati, &ClickablePicture::clicked, this, &MailboxPage::cmdFidatiClick);
    QFont typewriter = Look::font(QStringLiteral("Courier New"), 10);
    typewriter.setStyleHint(QFont::TypeWriter);
    ui->lblCertificato->setFont(typewriter);
    ui->lblCertificato->setAccessibleName(QStringLiteral("Impronta del certificato del server"));
    // Another server is not the one a certificate was trusted for.
    connect(ui->txtServer, &QLineEdit::textChanged, this, &MailboxPage::showCertificate);
    connect(ui->txtPortaCasella, &QSpinBox::valueChanged, this, &MailboxPage::showCertificate);
    // textEdited fires only for the user's typing, so the clear() in show() and save() does not
    // count as a new password.
    connect(ui->txtPassword, &QLineEdit::textEdited, this, [this] { m_passwordTyped = true; });
    // activated fires only when the user chooses, so show() can set the encryption without
    // replacing the port it has just filled in.
    connect(ui->cboSicurezza, &QComboBox::activated, this, [this](int index) {
        // The usual port of the other encryption, while the port is still the usual one.
        const int usual = index == 0 ? 993 : 143;
        // Choosing the second entry turns 993 into 143, while a port such as 1993, typed on
        // purpose, stays.
        if (ui->txtPortaCasella->value() == 993 || ui->txtPortaCasella->value() == 143)
            ui->txtPortaCasella->setValue(usual);
    });
    connect(m_worker, &MailboxWorker::finished, this, [this](const MailboxCheck::Report& report) {
        ui->lblProva->setText(report.status);
        ui->lblProva->setToolTip(report.status);
        ui->lblProva->setStyleSheet(report.ok ? QStringLiteral("color: #1e6b3c;") : QStringLiteral("color: #b00020;"));
        // A report without such a certificate carries a null one, which withdraws an earlier
        // offer. The offer is tied to the server that was tried, since the fields may have changed
        // in the meantime.
        m_offered = report.untrusted;
        m_offeredFor = m_tried;
        showCertificate();
        emit status(report.status);
    });
    load();
}

MailboxPage::~MailboxPage() = default;

void MailboxPage::load() {
    MailboxSettings::Mailbox mailbox;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Read, 1000);
        if (store.canRead())
            mailbox = MailboxSettings::load(store.db());
    } catch (const StoreError&) {
    }
    // The copy that changed() compares the fields with.
    m_shown = mailbox;
    show(mailbox);
    askCredentials(mailbox);
}

void MailboxPage::show(const MailboxSettings::Mailbox& m) {
    ui->txtServer->setText(m.host);
    ui->txtPortaCasella->setValue(m.port);
    ui->cboSicurezza->setCurrentIndex(m.security == Imap::Security::StartTls ? 1 : 0);
    ui->txtUtente->setText(m.user);
    ui->txtCartella->setText(m.folder);
    ui->txtMittenti->setPlainText(m.senders.join(QLatin1Char('\n')));
    // Brings a stored value into range: 0 becomes 1, 2000 becomes 1440.
    ui->txtOgni->setValue(qBound(1, m.everyMinutes, 1440));
    ui->txtPassword->clear();
    m_passwordTyped = false;
    m_trusted = m.trusted;
    m_trustedFor = MailboxSettings::serverKey(m);
    m_offered = {};
    // Filling the server and port above may already have called this, with the previous
    // certificate still in place; this last call shows the final state.
    showCertificate();
}

void MailboxPage::showCertificate() {
    const QString server = MailboxSettings::serverKey(fromFields());
    // In two lines of sixteen: easier to compare with what the provider gives.
    const auto shown = [](const QSslCertificate& c) {
        const QString f = Imap::fingerprint(c);
        // Sixteen pairs of digits with fifteen separators take 16 × 2 + 15 = 47 characters. The
        // separator at index 47 gives way to the line break, and the second half starts at 48.
        return f.left(47) + u'\n' + f.mid(48);
    };
    // An offer counts only while the fields name the server that made it: editing the host or port
    // hides the command, and typing the old value back shows it again. An offer also takes
    // precedence over a certificate already trusted.
    const bool offered = !m_offered.isNull() && m_offeredFor == server;
    ui->cmdFidati->setVisible(offered);
    QString text;
    if (offered)
        text = QStringLiteral("Impronta SHA-256 del certificato:\n") + shown(m_offered);
    else if (const QList<QSslCertificate> trusted = QSslCertificate::fromData(m_trusted, QSsl::Pem);
             !trusted.isEmpty() && m_trustedFor == server)
        text = QStringLiteral("Certificato di cui vi fidate:\n") + shown(trusted.first());
    ui->lblCertificato->setText(text);
    ui->lblCertificato->setVisible(!text.isEmpty());
}

void MailboxPage::cmdFidatiClick() {
    if (m_offered.isNull())
        return;
    const QString question =
        QStringLiteral("Fidarsi del certificato del server %1?\r\n\r\nImpronta SHA-256:\r\n%2\r\n\r\nFidatevi solo se è "
                       "la stessa che vi dà il fornitore della casella. Da ora la casella è letta con questo "
                       "certificato: se il server ne presenterà un altro che il sistema non riconosce, la connessione "
                       "sarà rifiutata.")
            .arg(ui->txtServer->text().trimmed(), Imap::fingerprint(m_offered));
    if (Dialogs::show(this, Dialogs::Kind::Confirmation, question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No,
                      Dialogs::No) != Dialogs::Yes)
        return;
    // Trusted in memory only until save() writes it with the mailbox. The server key comes from
    // the offer, not from the fields.
    m_trusted = m_offered.toPem();
    m_trustedFor = m_offeredFor;
    // Without an offer, showCertificate() hides the command and shows the same certificate as the
    // trusted one.
    m_offered = {};
    showCertificate();
    emit status(QStringLiteral("Richieste: il certificato del server è accettato; con Salva è conservato."));
    cmdProvaClick(); // tried again at once, with the certificate trusted
}

// Whether a password is kept, and whether the system can keep one at all.
void MailboxPage::askCredentials(const MailboxSettings::Mailbox& mailbox) {
    if (!mailbox.isSet()) {
        ui->lblCredenziali->clear();
        return;
    }
    Credentials::read(this, MailboxSettings::passwordKey(mailbox), [this](const Credentials::Answer& answer) {
        // The password itself is never put in the field: the placeholder only tells that one is
        // kept.
        ui->txtPassword->setPlaceholderText(
            answer.ok && !answer.password.isEmpty() ? QStringLiteral("conservata dal sistema") : QString());
        ui->lblCredenziali->setText(answer.ok ? QString() : answer.problem);
        ui->lblCredenziali->setStyleSheet(QStringLiteral("color: #b00020;"));
    });
}

MailboxSettings::Mailbox MailboxPage::fromFields() const {
    MailboxSettings::Mailbox m;
    m.host = ui->txtServer->text().trimmed();
    m.port = ui->txtPortaCasella->value();
    m.security = ui->cboSicurezza->currentIndex() == 1 ? Imap::Security::StartTls : Imap::Security::Tls;
    m.user = ui->txtUtente->text().trimmed();
    m.folder = ui->txtCartella->text().trimmed();
    // One sender a line; blank lines are dropped, so a trailing line break adds no empty sender.
    for (const QString& line : ui->txtMittenti->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            m.senders << line.trimmed();
    m.everyMinutes = ui->txtOgni->value();
    // Trusted for one server only.
    m.trusted = MailboxSettings::serverKey(m) == m_trustedFor ? m_trusted : QByteArray();
    return m;
}

bool MailboxPage::changed() const {
    // The password is not among the mailbox's fields, so typing in it counts separately, even when
    // the field ends up empty.
    return m_passwordTyped || !(fromFields() == m_shown);
}

bool MailboxPage::save() {
    const MailboxSettings::Mailbox mailbox = fromFields();
    if (const auto problem = MailboxSettings::check(mailbox)) {
        Dialogs::warning(this, QStringLiteral("Attenzione: ") + problem->message);
        // The two arrays run in parallel: a problem on "port", at index 1, moves the focus to the
        // port field. A name not listed here leaves the focus where it is.
        QWidget* const fields[] = {ui->txtServer,   ui->txtPortaCasella,    ui->txtUtente,
                                   ui->txtCartella, ui->txtMittenti, ui->txtOgni};
        const char* const names[] = {"host", "port", "user", "folder", "senders", "everyMinutes"};
        for (size_t i = 0; i < std::size(fields); ++i)
            if (problem->field == QLatin1String(names[i]))
                fields[i]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    QString failure;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Write);
        // Taken before the check, so that a store which cannot be written leaves its reason here
        // for the message below.
        failure = store.problem();
        if (store.canWrite()) {
            MailboxSettings::save(store.db(), mailbox);
            failure.clear();
        }
    } catch (const StoreError& e) {
        failure = QStringLiteral("Motivo: %1.").arg(StoreText::reason(e));
    }
    if (!failure.isEmpty()) {
        Dialogs::error(this, QStringLiteral("Attenzione: le impostazioni della casella non si possono salvare nel file "
                                            "%1; nulla è stato cambiato.\n\n%2")
                                 .arg(QString::fromLatin1(Store::FileName), failure));
        return false;
    }
    // From here on the saved values are the ones to compare with, so changed() no longer reports
    // them.
    m_shown = mailbox;
    emit status(QStringLiteral("Richieste: impostazioni salvate."));
    // An untouched field leaves the kept password alone. One typed in and then emptied passes an
    // empty password, which removes the kept one.
    if (m_passwordTyped && mailbox.isSet()) {
        const QString password = ui->txtPassword->text();
        Credentials::write(this, MailboxSettings::passwordKey(mailbox), password,
                           [this](const Credentials::Answer& answer) {
                               ui->lblCredenziali->setText(answer.ok ? QString() : answer.problem);
                               emit status(answer.ok ? QStringLiteral("Richieste: impostazioni salvate, la password "
                                                                      "è conservata dal sistema.")
                                                     : answer.problem);
                           });
    }
    // The text was already copied for the write above, so the field can be emptied while that is
    // still under way.
    ui->txtPassword->clear();
    m_passwordTyped = false;
    askCredentials(mailbox);
    return true;
}

void MailboxPage::cmdProvaClick() {
    const MailboxSettings::Mailbox mailbox = fromFields();
    if (!mailbox.isSet()) {
        Dialogs::warning(this, QStringLiteral("Attenzione: indicare il server della casella di posta."));
        ui->txtServer->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const auto problem = MailboxSettings::check(mailbox)) {
        Dialogs::warning(this, QStringLiteral("Attenzione: ") + problem->message);
        return;
    }
    // One look at a time: a click during a running one changes nothing, not even the server noted
    // in m_tried.
    if (m_worker->running())
        return;
    ui->lblProva->setText(QStringLiteral("Connessione in corso…"));
    ui->lblProva->setStyleSheet(QString());
    // Noted now because the report comes later, when the fields may already name another server.
    m_tried = MailboxSettings::serverKey(mailbox);
    // Holds its own copy of the mailbox, so edits made while the password is being read do not
    // change what is tried.
    const auto run = [this, mailbox](const QString& password) {
        MailboxCheck::Options options = MailboxSettings::options(mailbox);
        // When the settings cannot be had, the look goes on with what options() gave.
        if (const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250))
            options.settings = *settings;
        m_worker->start(options, password, AppEnv::dataFolder());
    };
    // A typed password is used as it stands, even empty, so it can be tried before it is saved.
    if (m_passwordTyped) {
        run(ui->txtPassword->text());
        return;
    }
    Credentials::read(this, MailboxSettings::passwordKey(mailbox), [this, run](const Credentials::Answer& answer) {
        if (!answer.ok) {
            ui->lblProva->setText(answer.problem);
            return;
        }
        run(answer.password);
    });
}

// An empty result leaves the status line as it was.
void MailboxPage::cmdModuloClick() {
    const QString done = SiteForm::write(this);
    if (!done.isEmpty())
        emit status(done);
}
