#include "platform/AppEnv.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_folder;
QDate g_today;
} // namespace

namespace AppEnv {
QString programFolder() { return g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder; }
void setProgramFolder(const QString& folder) { g_folder = folder; }
QString dataFolder() { return programFolder(); }
QString programFile(const QString& name) { return QDir(programFolder()).filePath(name); }
QDate today() { return g_today.isValid() ? g_today : QDate::currentDate(); }
void setToday(QDate date) { g_today = date; }
} // namespace AppEnv
