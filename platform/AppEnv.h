#pragma once
#include <QDate>
#include <QString>

// Where the program keeps its data, where its own files are, and what day it is. The program
// folder is the executable's folder and today is the local date; tests set a temporary folder and
// a fixed date instead. Every window asks here for a path; none builds one of its own.
namespace AppEnv {
// The folder of the user's data: the archive, the spreadsheet files, the backups.
QString dataFolder();
// A file that ships with the program (the alert sound, the guide), by its name.
QString programFile(const QString& name);

QString programFolder();
void setProgramFolder(const QString& folder); // empty: back to the executable's folder
QDate today();
void setToday(QDate date); // invalid date: back to the clock
} // namespace AppEnv
