#pragma once
// A file that cannot be opened for writing (or a folder that takes no new file), also for root,
// while the guard lives.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <optional>

#include <QTest>

// In a test: goes on when the guard holds; fails where it must hold, and skips on Windows when the
// read-only attribute does not hold (Wine run as root opens such a file for writing all the same).
#ifdef Q_OS_WIN
#define REQUIRE_UNWRITABLE(guard)                                                                                     \
    if (!(guard).ok())                                                                                                 \
    QSKIP("the read-only attribute does not hold here (Wine run as root writes such a file all the same)")
#else
#define REQUIRE_UNWRITABLE(guard) QVERIFY2((guard).ok(), "could not make the file unwritable")
#endif

#ifdef Q_OS_WIN
// Windows: a file's read-only attribute, which holds for every user; a folder's has no such meaning
// there, so a folder is not made unwritable (ok() is false, and its test says it skips).
class UnwritableFile {
public:
    explicit UnwritableFile(const QString& path) : m_path(path) {
        if (QFileInfo(path).isDir())
            return;
        m_before = QFile::permissions(path);
        m_ok = QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
        QFile probe(path);
        if (m_ok && probe.open(QIODevice::ReadWrite))
            m_ok = false;
    }
    ~UnwritableFile() {
        if (m_before)
            QFile::setPermissions(m_path, *m_before);
    }
    bool ok() const { return m_ok; }

private:
    QString m_path;
    std::optional<QFile::Permissions> m_before;
    bool m_ok = false;
};
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes a file impossible to open for writing, also for root, and undoes it at the end: a read-only
// mode for an ordinary user; for root the immutable attribute, or where the file system has none a
// read-only bind mount in a mount namespace of this process's own.
class UnwritableFile {
public:
    explicit UnwritableFile(const QString& path) : m_path(QFile::encodeName(path)) {
        struct stat st {};
        m_folder = ::stat(m_path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        if (::geteuid() != 0) {
            m_how = How::Mode;
            m_ok = ::chmod(m_path.constData(), m_folder ? 0555 : 0444) == 0;
        } else if (setImmutable(true)) {
            m_how = How::Immutable;
            m_ok = true;
        } else if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0) {
            m_how = How::Mount;
            m_ok = ::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        }
        if (m_ok) { // make sure it holds
            const QByteArray probe = m_folder ? m_path + "/.probe" : m_path;
            int fd = ::open(probe.constData(), m_folder ? O_RDWR | O_CREAT : O_RDWR, 0644);
            if (fd >= 0) {
                ::close(fd);
                if (m_folder)
                    ::unlink(probe.constData());
                m_ok = false;
            }
        }
    }
    ~UnwritableFile() {
        switch (m_how) {
        case How::Mode:
            ::chmod(m_path.constData(), m_folder ? 0755 : 0644);
            break;
        case How::Immutable:
            setImmutable(false);
            break;
        case How::Mount:
            ::umount2(m_path.constData(), MNT_DETACH);
            break;
        case How::None:
            break;
        }
    }
    bool ok() const { return m_ok; }

private:
    enum class How { None, Mode, Immutable, Mount };

    bool setImmutable(bool on) {
        int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    How m_how = How::None;
    bool m_ok = false;
    bool m_folder = false;
};
#endif
