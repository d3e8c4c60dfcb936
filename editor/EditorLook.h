// The editor's fonts and colours beyond its design file, and the badge that follows the box.
#pragma once

class QWidget;

namespace Ui {
class TfrmArchivio_Scadenze;
}

namespace EditorLook {
// The fields in bold Verdana, the captions a little smaller, the status line in Tahoma.
void apply(QWidget* window, Ui::TfrmArchivio_Scadenze* ui);
} // namespace EditorLook
