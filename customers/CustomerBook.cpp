#include "customers/CustomerBook.h"

#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "customers/ErasedCustomers.h"

#include <QThread>

CustomerBook::CustomerBook(QObject* parent) : QObject(parent) {
    // A customer erased anywhere in the program: the index in use forgets at once (a build under
    // way leaves the customer out when its scan ends).
    connect(ErasedCustomers::notifier(), &ErasedCustomers::Notifier::erased, this, [this] {
        m_index.applyErased();
        emit changed();
    });
}

CustomerBook::~CustomerBook() {
    if (m_thread) {
        m_cancel->store(true);
        m_thread->wait();
        delete m_thread;
    }
}

void CustomerBook::rebuild(const QString& folder) {
    m_folder = folder;
    if (m_thread) { // the one under way may have read part of an older file: start again after it
        m_cancel->store(true);
        m_again = true;
        return;
    }
    startBuild();
}

void CustomerBook::startBuild() {
    m_again = false;
    m_sinceBuildStarted.clear();
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_result = std::make_shared<std::optional<CustomerIndex>>();
    m_thread = QThread::create([folder = m_folder, cancel = m_cancel, result = m_result] {
        try {
            *result = CustomerIndex::build(folder, cancel.get());
        } catch (const ArchiveError&) {
            // An archive that cannot be read leaves the index as it was; nothing to report.
        }
    });
    connect(m_thread, &QThread::finished, this, &CustomerBook::buildEnded); // queued: it ends on the worker
    m_thread->start(QThread::LowPriority);
}

void CustomerBook::buildEnded() {
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    if (m_again) {
        startBuild();
        return;
    }
    if (m_result->has_value()) {
        m_index = std::move(**m_result);
        for (const auto& what : std::as_const(m_sinceBuildStarted))
            what(m_index);
    }
    m_sinceBuildStarted.clear();
    m_result.reset();
    emit ready();
    if (m_index.needsRebuild())
        startBuild();
}

void CustomerBook::change(std::function<void(CustomerIndex&)> what) {
    what(m_index);
    if (m_thread)
        m_sinceBuildStarted << std::move(what);
    else if (m_index.needsRebuild() && !m_folder.isEmpty())
        startBuild();
    emit changed();
}

void CustomerBook::cardSaved(int position, const TScheda& card) {
    const quint64 savedAt = ErasedCustomers::generation();
    change([position, card, savedAt](CustomerIndex& index) {
        // Applied again to a build that ends later: a card whose customer has been erased since it was
        // saved does not bring the customer back (the erase has rewritten it on disk).
        if (ErasedCustomers::generation() != savedAt &&
            ErasedCustomers::keysAfter(savedAt).contains(CustomerKey::ofName(card.raw(Campo::Contatto))))
            return;
        index.update(position, card);
    });
}

void CustomerBook::forget(const QString& name) {
    change([name](CustomerIndex& index) { index.forget(name); });
}
