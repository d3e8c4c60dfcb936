// The startup screen's command that opens Chiamate, the calls of the day.
#pragma once

class ClickablePicture;
class QWidget;

namespace CallsCommand {
// "CHIAMATE", under the command given (the last of the panel's small commands), in its family:
// clicked, it opens the calls window over the startup screen.
ClickablePicture* placeUnder(QWidget* above);
} // namespace CallsCommand
