// The startup strip's notice of the telephone: calls to call back, or a monitor that is not connected.
#include "calls/CallsNotice.h"

#include "calls/CallWatch.h"
#include "calls/Chiamate.h"
#include "platform/Look.h"
#include "platform/Modal.h"

CallsNotice::CallsNotice(QWidget* strip) : WrappingCommand(strip) {
    setObjectName(QStringLiteral("btnChiamatePerse"));
    setFont(Look::font(QStringLiteral("Tahoma"), 10, true));
    setTextColor(QColor(0xb0, 0x00, 0x20));
    hide();
    connect(this, &QPushButton::clicked, this, [this] {
        TfrmChiamate calls(window());
        Modal::exec(&calls);
    });
    // The watch exists only between create() and destroy(); without one nothing is connected and
    // the notice stays empty.
    if (CallWatch* watch = CallWatch::instance())
        connect(watch, &CallWatch::changed, this, &CallsNotice::update);
    // The first reading is made here, as the watch signals only later changes.
    update();
}

void CallsNotice::update() {
    CallWatch* watch = CallWatch::instance();
    const int missed = watch ? watch->toCallBack() : 0;
    const QString state = watch ? watch->stateText() : QString();
    const bool down = watch && watch->monitorOn() && !watch->monitor().isConnected();
    // Calls to call back come before a lost connection: with 2 missed and the monitor down the
    // text is "Chiamate perse: 2", and the trouble shows only in the hover text. With neither, the
    // empty text makes wanted() false.
    setText(missed > 0 ? QStringLiteral("Chiamate perse: %1").arg(missed)
            : down     ? QStringLiteral("Telefono non collegato")
                       : QString());
    const QString hint =
        missed > 0 ? QStringLiteral("Apre le chiamate di oggi: quelle perse sono da richiamare.") : QString();
    // Hint and state are joined by a space only when both are there, so neither leaves a stray
    // blank.
    setToolTip(state.isEmpty() ? hint : hint.isEmpty() ? state : hint + QLatin1Char(' ') + state);
    setAccessibleName(text());
    setAccessibleDescription(toolTip());
    emit changed();
}
