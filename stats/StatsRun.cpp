// The statistics' scan of the archive on a worker thread.
#include "stats/StatsRun.h"

#include "archive/Archivio.h"
#include "store/CardTags.h"

#include <QThread>

StatsRun::StatsRun(QObject* parent) : QObject(parent) {}

StatsRun::~StatsRun() {
    // The worker must have ended before its QThread is deleted, and the cancel flag shortens the
    // wait.
    if (m_thread) {
        m_cancel->store(true);
        m_thread->wait();
        delete m_thread;
    }
}

void StatsRun::start(Request request) {
    // Replaces a request still waiting, so of several quick calls only the last is run.
    m_next = std::move(request);
    if (m_thread)
        m_cancel->store(true); // ended() starts the new period
    else
        launch();
}

void StatsRun::launch() {
    // New objects for each run: a flag already set would stop the next scan at once. The worker
    // shares their ownership through its captures and touches no member of this object.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_outcome = std::make_shared<Outcome>();
    m_thread = QThread::create([request = std::move(*m_next), cancel = m_cancel, outcome = m_outcome] {
        try {
            const Statistics::FactsLookup facts = request.facts ? request.facts() : Statistics::FactsLookup();
            if (request.tag.isEmpty()) {
                outcome->figures = Statistics::compute(request.folder, request.from, request.to, request.settings,
                                                       facts, cancel.get());
            } else {
                const TagFilter tagged = TagFilter::loadFrom(request.folder, request.tag);
                Statistics::Counter counter(request.from, request.to, request.settings, facts);
                if (Statistics::eachCard(request.folder, cancel.get(), [&](const TScheda& card, int position) {
                        if (tagged.has(position, card))
                            counter.add(card, position);
                    }))
                    outcome->figures = counter.result();
            }
        } catch (const ArchiveError& e) {
            outcome->error = e.message();
        }
    });
    // Its content was moved into the worker; left set, it would look to ended() like a newer
    // request.
    m_next.reset();
    connect(m_thread, &QThread::finished, this, &StatsRun::ended); // queued: it ends on the worker
    m_thread->start(QThread::LowPriority);
}

void StatsRun::ended() {
    // finished is emitted from the thread while it is still winding up, so it is waited for before
    // the delete.
    m_thread->wait();
    delete m_thread;
    // Cleared before launching or emitting, so a slot can call start() again and running() is
    // already false.
    m_thread = nullptr;
    const std::shared_ptr<Outcome> outcome = std::move(m_outcome);
    if (m_next) {
        launch(); // a newer period was asked for meanwhile: this one's figures are stale
        return;
    }
    if (outcome->figures)
        emit finished(*outcome->figures);
    else if (!outcome->error.isEmpty())
        emit failed(outcome->error);
}
