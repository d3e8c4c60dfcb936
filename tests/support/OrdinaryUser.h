#pragma once
// Permissions mean nothing to root, and the tests run as root in CI: a test about them runs itself
// again as an ordinary user (nobody), in a program of its own, with a temporary folder it may write.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OrdinaryUser {

constexpr uid_t Nobody = 65534;

// As root: runs this test program's testFunction as nobody and returns its exit status (0: its
// checks held). As an ordinary user: -1, and the caller runs the test itself.
inline int rerun(const char* testFunction) {
    if (::geteuid() != 0)
        return -1;
    QTemporaryDir temporary;
    if (!temporary.isValid() || ::chmod(QFile::encodeName(temporary.path()).constData(), 01777) != 0)
        return 96;
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray tmp = QFile::encodeName(temporary.path());
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(98);
        ::setenv("TMPDIR", tmp.constData(), 1);
        ::setenv("HOME", tmp.constData(), 1);
        ::setenv("XDG_DATA_HOME", tmp.constData(), 1);
        ::setenv("XDG_RUNTIME_DIR", tmp.constData(), 1);
        ::execl(self.constData(), self.constData(), testFunction, static_cast<char*>(nullptr));
        ::_exit(97);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

} // namespace OrdinaryUser
