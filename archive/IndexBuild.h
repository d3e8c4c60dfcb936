#pragma once
// An index of the archive built off the user-interface thread for a book that keeps it up to date:
// the worker, stopping it, the hand-over of what it made and the changes made while it ran.
#include "archive/Archivio.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

template <typename Index> class IndexBuild {
public:
    // What the worker runs: the index, or nothing when the build was stopped.
    using Work = std::function<std::optional<Index>(const std::atomic<bool>* cancel)>;
    // A change made to the index in use, to make again to the one being built.
    using Change = std::function<void(Index&)>;

    // begin: asked as each build starts, for the work of that build.
    // end: told when a build has ended and no other was asked for meanwhile, with the new index and
    // every change noted while it ran made to it too, or nothing when none was made (the archive
    // could not be read, or the build was stopped). Both on the thread that made this object.
    IndexBuild(std::function<Work()> begin, std::function<void(std::optional<Index>)> end)
        : m_begin(std::move(begin)), m_end(std::move(end)), m_context(std::make_unique<QObject>()) {}
    ~IndexBuild() { // stops a build under way and waits for its thread
        if (m_thread) {
            m_cancel->store(true);
            m_thread->wait();
            delete m_thread;
        }
    }
    IndexBuild(const IndexBuild&) = delete;
    IndexBuild& operator=(const IndexBuild&) = delete;

    // Starts a build. One under way may have read part of an older file: it is stopped, and another
    // starts after it.
    void start() {
        if (m_thread) {
            m_cancel->store(true);
            m_again = true;
            return;
        }
        m_again = false;
        m_sinceStarted.clear();
        m_cancel = std::make_shared<std::atomic<bool>>(false);
        m_result = std::make_shared<std::optional<Index>>();
        m_thread = QThread::create([work = m_begin(), cancel = m_cancel, result = m_result] {
            try {
                *result = work(cancel.get());
            } catch (const ArchiveError&) {
                // An archive that cannot be read leaves the index in use as it was; its readers meet
                // the failure themselves.
            }
        });
        // Queued, as it ends on the worker; never told once this object is gone.
        QObject::connect(m_thread, &QThread::finished, m_context.get(), [this] { ended(); });
        m_thread->start(QThread::LowPriority);
    }
    bool running() const { return m_thread != nullptr; }

    // Notes a change just made to the index in use, so that the one under way gets it too.
    void note(Change change) {
        if (m_thread)
            m_sinceStarted.push_back(std::move(change));
    }

private:
    void ended() {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        if (m_again) {
            start();
            return;
        }
        std::optional<Index> built = std::move(*m_result);
        if (built)
            for (const Change& change : m_sinceStarted)
                change(*built);
        m_sinceStarted.clear();
        m_result.reset();
        m_end(std::move(built));
    }

    std::function<Work()> m_begin;
    std::function<void(std::optional<Index>)> m_end;
    std::unique_ptr<QObject> m_context; // where the worker's end is told
    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<std::optional<Index>> m_result;
    std::vector<Change> m_sinceStarted;
    bool m_again = false; // another build asked for while one runs
};
