// The program's folder dialog.
#pragma once
#include <QString>

class QWidget;

// The folder dialog of the program. Tests queue the next answer instead of showing it.
namespace FolderChoice {
// The folder the user chose, or an empty string when the dialog was cancelled.
QString choose(QWidget* parent, const QString& caption);

// --- for tests ---
void setNextAnswer(const QString& folder); // the next choose returns this (empty: cancelled)
bool hasPending();
} // namespace FolderChoice
