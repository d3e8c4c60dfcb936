// Where the program keeps its data, where its own files are, what day it is.
#pragma once
#include <QDate>
#include <QString>

// Where the program keeps its data, where its own files are, and what day it is.
//
// Two ways to run. A portable folder carries the marker file beside the executable: the data and
// the program's own files all live in that folder, so copying it copies everything. Without the
// marker the program is installed: it never writes beside its executable; the data goes to the
// user's data folder (~/.local/share/Mensoria, XDG_DATA_HOME honoured) and the shipped files are
// read from <prefix>/share/mensoria, found from the executable's own place (<prefix>/bin). On
// Windows the data folder is %APPDATA%\Mensoria and the shipped files stay beside the executable.
//
// Tests set one temporary folder for both and a fixed date. Every window asks here for a path;
// none builds one of its own.
namespace AppEnv {
// The file whose presence beside the executable makes the folder portable.
inline constexpr const char* PortableMarker = "Portatile.txt";

// The folder of the user's data: the archive, the spreadsheet files, the backups. Created on
// demand; when it cannot be, the work on the archive reports the error as for any other folder.
QString dataFolder();
// A file that ships with the program (the alert sound, the guide), by its name.
QString programFile(const QString& name);
// True for a portable folder (or a folder set by a test), false for an installed program.
bool portable();

QString programFolder();
void setProgramFolder(const QString& folder); // empty: back to the executable's folder
QDate today();
void setToday(QDate date); // invalid date: back to the clock
} // namespace AppEnv
