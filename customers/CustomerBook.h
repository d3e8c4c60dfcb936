#pragma once
#include "archive/IndexBuild.h"
#include "customers/CustomerIndex.h"

#include <QObject>
#include <QString>

#include <functional>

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
    bool building() const { return m_build.running(); }

    const CustomerIndex& index() const { return m_index; }
    // After a save: the card now at this position.
    void cardSaved(int position, const TScheda& card);
    void forget(const QString& name);

signals:
    void ready();   // a build has ended and its index is in use
    void changed(); // a save or a forget changed the index in use

private:
    IndexBuild<CustomerIndex>::Work buildWork() const;
    void buildEnded(std::optional<CustomerIndex> built);
    void change(std::function<void(CustomerIndex&)> what);

    CustomerIndex m_index;
    QString m_folder;
    IndexBuild<CustomerIndex> m_build;
};
