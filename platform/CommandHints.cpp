// The status-line hints of a window's commands, with the logo and the background that clear the line.
#include "platform/CommandHints.h"

#include "platform/Picture.h"

#include <QLabel>

namespace CommandHints {

void attach(QLabel* line, const QList<Command>& commands, Picture* logo, const QList<QWidget*>& background) {
    for (const Command& c : commands) {
        c.picture->setAccessibleName(c.name);
        QObject::connect(c.picture, &ClickablePicture::hovered, line, [line, text = c.hint] { line->setText(text); });
    }
    QObject::connect(logo, &Picture::hovered, line, [line] { line->clear(); });
    clearStatusOver(background, [line] { line->clear(); });
}

} // namespace CommandHints
