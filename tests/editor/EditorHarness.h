#pragma once
// Drives the real editor window offscreen: finds its controls by object name, clicks its pictures and
// types into its fields with key events.
#include "support/TestSupport.h"

#include "app/Windows.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

struct Editor {
    ProgramSandbox sandbox;
    WindowSetGuard windows;

    Editor() { open(); }

    // Shows the editor as the startup screen's archive command does, and makes it the active window.
    void open() {
        frmArchivio_Scadenze->show();
        QApplication::setActiveWindow(frmArchivio_Scadenze);
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QVERIFY(QTest::qWaitForWindowActive(frmArchivio_Scadenze));
        else // a bare X server without a window manager never activates it; looking at it is enough
            QVERIFY(QTest::qWaitForWindowExposed(frmArchivio_Scadenze));
    }

    TfrmArchivio_Scadenze* window() const { return frmArchivio_Scadenze; }

    template <typename T> T* get(const char* name) const {
        T* w = frmArchivio_Scadenze->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("the editor has no %s named %s", T::staticMetaObject.className(), name);
        return w;
    }
    QLineEdit* edit(const char* name) const { return get<QLineEdit>(name); }
    QComboBox* combo(const char* name) const { return get<QComboBox>(name); }
    QLabel* label(const char* name) const { return get<QLabel>(name); }
    QCheckBox* check() const { return get<QCheckBox>("chkOttemperata"); }
    QString position() const { return label("lblPosizione")->text(); }

    // The text of an edit or a combo edit.
    QString text(const char* name) const {
        QWidget* w = get<QWidget>(name);
        if (auto* c = qobject_cast<QComboBox*>(w))
            return c->currentText();
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        return qobject_cast<QLineEdit*>(w)->text();
    }
    // Puts a text into a field as a program would (no key rules run).
    void setText(const char* name, const QString& value) const {
        QWidget* w = get<QWidget>(name);
        if (auto* c = qobject_cast<QComboBox*>(w))
            c->setEditText(value);
        else
            qobject_cast<QLineEdit*>(w)->setText(value);
    }

    void click(const char* picture) const {
        QTest::mouseClick(get<ClickablePicture>(picture), Qt::LeftButton);
        QApplication::processEvents();
    }

    // Focus into a field as the user does it: by clicking it.
    void focus(const char* name) const {
        QWidget* w = get<QWidget>(name);
        w->setFocus(Qt::MouseFocusReason);
        QVERIFY(w->hasFocus());
    }
    QString focused() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

    // A new card with every required field filled.
    void fillRequired() const {
        setText("txtData", QStringLiteral("12/06/2025"));
        setText("txtOreApp", QStringLiteral("20"));
        setText("txtMinutiApp", QStringLiteral("30"));
        setText("txtAvviso", QStringLiteral("2"));
        setText("txtTipologia", QStringLiteral("Cena"));
        setText("txtContatto", QStringLiteral("Bianchi Luca"));
        setText("txtCel", QStringLiteral("4"));
    }

    // Every message box since the last call, as "kind|text".
    static QStringList boxes() {
        QStringList out;
        for (const Dialogs::Shown& s : Dialogs::shown())
            out << QStringLiteral("%1|%2").arg(kindName(s.kind), s.text);
        Dialogs::clearShown();
        return out;
    }
    static QString kindName(Dialogs::Kind kind) {
        switch (kind) {
        case Dialogs::Kind::Warning:
            return QStringLiteral("warning");
        case Dialogs::Kind::Information:
            return QStringLiteral("information");
        case Dialogs::Kind::Error:
            return QStringLiteral("error");
        case Dialogs::Kind::Confirmation:
            return QStringLiteral("confirmation");
        case Dialogs::Kind::Plain:
            break;
        }
        return QStringLiteral("plain");
    }
};

inline const QString kEmptyArchive = QStringLiteral("information|L'archivio non contiene nessuna scheda.");
inline const QString kSavedInPlace =
    QStringLiteral("information|Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
// The question asked before a card with unsaved typing is replaced.
inline const QString kUnsaved =
    QStringLiteral("confirmation|La scheda corrente contiene modifiche non salvate. Salvarle prima di continuare?");

// An archive of `count` cards whose customers are "Cliente 1", "Cliente 2", …
inline QByteArray cards(int count) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += Raw::card("1" + QByteArray::number(i) + "/06/2025", "2", Raw::No, "Cliente " + QByteArray::number(i));
    return bytes;
}
