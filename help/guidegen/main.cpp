// Builds the user guide "Guida.pdf" from its Markdown source and pictures of the program's real
// windows, taken offscreen as the guide is built, so that the pictures always match the program.
//
//   guidegen SOURCE.md OUTPUT.pdf [--shots FOLDER]
//
// Run with QT_QPA_PLATFORM=offscreen; --shots also saves the pictures as PNG files. With
// QT_HASH_SEED=0 (the order of the embedded fonts' glyphs) and SOURCE_DATE_EPOCH (the creation
// date) the same source gives the same file, byte for byte.
#include "help/guidegen/GuideWriter.h"
#include "help/guidegen/Screenshots.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
// The PDF's creation date follows SOURCE_DATE_EPOCH when the build sets it, as reproducible builds
// do; the date keeps its length, so the file's cross-references stay valid.
void stampCreationDate(const QString& path) {
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    QFile file(path);
    if (!ok || !file.open(QIODevice::ReadWrite))
        return;
    QByteArray head = file.read(4096);
    const QByteArray key = "/CreationDate (D:";
    const qsizetype at = head.indexOf(key);
    if (at < 0)
        return;
    const QByteArray stamp =
        QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    if (head.mid(at + key.size() + stamp.size(), 1) != "Z")
        return;
    file.seek(at + key.size());
    file.write(stamp);
}

int fail(const QString& message) {
    std::fprintf(stderr, "guidegen: %s\n", qPrintable(message));
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    // Pictures at twice the screen's density stay sharp on paper.
    qputenv("QT_SCALE_FACTOR", "2");
    // Build machines often run without a session; give the toolkit a private runtime folder.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));

    const QStringList args = QApplication::arguments();
    if (args.size() != 3 && !(args.size() == 5 && args[3] == QLatin1String("--shots")))
        return fail(QStringLiteral("uso: guidegen SORGENTE.md USCITA.pdf [--shots CARTELLA]"));

    // A window that waited for an answer would stop the build: give up after a while instead (long
    // enough for a build with the sanitizers on a busy machine, where the windows draw many times
    // slower).
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::minutes(15));
        std::fputs("guidegen: tempo scaduto, una finestra non risponde\n", stderr);
        std::_Exit(2);
    }).detach();

    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("impossibile leggere ") + args[1]);
    const QString markdown = QString::fromUtf8(source.readAll());

    const QMap<QString, QImage> shots = takeScreenshots();
    if (args.size() == 5) {
        QDir().mkpath(args[4]);
        for (auto it = shots.cbegin(); it != shots.cend(); ++it)
            it.value().save(QDir(args[4]).filePath(it.key() + QStringLiteral(".png")));
    }

    // Written beside the target and moved into place, so a failed run never leaves half a guide.
    const QString partial = args[2] + QStringLiteral(".part");
    if (const QString problem = writeGuide(markdown, shots, partial); !problem.isEmpty()) {
        QFile::remove(partial);
        return fail(problem);
    }
    stampCreationDate(partial);
    QFile::remove(args[2]);
    if (!QFile::rename(partial, args[2]))
        return fail(QStringLiteral("impossibile scrivere ") + args[2]);
    return 0;
}
