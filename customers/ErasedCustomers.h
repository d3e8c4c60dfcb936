#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringView>

// The customers whose personal data was erased while the program runs, for every customer index in
// it: each one forgets such a customer in the same moment, whatever its own state (being rebuilt,
// or left as it was by a rebuild that failed), and an index built from a scan that began before the
// erase leaves the customer out once its scan ends.
//
// Each erase raises a process-wide generation. An index remembers the generation it has applied;
// the customers erased after it are those it must no longer offer.
namespace ErasedCustomers {

// The customer of this name (any letter case and blanks) has been erased. Any thread.
void record(QStringView name);
// How many erases have been recorded so far.
quint64 generation();
// The keys (CustomerKey::ofName) of the customers erased after that generation; upTo, when given,
// receives the generation they run up to.
QList<QByteArray> keysAfter(quint64 generation, quint64* upTo = nullptr);

// Tells, on its own thread, that a customer has been erased (queued to receivers on other threads).
class Notifier : public QObject {
    Q_OBJECT
signals:
    void erased();
};
Notifier* notifier();

} // namespace ErasedCustomers
