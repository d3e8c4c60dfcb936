#pragma once
// The program's real message boxes for a while (not the scripted answers): each one that comes up
// gets a key, as the user would press it, where the keyboard is in it. Shows what Enter or Esc does
// on the box the user sees.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

class RealMessageBoxes {
public:
    explicit RealMessageBoxes(Qt::Key key) : m_key(key) {
        Dialogs::setScripted(false);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == m_last)
                return;
            m_last = box;
            ++m_answered;
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused && box->isAncestorOf(focused) ? focused : box, m_key);
        });
        m_poll.start(10);
    }
    ~RealMessageBoxes() { Dialogs::setScripted(true); }
    int answered() const { return m_answered; }

private:
    Qt::Key m_key;
    QTimer m_poll;
    QPointer<QMessageBox> m_last; // null again once that box is gone
    int m_answered = 0;
};
