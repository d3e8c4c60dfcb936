// How the mailbox of the booking requests is reached, kept in the store.
#include "store/MailboxSettings.h"

#include "store/Sqlite.h"

#include <QRegularExpression>
#include <QSslCertificate>

namespace MailboxSettings {

// Starts from the defaults of Mailbox and overwrites a member for each row found, so a missing row
// keeps its default, such as port 993 or folder INBOX. Rows with an unknown field name are
// ignored.
Mailbox load(Sql::Database& db) {
    Mailbox m;
    Sql::Statement s = db.prepare("SELECT field, value FROM mailbox_settings");
    while (s.step()) {
        const QString field = s.text(0);
        const QString value = s.text(1);
        // Numbers that cannot be read become 0, which check() refuses for both the port and the
        // minutes. For the security, any text other than "starttls" means TLS.
        if (field == QLatin1String("host"))
            m.host = value;
        else if (field == QLatin1String("port"))
            m.port = value.toInt();
        else if (field == QLatin1String("security"))
            m.security = value == QLatin1String("starttls") ? Imap::Security::StartTls : Imap::Security::Tls;
        else if (field == QLatin1String("user"))
            m.user = value;
        else if (field == QLatin1String("folder"))
            m.folder = value;
        else if (field == QLatin1String("senders"))
            m.senders = value.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        else if (field == QLatin1String("everyMinutes"))
            m.everyMinutes = value.toInt();
        else if (field == QLatin1String("trusted"))
            m.trusted = value.toLatin1();
    }
    return m;
}

void save(Sql::Database& db, const Mailbox& m) {
    Sql::Transaction transaction(db);
    // The old rows go first so that each field has just one row; the shared transaction keeps the
    // settings from being left empty if an insert fails.
    db.exec("DELETE FROM mailbox_settings");
    Sql::Statement s = db.prepare("INSERT INTO mailbox_settings (field, value) VALUES (?1, ?2)");
    // These names have to match the ones load() compares. The senders share one value, a line
    // each, and empty ones disappear when it is split again.
    const std::pair<const char*, QString> rows[] = {
        {"host", m.host.trimmed()},
        {"port", QString::number(m.port)},
        {"security", m.security == Imap::Security::StartTls ? QStringLiteral("starttls") : QStringLiteral("tls")},
        {"user", m.user.trimmed()},
        {"folder", m.folder.trimmed()},
        {"senders", m.senders.join(QLatin1Char('\n'))},
        {"everyMinutes", QString::number(m.everyMinutes)},
        {"trusted", QString::fromLatin1(m.trusted)},
    };
    for (const auto& [field, value] : rows) {
        s.bind(1, QString::fromLatin1(field)).bind(2, value);
        s.run();
    }
    transaction.commit();
}

// Tests the fields in a fixed order and stops at the first problem, so a mailbox with several is
// reported one at a time.
std::optional<Problem> check(const Mailbox& m) {
    if (!m.isSet())
        return std::nullopt;
    // The name has to begin and end with a letter or digit, with dots and hyphens only in between:
    // "imap.esempio.it" passes, "-imap" and "imap:993" do not. The optional group lets a single
    // character through.
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    if (!hostName.match(m.host.trimmed()).hasMatch())
        return Problem{QStringLiteral("host"), QStringLiteral("Il server \"%1\" non è un nome valido: scrivere il "
                                                              "nome del server di posta, per esempio "
                                                              "imap.esempio.it.")
                                                   .arg(m.host.trimmed())};
    if (m.port < 1 || m.port > 65535)
        return Problem{QStringLiteral("port"), QStringLiteral("La porta deve essere un numero da 1 a 65535 (di solito "
                                                              "993 con TLS, 143 con STARTTLS).")};
    if (m.user.trimmed().isEmpty())
        return Problem{QStringLiteral("user"), QStringLiteral("Indicare l'utente della casella di posta.")};
    if (m.folder.trimmed().isEmpty())
        return Problem{QStringLiteral("folder"), QStringLiteral("Indicare la cartella da leggere (di solito INBOX).")};
    // An empty list passes, as the loop has nothing to test; a blank line or a space inside a
    // sender does not.
    for (const QString& sender : m.senders)
        if (sender.trimmed().contains(QLatin1Char(' ')) || sender.trimmed().isEmpty())
            return Problem{QStringLiteral("senders"),
                           QStringLiteral("Il mittente \"%1\" non è un indirizzo né un dominio: uno per riga, per "
                                          "esempio prenotazioni@esempio.it o esempio.it.")
                               .arg(sender.trimmed())};
    // 1440 minutes are one day.
    if (m.everyMinutes < 1 || m.everyMinutes > 1440)
        return Problem{QStringLiteral("everyMinutes"), QStringLiteral("Il controllo va fatto ogni 1–1440 minuti.")};
    return std::nullopt;
}

// Trims again, since the settings may come straight from a form and not through save(). The port
// is narrowed to 16 bits, which keeps its value only within the range check() accepts.
MailboxCheck::Options options(const Mailbox& m) {
    MailboxCheck::Options o;
    o.account.host = m.host.trimmed();
    o.account.port = quint16(m.port);
    o.account.security = m.security;
    o.account.user = m.user.trimmed();
    o.account.folder = m.folder.trimmed();
    for (const QString& sender : m.senders)
        if (!sender.trimmed().isEmpty())
            o.senders << sender.trimmed();
    // PEM data can hold several certificates, hence a list; no data gives an empty one.
    o.account.trusted = QSslCertificate::fromData(m.trusted, QSsl::Pem);
    return o;
}

// Small letters make "IMAP.Esempio.it" and "imap.esempio.it" on port 993 the same server.
QString serverKey(const Mailbox& m) {
    return QStringLiteral("%1:%2").arg(m.host.trimmed().toLower()).arg(m.port);
}

// Unlike serverKey(), the host keeps its letters as typed, so a change of case, user or port leads
// to another key.
QString passwordKey(const Mailbox& m) {
    return QStringLiteral("%1@%2:%3").arg(m.user.trimmed(), m.host.trimmed()).arg(m.port);
}

} // namespace MailboxSettings
