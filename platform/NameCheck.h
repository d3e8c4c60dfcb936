#pragma once
// A file name the user typed, refused with its reason when some system would not take it.
#include <QString>

class QWidget;

namespace NameCheck {
// True when the path's file name cannot be used, after a warning that says why.
bool refused(QWidget* owner, const QString& path);
} // namespace NameCheck
