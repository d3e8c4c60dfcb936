// The editor from the keyboard: Tab order and shortcuts.
#pragma once

namespace Ui {
class TfrmArchivio_Scadenze;
}

// The editor from the keyboard: Tab visits the fields in their order, then the commands from top to
// bottom and the arrows from left to right; each command has its shortcut.
namespace EditorKeys {
void setUp(Ui::TfrmArchivio_Scadenze* ui);
}
