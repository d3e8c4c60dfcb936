#pragma once
// Drives the summary and search windows offscreen as the user does: they are opened by the editor's
// commands, typed into, clicked and double-clicked; the editor shows what a double-click loaded.
#include "support/TestSupport.h"
#include "support/UnwritableFile.h"

#include "app/Windows.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/SummaryList.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

template <typename T> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("%s has no %s named %s", qPrintable(window->objectName()), T::staticMetaObject.className(), name);
    return w;
}

inline SummaryList* listOf(QWidget* window) {
    return child<SummaryList>(window, "lstRecords");
}

inline QStringList linesOf(QWidget* window) {
    return listOf(window)->lines();
}

inline void click(QWidget* window, const char* button) {
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// Types a text key by key; letters beyond ASCII come as keys that carry only their text, as from an
// input method.
inline void type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), {});
        }
    }
}

// Types a text into txtTrova (replacing what it held) and presses "Trova".
inline void find(QWidget* window, const QString& text) {
    auto* edit = child<QLineEdit>(window, "txtTrova");
    edit->clear();
    type(edit, text);
    QCOMPARE(edit->text(), text);
    click(window, "btnTrova");
}

// Double-clicks a line of the list where it stands on screen.
inline void doubleClickRow(QWidget* window, int row) {
    SummaryList* list = listOf(window);
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Every message box since the last call, as "kind text" with the kind's first letter.
inline QStringList boxes() {
    QStringList out;
    for (const Dialogs::Shown& s : Dialogs::shown())
        out << QStringLiteral("%1|%2|%3")
                   .arg(s.kind == Dialogs::Kind::Plain ? QStringLiteral("plain") : QStringLiteral("other"), s.text)
                   .arg(int(s.buttons));
    Dialogs::clearShown();
    return out;
}

inline const QString kEmptyListText = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");

// The program folder and the window set, with the editor on screen as the startup screen leaves it.
struct Program {
    ProgramSandbox sandbox;
    WindowSetGuard windows;

    Program() {
        frmArchivio_Scadenze->show();
        QApplication::setActiveWindow(frmArchivio_Scadenze);
        QVERIFY(QTest::qWaitForWindowActive(frmArchivio_Scadenze));
        Dialogs::clearShown();
    }
    ~Program() { Modal::clear(); }

    QWidget* editor() const { return frmArchivio_Scadenze; }
    QString editorText(const char* name) const {
        QWidget* w = child<QWidget>(editor(), name);
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        return w->property("currentText").toString();
    }
    QString position() const { return editorText("lblPosizione"); }

    // Clicks an editor command that opens a window and hands the window, shown, to body; the window is
    // closed afterwards if body left it open. Returns whether a window opened.
    bool open(const char* command, const std::function<void(QDialog*)>& body) {
        bool opened = false;
        Modal::onNext([&](QDialog* d) {
            opened = true;
            QApplication::setActiveWindow(d);
            if (!QTest::qWaitForWindowActive(d))
                qWarning("the window did not become active");
            body(d);
        });
        QTest::mouseClick(child<ClickablePicture>(editor(), command), Qt::LeftButton);
        return opened && !Modal::hasPending();
    }
};
