// The startup strip's notice of the telephone: calls to call back, or a monitor that is not connected.
#pragma once
#include "app/StripNotice.h"

// "Chiamate perse: 2" while calls wait to be called back (a click opens Chiamate); "Telefono non
// collegato" while the router's monitor is switched on and not connected. Its hover text is the
// monitor's state in words. wanted() says whether it has anything to tell.
class CallsNotice : public WrappingCommand {
    Q_OBJECT
public:
    explicit CallsNotice(QWidget* strip);
    bool wanted() const { return !text().isEmpty(); }
    void update();

signals:
    void changed();
};
