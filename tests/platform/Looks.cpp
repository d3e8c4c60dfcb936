// How commands, lists and calendars look in their states, on the real windows: under the mouse a
// command lights up and never looks disabled; a disabled command is grey and faint whatever the mouse
// does; a list or calendar that has the keyboard shows a frame. Also the toolkit's texts in Italian
// and the focus given back when a message box closes.
#include "app/Avvio.h"
#include "backups/Copie.h"
#include "privacy/Dati.h"
#include "app/Windows.h"
#include "editor/Archivio_Scadenze.h"
#include "editor/Calendario.h"
#include "export/ExpScadenzario.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/ToolkitTexts.h"
#include "summaries/Confermati.h"
#include "summaries/TrovaScadenze.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

QImage rendered(QWidget* w, QWidget::RenderFlags flags = QWidget::DrawChildren) {
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), flags);
    return image;
}

// How colourful the visible pixels are (0: all grey), and how much of the area they cover.
struct Tone {
    double chroma = 0;
    double cover = 0;
};
Tone toneOf(const QImage& image) {
    double chroma = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double a = c.alphaF();
            chroma += a * (qMax(c.red(), qMax(c.green(), c.blue())) - qMin(c.red(), qMin(c.green(), c.blue())));
            weight += a;
        }
    const double w = qMax(weight, 1e-9);
    return {chroma / w, weight / (image.width() * image.height())};
}

void hover(QWidget* w) {
    QEnterEvent enter(QPointF(3, 3), w->mapTo(w->window(), QPointF(3, 3)), w->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(w, &enter);
}
void leave(QWidget* w) {
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(w, &left);
}

void activate(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The colour of the list's frame, half way down its left edge.
QColor leftEdge(QWidget* list) {
    const QImage image = rendered(list, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image.pixelColor(0, image.height() / 2);
}
bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 40;
}
const QColor kNavy(0x1f, 0x4e, 0x79);

} // namespace

class Looks : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Modal::clear(); }

    // Cerca under the mouse: livelier, never paler (a white wash is what "disabled" looks like). Cancella, disabled
    // with nothing found: grey and faint, the mouse changes nothing, no hand.
    void commandsUnderTheMouseAndDisabled() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        TfrmDati window(frmAvvio);
        activate(&window);
        auto* search = window.findChild<ClickablePicture*>(QStringLiteral("cmdCerca"));
        auto* erase = window.findChild<ClickablePicture*>(QStringLiteral("cmdCancella"));
        QVERIFY(search && erase);

        const QImage plain = rendered(search);
        hover(search);
        const QImage lit = rendered(search);
        QVERIFY(lit != plain);
        const Tone p = toneOf(plain), l = toneOf(lit);
        QVERIFY2(l.chroma > p.chroma, qPrintable(QStringLiteral("%1 <= %2").arg(l.chroma).arg(p.chroma)));
        leave(search);
        QCOMPARE(rendered(search), plain);

        QVERIFY(!erase->isEnabled());
        QCOMPARE(erase->cursor().shape(), Qt::ArrowCursor);
        const QImage disabled = rendered(erase);
        hover(erase);
        QCOMPARE(rendered(erase), disabled);
        leave(erase);
        erase->setEnabled(true);
        QCOMPARE(erase->cursor().shape(), Qt::PointingHandCursor);
        const Tone on = toneOf(rendered(erase)), off = toneOf(disabled);
        QVERIFY2(off.chroma < on.chroma / 4, qPrintable(QStringLiteral("%1 vs %2").arg(off.chroma).arg(on.chroma)));
        QVERIFY2(off.cover < on.cover * 0.7, qPrintable(QStringLiteral("%1 vs %2").arg(off.cover).arg(on.cover)));
    }

    // The house's push buttons: a disabled one is flat grey with grey text.
    void disabledButtonIsMuted() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        TfrmTrovaScadenze window(frmAvvio);
        activate(&window);
        auto* search = window.findChild<QPushButton*>(QStringLiteral("btnCerca"));
        QVERIFY(search);
        const Tone on = toneOf(rendered(search));
        search->setEnabled(false);
        const Tone off = toneOf(rendered(search));
        QVERIFY2(off.chroma < on.chroma / 2, qPrintable(QStringLiteral("%1 vs %2").arg(off.chroma).arg(on.chroma)));
    }

    // Each list and calendar: a navy frame while it has the keyboard, none without.
    void focusedListsAndCalendarsShowAFrame() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        auto check = [](QWidget* window, QWidget* list, QWidget* elsewhere) {
            activate(window);
            elsewhere->setFocus(Qt::TabFocusReason);
            QVERIFY2(!near(leftEdge(list), kNavy), qPrintable(list->objectName()));
            list->setFocus(Qt::TabFocusReason);
            QVERIFY2(list->hasFocus(), qPrintable(list->objectName()));
            QVERIFY2(near(leftEdge(list), kNavy), qPrintable(list->objectName() + leftEdge(list).name()));
        };
        auto child = [](QWidget* window, const char* name) {
            QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(name));
            if (!w)
                qFatal("no %s", name);
            return w;
        };
        auto calendarDays = [&](QWidget* window, const char* name) {
            return child(window, name)->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
        };

        check(frmAvvio, child(frmAvvio, "lstRecords"), child(frmAvvio, "btnArchivio"));
        check(frmAvvio, calendarDays(frmAvvio, "calAppuntamenti"), child(frmAvvio, "btnArchivio"));
        {
            TfrmConfermati summary(frmAvvio);
            check(&summary, child(&summary, "lstRecords"), child(&summary, "btnTrova"));
        }
        {
            TfrmCopie copies(frmAvvio, frmAvvio->backups());
            check(&copies, child(&copies, "lstCopie"), child(&copies, "cmdCreaOra"));
        }
        {
            TfrmDati personal(frmAvvio);
            check(&personal, child(&personal, "lstSchede"), child(&personal, "txtCliente"));
        }
        {
            TfrmCalendario dates(frmAvvio);
            check(&dates, calendarDays(&dates, "calAppuntamenti"), child(&dates, "btnAnnulla"));
        }
    }

    // A real box (not a scripted answer): when it closes, the field that had the keyboard has it again.
    void focusComesBackAfterABox() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        activate(frmArchivio_Scadenze);
        auto* note = frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtNote"));
        note->setFocus(Qt::MouseFocusReason);
        Dialogs::setScripted(false);
        auto scripted = qScopeGuard([] { Dialogs::setScripted(true); });
        bool closed = false;
        QWidget* focusInBox = nullptr;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            QApplication::setActiveWindow(box); // as the window system does with a new box
            QTest::qWaitForWindowActive(box);
            focusInBox = QApplication::focusWidget();
            box->defaultButton()->click();
            closed = true;
        });
        Dialogs::information(frmArchivio_Scadenze, QStringLiteral("Prova"));
        QVERIFY(closed);
        QVERIFY(focusInBox != note); // the box had the keyboard meanwhile
        QTRY_COMPARE(QApplication::focusWidget(), note);
    }

    // The toolkit speaks Italian, also where its own Italian file is silent.
    void toolkitTextsInItalian() {
        QVERIFY(ToolkitTexts::install());
        QCOMPARE(QLocale().language(), QLocale::Italian);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
        QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Size"), QStringLiteral("Dimensione"));
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Cartella"));
        QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Computer"), QStringLiteral("Questo computer"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
    }

    // Salva come's file list: dates and sizes written the Italian way, whatever the host's settings,
    // and the size heading wide enough for "Dimensione".
    void saveAsDialogInItalian() {
        ToolkitTexts::install();
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        {
            QFile file(AppEnv::dataFolder() + QStringLiteral("/Prova.xlsx"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(3000, 'x'));
        }
        TfrmExpScadenzario grid(frmAvvio);
        grid.show();
        bool seen = false;
        Modal::onNext([&](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            QVERIFY(dialog);
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view);
            QAbstractItemModel* model = view->model();
            QModelIndex row;
            QTRY_VERIFY((row = model
                                   ->match(model->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                           QStringLiteral("Prova.xlsx"), 1, Qt::MatchExactly)
                                   .value(0))
                            .isValid());
            QCOMPARE(model->index(row.row(), 1, row.parent()).data().toString(), QStringLiteral("2,9 kB"));
            const QString date = model->index(row.row(), 3, row.parent()).data().toString();
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$")).match(date).hasMatch(),
                     qPrintable(date));
            QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Dimensione"));
            const QHeaderView* header = view->header();
            QVERIFY(header->sectionSize(1) >= header->fontMetrics().horizontalAdvance(QStringLiteral("Dimensione")));
            seen = true;
            dialog->reject();
        });
        QTest::mouseClick(grid.findChild<ClickablePicture*>(QStringLiteral("cmdSalvaCome")), Qt::LeftButton);
        QVERIFY(seen);
    }
};

QTEST_MAIN(Looks)
#include "Looks.moc"
