#pragma once
// What makes a write last through a power cut: the file's data and the folder's entries flushed to
// the device, and a file put under its final name in one step.
#include <QString>

#include <optional>

namespace Sys {

// The file's contents on the device (and what is needed to read them back); false with errno.
bool flushData(int fd);
// The same with everything the system keeps about the file.
bool flushAll(int fd);

// Makes a new or renamed file's name durable: the folder's entries are flushed as well as the file.
// 0, or the flush's errno; a folder that cannot be opened for it answers 0. Where the system writes
// a rename's entries through by itself (Windows, see rename), there is nothing to do.
int syncFolder(const QString& folder);

// Puts the file from under the name to, in one step, replacing whatever file was there; false with
// errno. On Windows the move is written through before it returns.
bool rename(const QString& from, const QString& to);
// The same, never replacing: 0, EEXIST when to is taken, or another errno.
int renameNoReplace(const QString& from, const QString& to);

bool remove(const QString& path);
bool makeFolder(const QString& path);

// The path with every link followed to the file it leads to; nothing (errno) when that is not there.
std::optional<QString> resolved(const QString& path);

} // namespace Sys
