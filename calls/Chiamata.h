// The pop-up that shows who is calling.
#pragma once
#include "phone/CallerLookup.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class TfrmChiamata;
}
class QTimer;

// "Chiamata in arrivo": a small window at the top right of the screen that never takes the keyboard
// from what the owner is typing. It shows the number at once and the customer as soon as the look-up
// finds them: the profile (VIP, allergies in red, no-shows), the next booking and the last visit.
// Nuova prenotazione opens the editor with a new card for them (nothing saved), Apri scheda their next
// booking, Richiama marks the call to call back. One window serves every call: a new ring updates it.
class TfrmChiamata : public QWidget {
    Q_OBJECT
public:
    TfrmChiamata();
    ~TfrmChiamata() override;

    // A call rings (or rings again): key is the router's connection, number as it came. Shown at the
    // top right without taking the focus; a close that was due is called off.
    void showCall(int key, const QString& number, const QString& state);
    void showState(const QString& state);
    // The look-up's answer for the number on show; failed: the archive could not be read.
    void showCaller(const Caller& caller, bool failed = false);
    // The call is over: the window closes by itself after ms.
    void closeAfter(int ms);

    int key() const { return m_key; }
    QString number() const { return m_number; }
    const Caller& caller() const { return m_caller; }

    void cmdNuovaClick();
    void cmdApriClick();
    void cmdRichiamaClick();
    void cmdEsciClick();

signals:
    void callBackWanted(int key);

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void placeTopRight();

    std::unique_ptr<Ui::TfrmChiamata> ui;
    QTimer* m_close = nullptr;
    int m_key = 0;
    QString m_number;
    Caller m_caller;
    bool m_found = false; // the look-up has answered for the number on show
    // Where the keyboard was when the window came up: a platform that activates it all the same
    // gets it back there at once.
    QPointer<QWidget> m_returnTo, m_returnFocus;
};
