/*
 * Stamps each erased key with the next generation and appends it to a list under one mutex. The
 * counter alone is read without locking. Passing back the last generation applied yields just the
 * newer keys.
 */
#include "customers/ErasedCustomers.h"

#include "customers/CustomerKey.h"

#include <QMutex>

#include <atomic>
#include <vector>

namespace ErasedCustomers {
namespace {
struct Erase {
    quint64 generation;
    QByteArray key;
};
QMutex g_lock;
std::vector<Erase> g_erases; // in the order recorded: the generation grows along it
std::atomic<quint64> g_generation{0};
} // namespace

void record(QStringView name) {
    const QByteArray key = CustomerKey::ofName(name);
    if (key.isEmpty())
        return;
    {
        QMutexLocker locked(&g_lock);
        const quint64 now = g_generation.load() + 1;
        g_erases.push_back({now, key});
        g_generation.store(now, std::memory_order_release);
    }
    // Outside the lock, since a directly connected slot may call keysAfter, which takes the same
    // non-recursive mutex.
    emit notifier()->erased();
}

quint64 generation() {
    return g_generation.load(std::memory_order_acquire);
}

QList<QByteArray> keysAfter(quint64 generation, quint64* upTo) {
    QList<QByteArray> keys;
    QMutexLocker locked(&g_lock);
    if (upTo)
        *upTo = g_generation.load();
    // Newest first, ending at the first key already applied: with five erases and generation 3, it
    // gives 5, then 4.
    for (auto it = g_erases.rbegin(); it != g_erases.rend() && it->generation > generation; ++it)
        keys << it->key;
    return keys;
}

Notifier* notifier() {
    static Notifier* const instance = new Notifier; // lives as long as the process
    return instance;
}

} // namespace ErasedCustomers
