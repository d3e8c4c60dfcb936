// The program's start: a display or a plain refusal, the two lasting windows, the startup screen.
#include "app/Avvio.h"
#include "app/AvvioScan.h"
#include "app/Windows.h"
#include "calls/CallWatch.h"
#include "phone/SingleInstance.h"
#include "platform/AppEnv.h"
#include "platform/ToolkitTexts.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace {
// Without a display the toolkit would abort; say so plainly instead. Windows always has its desktop.
bool hasDisplay() {
#ifdef Q_OS_WIN
    return true;
#else
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

// The program works without its sound and its guide, but whoever installed it should hear of a
// file that is not where it belongs.
void reportMissingFiles() {
    for (const char* name : {"Avviso.mp3", "Guida.pdf"}) {
        const QString path = AppEnv::programFile(QLatin1String(name));
        if (!QFileInfo::exists(path))
            std::fprintf(stderr, "Mensoria: manca il file %s\n", qPrintable(path));
    }
}
} // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fputs("Mensoria: nessuno schermo disponibile (DISPLAY non impostato). "
                   "Avviare il programma da una sessione grafica.\n",
                   stderr);
        return 1;
    }
#ifdef Q_OS_WIN
    // Built with MinGW, a thread's end frees the regular expressions' compiled-code stack after its
    // storage is gone and the program falls over when a worker finishes; matching without the
    // compiler gives the same results, only a little slower.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
    // Draw with the software renderer, as the program always has.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mensoria"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.mensoria.Mensoria"));
    QApplication::setQuitOnLastWindowClosed(false); // the startup screen's close ends the program
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/mensoria.svg")));

    // A call handed in by the phone system (--chiamata NUMERO, a tel: address) goes to the copy that
    // already runs for this user, and this one leaves. Started without a number, the program starts
    // as it always has, and the first copy listens for the calls handed in later.
    SingleInstance instance;
    const QString calling = SingleInstance::callNumberOf(QCoreApplication::arguments());
    if (!calling.isEmpty()) {
        if (instance.claim({QStringLiteral("chiamata"), calling}) == SingleInstance::Role::HandedOver)
            return 0;
    } else {
        instance.listen();
    }

    // The startup screen's reading of the archive starts now, on a worker, while the windows are
    // built: on a large archive the screen then waits for little of it.
    AvvioScan::readAhead(AppEnv::dataFolder(), AppEnv::today());

    // An Italian program: the toolkit's own texts (print and file dialogs, calendar, buttons) in Italian too.
    ToolkitTexts::install();

    reportMissingFiles();
    WindowSet::create();
    frmAvvio->show();
    // The numbers handed in by later starts, and this start's own when no copy was running.
    QObject::connect(&instance, &SingleInstance::message, CallWatch::instance(), [](const QStringList& words) {
        if (words.size() == 2 && words[0] == QLatin1String("chiamata"))
            CallWatch::instance()->handedIn(words[1]);
    });
    if (!calling.isEmpty())
        CallWatch::instance()->handedIn(calling);
    const int result = QApplication::exec();
    WindowSet::destroy();
    return result;
}
