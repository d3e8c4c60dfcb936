#pragma once
#include "customers/CustomerIndex.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;

// The program's customer index, built off the user-interface thread and kept up to date by saves.
//
// rebuild() starts one scan of the archive on a worker thread and returns at once; until it ends
// the previous index (empty at first) answers. What happens meanwhile (a card saved, a customer
// forgotten) is noted and applied to the new index too, so it never misses a save made while it
// was being built. ready() tells when a new index is in use.
class CustomerBook : public QObject {
    Q_OBJECT
public:
    explicit CustomerBook(QObject* parent = nullptr);
    ~CustomerBook() override; // stops a build under way and waits for its thread

    void rebuild(const QString& folder);
    bool building() const { return m_thread != nullptr; }

    const CustomerIndex& index() const { return m_index; }
    // After a save: the card now at this position.
    void cardSaved(int position, const TScheda& card);
    void forget(const QString& name);

signals:
    void ready();   // a build has ended and its index is in use
    void changed(); // a save or a forget changed the index in use

private:
    void startBuild();
    void buildEnded();
    void change(std::function<void(CustomerIndex&)> what);

    CustomerIndex m_index;
    QString m_folder;
    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<std::optional<CustomerIndex>> m_result;
    QList<std::function<void(CustomerIndex&)>> m_sinceBuildStarted;
    bool m_again = false; // another build asked for while one runs
};
