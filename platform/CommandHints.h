// A window's commands and its status line: each command's name for screen readers, its hint under the mouse.
#pragma once
#include <QList>
#include <QString>

class ClickablePicture;
class Picture;
class QLabel;
class QWidget;

namespace CommandHints {

struct Command {
    ClickablePicture* picture;
    QString name; // for screen readers
    QString hint; // on the status line while the mouse is over the command
};

// Names the commands and puts each one's hint on line as the mouse comes over it; over the logo and
// the background surfaces the line empties (see clearStatusOver).
void attach(QLabel* line, const QList<Command>& commands, Picture* logo, const QList<QWidget*>& background);

} // namespace CommandHints
