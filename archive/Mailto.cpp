#include "archive/Mailto.h"

#include <QByteArray>

QString MailtoAddress(QStringView to, QStringView subject, QStringView body) {
    // The characters an address may carry unencoded besides the unreserved ones (RFC 6068,
    // "some-delims" without ";").
    static const QByteArray addressKeeps = QByteArrayLiteral("@!$'()*+,:");
    QByteArray out = QByteArrayLiteral("mailto:");
    out += to.toUtf8().toPercentEncoding(addressKeeps);
    out += QByteArrayLiteral("?subject=");
    out += subject.toUtf8().toPercentEncoding();
    out += QByteArrayLiteral("&body=");
    out += body.toUtf8().toPercentEncoding();
    return QString::fromLatin1(out);
}
