#pragma once
#include "archive/IndexBuild.h"
#include "service/DayIndex.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The program's cards by date, built off the user-interface thread and kept up to date by saves.
//
// rebuild() starts one scan of the archive on a worker thread and returns at once; until it ends
// the previous index (empty at first) answers. Saves made meanwhile are noted and applied to the
// new index too, so it never misses one. ready() tells when a new index is in use.
class DayBook : public QObject {
    Q_OBJECT
public:
    explicit DayBook(QObject* parent = nullptr);
    ~DayBook() override; // stops a build under way and waits for its thread

    void rebuild(const QString& folder);
    // Builds again only when the archive has changed since the index in use was made (or it is
    // another folder's): what a window calls each time it is shown.
    void refresh(const QString& folder);
    bool building() const { return m_build.running(); }
    // True once a build of the folder last asked for has ended: before, the index may know nothing
    // of the archive and callers read it themselves.
    bool isReady() const { return m_ready; }
    const QString& folder() const { return m_folder; }

    // True when the archive is as the index last knew it (nothing has written to it since the build
    // began or since this program's last save). Asked just before a write, it lets cardSaved take
    // that write as the only change.
    bool upToDate();

    const DayIndex& index() const { return m_index; }
    // After a save: the card now at this position.
    void cardSaved(int position, const TScheda& card);

    // The cards of a date as the archive holds them now (throws ArchiveError); nothing while the
    // index is not ready.
    std::optional<std::vector<DayCard>> cardsOn(QDate date) const;

    // The cards whose date, trimmed, is exactly these bytes (see DayLoad::scanDay) in ascending
    // positions: from the index when book is ready for folder and up to date, else by one scan
    // (throws ArchiveError), and an index that is no longer up to date is built again.
    // records: set to the whole records the archive holds.
    static std::vector<DayCard> cardsDated(DayBook* book, const QString& folder, QByteArrayView date,
                                           int* records = nullptr);

signals:
    void ready();   // a build has ended and its index is in use
    void changed(); // a save changed the index in use

private:
    IndexBuild<DayIndex>::Work buildWork();
    void buildEnded(std::optional<DayIndex> built);

    // What tells the archive file from its earlier self: identity, size, times of change.
    struct Stamp {
        qint64 device = -1, inode = -1, size = -1, modified = -1, changed = -1;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& folder);

    DayIndex m_index;
    Stamp m_stamp;          // of the archive the index in use knows
    bool m_current = false; // upToDate() said so last time it was asked, and no save came since
    QString m_folder;
    bool m_ready = false;
    std::shared_ptr<Stamp> m_resultStamp; // taken before the build's scan
    IndexBuild<DayIndex> m_build;
};
