// Where the program keeps its data, where its own files are, what day it is.
#include "platform/AppEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_folder;
QDate g_today;

QString executableFolder() {
    return QCoreApplication::applicationDirPath();
}
} // namespace

namespace AppEnv {
QString programFolder() {
    return g_folder.isEmpty() ? executableFolder() : g_folder;
}
void setProgramFolder(const QString& folder) {
    g_folder = folder;
}

// Decided by a file the portable folder carries and an install into a prefix does not, never by
// whether a folder happens to be writable (root can write anywhere).
bool portable() {
    return !g_folder.isEmpty() || QFileInfo::exists(QDir(executableFolder()).filePath(QLatin1String(PortableMarker)));
}

QString dataFolder() {
    if (portable())
        return programFolder();
    // The folder QStandardPaths::AppDataLocation gives this program, named here in full so that it
    // stays the same whatever application or organisation name the toolkit is told.
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Mensoria");
    QDir().mkpath(folder);
    return folder;
}

QString programFile(const QString& name) {
    if (portable())
        return QDir(programFolder()).filePath(name);
    return QDir::cleanPath(executableFolder() + QStringLiteral("/../share/mensoria/") + name);
}

QDate today() {
    return g_today.isValid() ? g_today : QDate::currentDate();
}
void setToday(QDate date) {
    g_today = date;
}
} // namespace AppEnv
