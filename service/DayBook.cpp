#include "service/DayBook.h"

#include "archive/Archivio.h"
#include "archive/Windows1252.h"
#include "service/DayFigures.h"
#include "service/DayLoad.h"
#include "system/Files.h"

#include <QFile>
#include <QFileInfo>

DayBook::DayBook(QObject* parent)
    : QObject(parent), m_build([this] { return buildWork(); }, [this](auto built) { buildEnded(std::move(built)); }) {}

DayBook::~DayBook() = default;

void DayBook::rebuild(const QString& folder) {
    if (folder != m_folder)
        m_ready = false; // what the index knows is another archive's
    m_folder = folder;
    m_build.start();
}

void DayBook::refresh(const QString& folder) {
    if (folder == m_folder && (m_build.running() || upToDate()))
        return;
    rebuild(folder);
}

IndexBuild<DayIndex>::Work DayBook::buildWork() {
    m_resultStamp = std::make_shared<Stamp>();
    return [folder = m_folder, stamp = m_resultStamp](const std::atomic<bool>* cancel) {
        // Before the scan: a write made while it reads makes the index out of date at once.
        *stamp = stampOf(folder);
        return DayIndex::build(folder, cancel);
    };
}

void DayBook::buildEnded(std::optional<DayIndex> built) {
    if (built) {
        m_index = std::move(*built);
        // Saves made during the scan changed the file too, and nothing tells them from another's:
        // the stamp stays as before the scan, so the next question reads the archive again.
        m_stamp = *m_resultStamp;
        m_ready = true;
    } else {
        m_ready = false; // the archive could not be read: its readers read it themselves, and meet why
    }
    emit ready();
}

void DayBook::cardSaved(int position, const TScheda& card) {
    // Up to date when last asked, before this program's own write: the write was the only change, as
    // long as the file is the one then and no longer than that write makes it. A save may wait in a
    // question or for the store after the asking; a card another copy appended meanwhile makes the
    // file longer, and the stamp stays as it was, so the next question reads the archive again.
    if (std::exchange(m_current, false)) {
        const Stamp now = stampOf(m_folder);
        const qint64 records = m_stamp.size / TScheda::Size;
        const bool sameFile = now.device == m_stamp.device && now.inode == m_stamp.inode;
        const bool rewritten = position <= records && now.size == m_stamp.size;
        const bool appended = position == records + 1 && now.size == m_stamp.size + TScheda::Size;
        if (sameFile && m_stamp.size % TScheda::Size == 0 && (rewritten || appended))
            m_stamp = now;
    }
    m_index.update(position, card);
    m_build.note([position, card](DayIndex& index) { index.update(position, card); });
    emit changed();
}

std::optional<std::vector<DayCard>> DayBook::cardsOn(QDate date) const {
    if (!m_ready)
        return std::nullopt;
    return DayIndex::cardsOn(m_folder, m_index.positionsOn(date));
}

DayBook::Stamp DayBook::stampOf(const QString& folder) {
    const std::optional<Sys::Info> st = Sys::infoAt(Archivio::pathIn(folder));
    if (!st)
        return {};
    return {qint64(st->device), qint64(st->inode), st->size, st->modifiedNs, st->changedNs};
}

bool DayBook::upToDate() {
    m_current = m_ready && stampOf(m_folder) == m_stamp;
    return m_current;
}

std::vector<DayCard> DayBook::cardsDated(DayBook* book, const QString& folder, QByteArrayView date, int* records) {
    if (!book || !book->isReady() || book->folder() != folder)
        return DayLoad::scanDay(folder, date, records);
    if (!book->upToDate()) {
        // Written by someone else since: this question reads the archive, the index is made anew.
        if (!book->building())
            book->rebuild(folder);
        return DayLoad::scanDay(folder, date, records);
    }
    if (records) {
        const QFileInfo file(Archivio::pathIn(folder));
        *records = file.exists() ? int(file.size() / TScheda::Size) : 0;
    }
    if (date.isEmpty())
        return {};
    // The day the date names, read as the index reads dates; the cards of that day are then
    // compared byte for byte.
    TScheda probe;
    probe.set(Campo::Data, Cp1252::decode(date));
    return DayLoad::dated(DayIndex::cardsOn(folder, book->index().positionsOn(DayOfCard(probe).value_or(QDate()))),
                          date);
}
