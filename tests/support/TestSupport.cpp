/*
 * Ties per-test setup to object lifetime: constructors set process-wide state and destructors
 * reset part of it, so two sandboxes must not overlap.
 */
#include "support/TestSupport.h"

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"

#include <QDir>

ProgramSandbox::ProgramSandbox(QDate today) {
    AppEnv::setProgramFolder(m_dir.path());
    AppEnv::setToday(today);
    Dialogs::setScripted(true);
    Dialogs::clearShown();
    Modal::clear();
}

ProgramSandbox::~ProgramSandbox() {
    // Runs before m_dir's destructor deletes the folder, so the setting is cleared first; message
    // boxes stay scripted.
    AppEnv::setProgramFolder(QString());
    AppEnv::setToday(QDate());
    Modal::clear();
}

QString ProgramSandbox::archivePath() const { return Archivio::pathIn(m_dir.path()); }

WindowSetGuard::WindowSetGuard() { WindowSet::create(); }
WindowSetGuard::~WindowSetGuard() { WindowSet::destroy(); }
