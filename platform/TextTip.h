// A one-line field that shows its whole text as its tooltip when it is cut.
#pragma once

class QLineEdit;

// A one-line field whose text is wider than the field shows the whole text as its tooltip; a text
// that fits shows none. Kept up to date as the text, the font or the field's size change.
namespace TextTip {
void watch(QLineEdit* field);
// True when the field's text is wider than the room the field gives it.
bool overflows(const QLineEdit* field);
} // namespace TextTip
