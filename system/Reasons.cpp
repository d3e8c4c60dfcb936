// The system's reasons in the program's language: what a file or disk error means, for the messages.
#include "system/Files.h"

#include <cerrno>
#include <cstring>

namespace Sys {

// The errors a restaurant's computer meets with its files, said in Italian; any other one as the
// system words it.
QString systemReason(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("il file o la cartella non esiste");
    case EACCES:
    case EPERM:
        return QStringLiteral("permesso negato");
    case ENOSPC:
        return QStringLiteral("spazio esaurito sul disco");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("spazio a disposizione esaurito");
#endif
    case EROFS:
        return QStringLiteral("il disco è di sola lettura");
    case EIO:
        return QStringLiteral("errore di lettura o scrittura del disco");
    case ENODEV:
        return QStringLiteral("non è un file su disco");
    case EISDIR:
        return QStringLiteral("è una cartella");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non è una cartella");
    case EBUSY:
        return QStringLiteral("il file è in uso");
    case EEXIST:
        return QStringLiteral("esiste già");
    case ENAMETOOLONG:
        return QStringLiteral("il nome è troppo lungo");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case ENOLCK:
        return QStringLiteral("la cartella non permette di bloccare i file");
    case EFBIG:
        return QStringLiteral("il file è troppo grande");
    case EXDEV:
        return QStringLiteral("il file è su un altro disco");
#ifdef ESTALE
    case ESTALE:
        return QStringLiteral("il file sulla cartella di rete non è più raggiungibile");
#endif
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace Sys
