#pragma once
#include <QDate>
#include <QString>

// Where the program lives and what day it is. The program folder is the executable's folder and
// today is the local date; tests set a temporary folder and a fixed date instead.
namespace AppEnv {
QString programFolder();
void setProgramFolder(const QString& folder); // empty: back to the executable's folder
QDate today();
void setToday(QDate date); // invalid date: back to the clock
} // namespace AppEnv
