// Every window's commands and fields can be reached by screen readers and accessibility tools:
// each clickable picture and each field has an accessible name (a field's is its caption label's).
// Every control that acts takes the keyboard focus with Tab; no decoration does.
#include "app/Avvio.h"
#include "backups/Copie.h"
#include "privacy/Dati.h"
#include "app/Windows.h"
#include "editor/Archivio_Scadenze.h"
#include "editor/Calendario.h"
#include "editor/StampaScadenza.h"
#include "editor/Startup.h"
#include "export/ExpGiornaliere.h"
#include "export/ExpImminenti.h"
#include "export/ExpMensili.h"
#include "export/ExpScadenzario.h"
#include "help/Guida.h"
#include "help/Info.h"
#include "help/LinkText.h"
#include "help/Splash.h"
#include "platform/Picture.h"
#include "requests/Richieste.h"
#include "summaries/Assolti.h"
#include "summaries/Confermati.h"
#include "summaries/Scaduti.h"
#include "summaries/TrovaScadenze.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {
// Asks Qt's accessibility layer rather than the widget's own property, so the test sees the name a
// screen reader is given. A widget without an interface yields an empty string, which the callers
// treat as unnamed.
QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// Returns how many visible pictures, buttons and fields it examined, so a caller can tell a real
// pass from one that found nothing. Failures go through qFatal, which ends the whole test program
// at the first one: QVERIFY returns without a value and cannot be used in a function returning
// int.
int checkWindow(QWidget* window) {
    int checked = 0;
    window->show();
    for (ClickablePicture* p : window->findChildren<ClickablePicture*>()) {
        // Hidden controls are skipped and not counted, so the totals the test expects are of what
        // the window shows when first opened.
        if (!p->isVisibleTo(window))
            continue;
        ++checked;
        if (accessibleName(p).trimmed().isEmpty())
            qFatal("%s: picture %s has no accessible name", window->metaObject()->className(),
                   qPrintable(p->objectName()));
        // The focus policy is a set of bits: Qt::StrongFocus (11) contains Qt::TabFocus (1) and
        // passes, while Qt::ClickFocus (2) does not.
        if (!(p->focusPolicy() & Qt::TabFocus))
            qFatal("%s: picture %s cannot be reached with Tab", window->metaObject()->className(),
                   qPrintable(p->objectName()));
    }
    for (Picture* p : window->findChildren<Picture*>()) {
        // Plain pictures must have no focus policy at all; even focus by click is refused. Hidden
        // ones are held to this too, and none is added to the count.
        if (!qobject_cast<ClickablePicture*>(p) && p->focusPolicy() != Qt::NoFocus)
            qFatal("%s: decoration %s takes the focus", window->metaObject()->className(), qPrintable(p->objectName()));
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // Leaves out the toolkit's inner buttons, those directly inside a calendar, and buttons
        // with no width, which nobody could see. Only the Tab rule is checked for the rest, not
        // their names.
        if (!b->isVisibleTo(window) || b->objectName().startsWith(QLatin1String("qt_")) ||
            b->parentWidget()->inherits("QCalendarWidget") || b->width() == 0)
            continue;
        ++checked;
        if (!(b->focusPolicy() & Qt::TabFocus))
            qFatal("%s: button %s cannot be reached with Tab", window->metaObject()->className(),
                   qPrintable(b->objectName()));
    }
    // Links are checked even when hidden and do not enter the count.
    for (LinkText* link : window->findChildren<LinkText*>())
        if (!(link->focusPolicy() & Qt::TabFocus))
            qFatal("%s: link %s cannot be reached with Tab", window->metaObject()->className(),
                   qPrintable(link->objectName()));
    for (QWidget* field : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QComboBox*>(field))
            continue;
        // An editable combo holds its line edit as a direct child; without this test the same
        // field would be counted twice.
        if (!field->isVisibleTo(window) || qobject_cast<QComboBox*>(field->parentWidget()))
            continue; // a combo's own line edit speaks through the combo
        if (field->parentWidget() && field->parentWidget()->inherits("QCalendarWidget"))
            continue;
        if (field->objectName().startsWith(QLatin1String("qt_")))
            continue; // the toolkit's own parts
        ++checked;
        if (accessibleName(field).trimmed().isEmpty())
            qFatal("%s: field %s has no accessible name", window->metaObject()->className(),
                   qPrintable(field->objectName()));
    }
    window->hide();
    return checked;
}
} // namespace

// A single slot takes the windows in turn through checkWindow, so a failure in one keeps the later
// ones from being checked.
class Accessibility : public QObject {
    Q_OBJECT
private slots:
    void everyCommandAndFieldIsNamed() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        // A minimum, not an exact figure: it fails if the search finds too few controls, yet lets
        // commands be added.
        QVERIFY(checkWindow(frmAvvio) >= 10);
        QVERIFY(checkWindow(frmArchivio_Scadenze) >= 30); // 18 commands and 15 fields
        // The windows built here are locals, destroyed in reverse order: they go before the guard
        // of the main windows, and that before the sandbox.
        TfrmAssolti assolti(frmArchivio_Scadenze);
        checkWindow(&assolti);
        TfrmConfermati confermati(frmArchivio_Scadenze);
        checkWindow(&confermati);
        TfrmScaduti scaduti(frmArchivio_Scadenze);
        checkWindow(&scaduti);
        TfrmTrovaScadenze trova(frmArchivio_Scadenze);
        checkWindow(&trova);
        TfrmCalendario calendario(frmArchivio_Scadenze);
        checkWindow(&calendario);
        TfrmStampaScadenza stampa(frmArchivio_Scadenze);
        checkWindow(&stampa);
        TfrmStartup anteprima(frmArchivio_Scadenze);
        checkWindow(&anteprima);
        TfrmExpScadenzario scadenzario(frmArchivio_Scadenze);
        checkWindow(&scadenzario);
        TfrmExpImminenti imminenti(frmAvvio);
        checkWindow(&imminenti);
        TfrmExpGiornaliere giornaliere(frmAvvio);
        checkWindow(&giornaliere);
        TfrmExpMensili mensili(frmAvvio);
        checkWindow(&mensili);
        TfrmGuida guida(frmAvvio);
        checkWindow(&guida);
        TfrmInfo info(frmAvvio);
        checkWindow(&info);
        TfrmSplash splash(frmAvvio);
        checkWindow(&splash);
        TfrmCopie copie(frmAvvio);
        // An exact count: adding, removing or hiding a command or field here means changing the
        // number.
        QCOMPARE(checkWindow(&copie), 6);
        // Five commands and the customer field; the list of cards and the months are named too.
        TfrmDati dati(frmAvvio);
        QCOMPARE(checkWindow(&dati), 7); // with the customer profile command
        // checkWindow looks only at line edits and combos among the fields, so these two are
        // looked up by name.
        for (const char* name : {"spnMesi", "lstSchede"}) {
            QWidget* w = dati.findChild<QWidget*>(QString::fromLatin1(name));
            // The pointer is tested first, and a failed check leaves the slot, so the next line
            // never uses a null widget.
            QVERIFY2(w && !accessibleName(w).trimmed().isEmpty(), name);
            QVERIFY2(w->focusPolicy() & Qt::TabFocus, name);
        }
        // Six commands and the seven fields read from a request; its text is named too.
        TfrmRichieste richieste(frmAvvio);
        QCOMPARE(checkWindow(&richieste), 13);
        QCOMPARE(accessibleName(richieste.findChild<QWidget*>(QStringLiteral("txtTesto"))),
                 QStringLiteral("Testo della richiesta"));
    }
};

QTEST_MAIN(Accessibility)
#include "Accessibility.moc"
