#pragma once
#include <QDate>
#include <QString>

#include <optional>

// The program-wide short date format and decimal separator. The windows set them when they are
// created; every date and number conversion of the program goes through here, whatever the host's
// regional settings say.
namespace Formats {
void setShortDateFormat(const QString& format); // "dd/mm/yyyy"
void setDecimalSeparator(QChar separator);      // ","
// The one call the windows make at creation.
void applyProgramFormats();

QString shortDateFormat();
QChar decimalSeparator();
QChar dateSeparator(); // the host's; "/" here

// Writes a date in the short date format.
QString DateToStr(QDate date);
// Reads a date in the day/month/year order of the short date format; nullopt when it is not one.
std::optional<QDate> StrToDate(QStringView text);
// Reads a whole number in decimal notation; nullopt when it is not one.
std::optional<qint64> StrToInt(QStringView text);
} // namespace Formats
