#pragma once
// File names every system takes. Windows refuses more names than Linux does (device names such as
// CON or COM1, whatever their extension; a name that ends in a dot or a space; a few characters), and
// a file made on Linux is often opened on Windows later (a copy on a USB stick, a shared folder), so
// the same rules hold on both.
#include <QString>

namespace Sys {

// Why a file name (the last part of a path, as typed) cannot be used, in Italian, for a message of
// its own; empty when the name is fine.
QString nameRefusal(const QString& name);

// A file name made from free text (a restaurant's or a customer's name, a title): the characters a
// system refuses become "_", blanks and dots at the end go, a device name gets "_" after it, and a
// text that leaves nothing gives fallback. The extension, when there is one, is added by the caller
// after it.
QString safeName(const QString& text, const QString& fallback);

} // namespace Sys
