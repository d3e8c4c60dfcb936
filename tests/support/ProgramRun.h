#pragma once
// Starts the real program offscreen as a new user (an empty home of its own, the given user data
// folder) and lets it run until a file it should write appears, or 30 seconds pass; then ends it.
#include <QFile>
#include <QProcess>
#include <QString>

struct ProgramRun {
    bool appeared = false; // the awaited file
    QString errors;        // what the program wrote on stderr
};

inline ProgramRun runProgram(const QString& executable, const QString& home, const QString& xdgData,
                             const QString& waitFor) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), xdgData);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home); // not the program's folder: nothing may depend on where it starts
    p.start(executable, {});
    ProgramRun run;
    if (!p.waitForStarted(10000))
        return run;
    for (int i = 0; i < 300 && !run.appeared && p.state() == QProcess::Running; ++i) {
        p.waitForFinished(100);
        run.appeared = QFile::exists(waitFor);
    }
    p.kill();
    p.waitForFinished(10000);
    run.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}
