#pragma once
// A second copy of the program for a test, on every system: the test's own program started again
// (QProcess, no fork) to play one named role with the arguments it is given, in a process of its
// own as another copy of Mensoria would be. A role is a function of the test's source file, declared
// with MENSORIA_ROLE; the test's main hands the program to it first:
//
//   MENSORIA_ROLE(writer) { ... return 0; }           // 0 when its checks held
//   MENSORIA_GUILESS_MAIN_WITH_ROLES(TheTest)         // in place of QTEST_GUILESS_MAIN
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstring>
#include <map>

namespace OwnProgram {

using Role = int (*)(const QStringList& arguments);

inline std::map<QString, Role>& roles() {
    static std::map<QString, Role> all;
    return all;
}

struct Registered {
    Registered(const char* name, Role role) { roles()[QString::fromLatin1(name)] = role; }
};

inline constexpr char Flag[] = "--mensoria-role";

// The program was started for a role: program --mensoria-role NAME [ARGUMENT...].
inline bool isRole(int argc, char** argv) {
    return argc >= 3 && std::strcmp(argv[1], Flag) == 0;
}

// Plays the role named on the command line and returns its exit code (90: no such role).
inline int runRole(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(2);
    const auto role = roles().find(arguments.takeFirst());
    return role == roles().end() ? 90 : role->second(arguments);
}

// Starts the role in a new process; false when it could not start. Its error output goes to the
// test's, so a failing role says why.
inline bool start(QProcess& process, const QString& role, const QStringList& arguments = {}) {
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(QStringList{QString::fromLatin1(Flag), role} + arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    return process.waitForStarted(30000);
}

// Waits for a started role's end: its exit code; 98 when it did not end within the time, 99 when it
// crashed or was killed.
inline int finish(QProcess& process, int waitMs = 100000) {
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished(10000);
        return 98;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 99;
}

// Runs the role to its end: its exit code as finish gives it, 97 when it could not start.
inline int run(const QString& role, const QStringList& arguments = {}, int waitMs = 100000) {
    QProcess process;
    return start(process, role, arguments) ? finish(process, waitMs) : 97;
}

} // namespace OwnProgram

#define MENSORIA_ROLE(name)                                                                                           \
    static int name(const QStringList& arguments);                                                                    \
    static const OwnProgram::Registered name##Registered(#name, name);                                               \
    static int name(const QStringList& arguments)

// QTEST_GUILESS_MAIN for a test program with roles.
#define MENSORIA_GUILESS_MAIN_WITH_ROLES(TestObject)                                                                  \
    int main(int argc, char** argv) {                                                                                  \
        if (OwnProgram::isRole(argc, argv))                                                                            \
            return OwnProgram::runRole(argc, argv);                                                                    \
        QCoreApplication app(argc, argv);                                                                              \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

// QTEST_MAIN for a test program of the windows with roles: the roles run without windows.
#define MENSORIA_MAIN_WITH_ROLES(TestObject)                                                                          \
    int main(int argc, char** argv) {                                                                                  \
        if (OwnProgram::isRole(argc, argv))                                                                            \
            return OwnProgram::runRole(argc, argv);                                                                    \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
