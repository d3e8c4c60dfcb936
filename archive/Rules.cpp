#include "archive/Rules.h"

#include "archive/Formats.h"
#include "archive/Text.h"

namespace {
// The flag, trimmed, compared byte for byte: "No" is 4E 6F, "Sì" is 53 EC in Windows-1252.
QByteArrayView trimmedFlag(const TScheda& card) {
    QByteArrayView flag = card.raw(Campo::Ottemperata);
    while (!flag.isEmpty() && static_cast<unsigned char>(flag.front()) <= 32)
        flag = flag.sliced(1);
    while (!flag.isEmpty() && static_cast<unsigned char>(flag.back()) <= 32)
        flag.chop(1);
    return flag;
}
bool flagIsNo(const TScheda& card) { return trimmedFlag(card) == QByteArrayView("No", 2); }
bool flagIsYes(const TScheda& card) { return trimmedFlag(card) == QByteArrayView("S\xEC", 2); }
} // namespace

QString Codice(const TScheda& card) {
    const QString data = Trimmed(card.get(Campo::Data));
    return MidOf(data, 7, 4) + MidOf(data, 4, 2) + MidOf(data, 1, 2) + Trimmed(card.get(Campo::OreApp)) +
           Trimmed(card.get(Campo::MinutiApp));
}

QString SummaryLine(const TScheda& card) {
    QString line;
    line.reserve(160);
    line += QLatin1String("Cod. ");
    line += Trimmed(Codice(card));
    line += QLatin1String("  Data: ");
    line += Padded(card.get(Campo::Data), 10);
    line += QLatin1String("  Ora: ");
    line += Padded(card.get(Campo::Ora), 5);
    line += QLatin1String("  ");
    line += Padded(card.get(Campo::Tipologia), 25);
    line += QLatin1String("  Cliente: ");
    line += Padded(card.get(Campo::Contatto), 30);
    line += QLatin1String("  Tel. ");
    line += Padded(card.get(Campo::Tel), 15);
    line += QLatin1String("  Persone: ");
    line += Trimmed(card.get(Campo::Cel));
    return line;
}

namespace Rules {

bool imminent(const TScheda& card, QDate today) {
    const auto date = Formats::StrToDate(card.get(Campo::Data));
    if (!date)
        return false;
    const auto notice = Formats::StrToInt(card.get(Campo::Avviso));
    if (!notice)
        return false;
    if (date->toJulianDay() - *notice > today.toJulianDay())
        return false;
    return flagIsNo(card);
}

bool pending(const TScheda& card) { return flagIsNo(card); }

bool expired(const TScheda& card, QDate today) {
    const auto date = Formats::StrToDate(card.get(Campo::Data));
    if (!date || !(today > *date))
        return false;
    return flagIsNo(card);
}

bool fulfilled(const TScheda& card) { return flagIsYes(card); }

bool day(const TScheda& card, QDate chosen) {
    return Trimmed(card.get(Campo::Data)) == Trimmed(Formats::DateToStr(chosen));
}

bool month(const TScheda& card, QDate chosen) {
    const QString data = Trimmed(card.get(Campo::Data));
    const QString d = Formats::DateToStr(chosen);
    return MidOf(data, 4, 2) == Trimmed(MidOf(d, 4, 2)) && MidOf(data, 7, 4) == Trimmed(MidOf(d, 7, 4));
}

} // namespace Rules
