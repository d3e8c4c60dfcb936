#pragma once
#include "support/RawRecord.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh program folder and a fixed today for one test; message boxes scripted, modal windows
// handed to queued handlers. Restores nothing global on purpose: each test sets up its own.
class ProgramSandbox {
public:
    explicit ProgramSandbox(QDate today = QDate(2021, 12, 15));
    ~ProgramSandbox();

    QString folder() const { return m_dir.path(); }
    QString archivePath() const;
    QByteArray archiveBytes() const { return Raw::readFile(archivePath()); }
    bool writeArchive(const QByteArray& bytes) const { return Raw::writeFile(archivePath(), bytes); }

private:
    QTemporaryDir m_dir;
};

// Creates the long-lived windows for one test and destroys them at the end.
class WindowSetGuard {
public:
    WindowSetGuard();
    ~WindowSetGuard();
};
