// The editor's hold on the store beside the archive.
#include "editor/EditorStore.h"

#include "platform/AppEnv.h"
#include "store/Store.h"

#include <QFileInfo>

// Keeps at most one open Store and decides when to open it again. A read opens it on demand, and
// again once an absent file has appeared; a write replaces a store that cannot write by one opened
// for writing. A pointer handed out therefore lasts only until the next call that reopens or
// forgets the store.
EditorStore::EditorStore() = default;
// Defined here, where Store is complete, because unique_ptr must be able to delete it.
EditorStore::~EditorStore() = default;

Store* EditorStore::forReading() {
    // Made since (a profile saved, a card's first save): open it now.
    if (m_store && m_store->state() == Store::State::Absent && QFileInfo::exists(Store::pathIn(AppEnv::dataFolder())))
        m_store.reset();
    if (!m_store)
        m_store = std::make_unique<Store>(AppEnv::dataFolder(), Store::Need::Read);
    return m_store->canRead() ? m_store.get() : nullptr;
}

Store* EditorStore::forWriting() {
    if (m_store && m_store->canWrite())
        return m_store.get();
    // One failed try is enough until forget; otherwise each further request to write would open
    // the file again.
    if (m_triedWriting && m_store)
        return nullptr;
    m_triedWriting = true;
    m_store = std::make_unique<Store>(AppEnv::dataFolder(), Store::Need::Write);
    return m_store->canWrite() ? m_store.get() : nullptr;
}

bool EditorStore::writable() {
    if (!m_store)
        forReading();
    if (m_store->state() == Store::State::Absent)
        return true; // made on the first save
    return m_store->canWrite();
}

void EditorStore::forget() {
    m_store.reset();
    m_triedWriting = false;
}

QString EditorStore::cannotWriteReason() {
    if (writable())
        return {};
    const QString name = QString::fromLatin1(Store::FileName);
    if (m_store->state() == Store::State::ReadOnly)
        return QStringLiteral("il file %1 è di sola lettura").arg(name);
    return QStringLiteral("il file %1 non si può usare ora").arg(name);
}

QString EditorStore::cannotWriteSentence() {
    if (writable())
        return {};
    return m_store->problem().isEmpty() ? cannotWriteReason() + QLatin1Char('.') : m_store->problem();
}
