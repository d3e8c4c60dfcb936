// The startup screen's command that opens Chiamate (see the header).
#include "calls/CallsCommand.h"

#include "calls/Chiamate.h"
#include "platform/Modal.h"
#include "platform/Picture.h"

namespace CallsCommand {
ClickablePicture* placeUnder(QWidget* above) {
    auto* command = new ClickablePicture(above->parentWidget());
    command->setObjectName(QStringLiteral("btnChiamate"));
    command->setPicture(QStringLiteral(":/art/chiamate/btnChiamate.svg"));
    // The small commands stand one under another, 24 pixels apart.
    command->setGeometry(above->geometry().translated(0, 24));
    command->setAccessibleName(QStringLiteral("Chiamate"));
    command->setToolTip(QStringLiteral("Chiamate: le telefonate di oggi e quelle perse da richiamare"));
    command->setAccessibleDescription(command->toolTip());
    command->raise(); // above the waitress's picture, which reaches under it
    QObject::connect(command, &ClickablePicture::clicked, command, [command] {
        TfrmChiamate calls(command->window());
        Modal::exec(&calls);
    });
    command->show();
    return command;
}
} // namespace CallsCommand
