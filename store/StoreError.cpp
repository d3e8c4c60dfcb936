#include "store/StoreError.h"

#include <sqlite3.h>

bool StoreError::busy() const {
    return code() == SQLITE_BUSY || code() == SQLITE_LOCKED;
}

bool StoreError::damaged() const {
    return code() == SQLITE_NOTADB || code() == SQLITE_CORRUPT;
}

// A disk that failed to read is not a file without the right to write: that is told as what it is.
bool StoreError::readOnly() const {
    return code() == SQLITE_READONLY || code() == SQLITE_CANTOPEN || code() == SQLITE_PERM || code() == SQLITE_FULL;
}

// The library tells a read that the system refused with EIO as a file system that may be damaged
// (IOERR_CORRUPTFS): a read error all the same, which says nothing about the file's own pages.
bool StoreError::readFailed() const {
    return extendedCode() == SQLITE_IOERR_READ || extendedCode() == SQLITE_IOERR_SHORT_READ ||
           extendedCode() == SQLITE_IOERR_CORRUPTFS;
}
