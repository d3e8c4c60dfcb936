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

// The folder QStandardPaths::AppDataLocation gives this program, named here in full so that it
// stays the same whatever application or organisation name the toolkit is told.
QString userDataFolder() {
#ifdef Q_OS_WIN
    // Windows's is the user's roaming application data (%APPDATA%), which the toolkit gives only with
    // the organisation and application names after it.
    QString roaming = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    for (const QString& name : {QCoreApplication::applicationName(), QCoreApplication::organizationName()})
        if (!name.isEmpty() && roaming.endsWith(QLatin1Char('/') + name))
            roaming.chop(name.size() + 1);
    return roaming + QStringLiteral("/Mensoria");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Mensoria");
#endif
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
    const QString folder = userDataFolder();
    QDir().mkpath(folder);
    return folder;
}

QString programFile(const QString& name) {
    if (portable())
        return QDir(programFolder()).filePath(name);
#ifdef Q_OS_WIN
    // Installed on Windows, the program's files stay in its own folder, as in the portable one.
    return QDir(executableFolder()).filePath(name);
#else
    return QDir::cleanPath(executableFolder() + QStringLiteral("/../share/mensoria/") + name);
#endif
}

QDate today() {
    return g_today.isValid() ? g_today : QDate::currentDate();
}
void setToday(QDate date) {
    g_today = date;
}
} // namespace AppEnv
