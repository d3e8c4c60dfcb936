// File names every system takes (see the header).
#include "system/FileNames.h"

#include <QStringList>

namespace {

constexpr qsizetype kLongest = 255; // what Windows and Linux's file systems keep of one name
constexpr qsizetype kLongestMade = 200; // a made name leaves room for the caller's extension
const QString kRefused = QStringLiteral("<>:\"/\\|?*");

bool refusedCharacter(QChar c) {
    return c.unicode() < 0x20 || kRefused.contains(c);
}

// The part Windows compares with its device names: up to the first dot, without the blanks before
// it ("nul .txt" is the device too).
QString deviceBase(const QString& name) {
    QString base = name.section(QLatin1Char('.'), 0, 0);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    return base.toUpper();
}

bool deviceName(const QString& name) {
    const QString base = deviceBase(name);
    static const QStringList plain = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (plain.contains(base))
        return true;
    // COM and LPT with one digit, or the superscript 1, 2 and 3 that Windows reads as digits there.
    if (base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))) {
        const char16_t last = base[3].unicode();
        return (last >= u'0' && last <= u'9') || last == u'\u00B9' || last == u'\u00B2' || last == u'\u00B3';
    }
    return false;
}

bool endsBadly(const QString& name) {
    return name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '));
}

} // namespace

namespace Sys {

QString nameRefusal(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Manca il nome del file. Scrivere un nome.");
    for (const QChar c : name) {
        if (c.unicode() < 0x20) {
            QString shown = name; // the control characters themselves would not show in a message
            for (QChar& s : shown)
                if (s.unicode() < 0x20)
                    s = QLatin1Char('?');
            return QStringLiteral("Il nome \"%1\" contiene un carattere di controllo, che i nomi dei file non "
                                  "possono avere. Scegliere un altro nome.")
                .arg(shown);
        }
        if (kRefused.contains(c))
            return QStringLiteral("Il nome \"%1\" contiene il carattere %2, che Windows non accetta nei nomi dei "
                                  "file (non si possono usare < > : \" / \\ | ? *). Scegliere un altro nome.")
                .arg(name, c);
    }
    if (deviceName(name))
        return QStringLiteral("Il nome \"%1\" non si può usare: Windows riserva %2 a un dispositivo, con qualsiasi "
                              "estensione (così anche CON, PRN, AUX, NUL, COM1…COM9, LPT1…LPT9). Scegliere un "
                              "altro nome.")
            .arg(name, deviceBase(name));
    if (endsBadly(name))
        return QStringLiteral("Il nome \"%1\" finisce con un punto o uno spazio, che Windows toglie dai nomi dei "
                              "file. Scegliere un altro nome.")
            .arg(name);
    if (name.size() > kLongest)
        return QStringLiteral("Il nome \"%1…\" è troppo lungo: un nome di file ha al massimo %2 caratteri.")
            .arg(name.left(40))
            .arg(kLongest);
    return {};
}

QString safeName(const QString& text, const QString& fallback) {
    QString name;
    name.reserve(text.size());
    for (const QChar c : text)
        name += refusedCharacter(c) ? QChar(u'_') : c;
    name = name.trimmed().left(kLongestMade);
    while (endsBadly(name))
        name.chop(1);
    if (name.isEmpty())
        return fallback;
    if (deviceName(name)) {
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        name.insert(dot < 0 ? name.size() : dot, QLatin1Char('_'));
    }
    return name;
}

} // namespace Sys
