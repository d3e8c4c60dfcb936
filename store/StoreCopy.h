#pragma once
#include <QString>

// Copies of the store for the backups: taken with SQLite's online backup API, so a copy is one
// consistent state of the store even while another connection writes, and put back the same way,
// so that a program holding the store open never sees a half-replaced file.
namespace StoreCopy {

// Writes the folder's store into path (a new file, flushed). Returns false when there is no store to
// copy; throws StoreError on failure (path is then removed).
bool write(const QString& dataFolder, const QString& path);
// A copy that opens, passes integrity_check and has a schema this program knows: empty string;
// otherwise the reason in words for the user.
QString check(const QString& path);
// Replaces the folder's store with the copy's content (checked first). Throws StoreError on failure;
// the store is then as it was.
void restore(const QString& path, const QString& dataFolder);
// What a database holds, as a digest of its schema version and of every table's rows: equal for a
// store and a copy taken of it, different once anything in it has been saved since. Throws
// StoreError when the file cannot be read.
QByteArray digest(const QString& path);

} // namespace StoreCopy
