// The toolkit's own texts in Italian.
#pragma once

class QFileDialog;

// The toolkit's own texts in Italian: its buttons, print and file dialogs.
namespace ToolkitTexts {

// Sets Italian as the program's locale and installs the toolkit's Italian translation, with the few
// texts this toolkit's translation lacks (a folder's kind in the file dialog, the computer in its
// side bar). Returns false when the toolkit's translation file is missing: the dialogs then speak
// English, the program works as ever.
bool install();

// The file dialog's dates and sizes written the Italian way ("16/12/26 11:24", "12,4 kB") whatever the
// host's regional settings; the dialog, its columns and its places wide enough for their Italian words.
void fitFileDialog(QFileDialog& dialog);

} // namespace ToolkitTexts
