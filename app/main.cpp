#include "app/Avvio.h"
#include "app/Windows.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace {
// Without a display the toolkit would abort; say so plainly instead.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
} // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fputs("Mensoria: nessuno schermo disponibile (DISPLAY non impostato). "
                   "Avviare il programma da una sessione grafica.\n",
                   stderr);
        return 1;
    }
    // Draw with the software renderer, as the program always has.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mensoria"));
    QApplication::setQuitOnLastWindowClosed(false); // the startup screen's close ends the program
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/mensoria.svg")));

    // An Italian program: the toolkit's own texts (print dialog, calendar, buttons) in Italian too.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    WindowSet::create();
    frmAvvio->show();
    const int result = QApplication::exec();
    WindowSet::destroy();
    return result;
}
