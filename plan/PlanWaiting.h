// The plan's side panel: who waits for a table that day.
#pragma once
#include "store/WaitingList.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <vector>

class QLabel;
class QListWidget;

// The plan's side panel: who is waiting for a table on the plan's day (open requests only), by
// arrival, two lines each: meal, arrival window and persons; name, telephone and note. Read again
// from the store on every refresh without losing the chosen line or the scroll.
class PlanWaiting : public QObject {
    Q_OBJECT
public:
    PlanWaiting(QListWidget* list, QLabel* header, QLabel* empty, QObject* parent);

    // Reads the day's requests from the store of the data folder and lists them.
    void show(QDate day);
    const std::vector<WaitingList::Entry>& entries() const { return m_entries; }
    // The request on the chosen line, 0 when none is chosen.
    qint64 currentId() const;
    void choose(qint64 id);

    // The two lines of a request as the panel shows them.
    static QString lineOf(const WaitingList::Entry& entry);

signals:
    // Enter or a double click on a request.
    void openRequested(qint64 id);

private:
    void fill(const QString& emptyText);

    QListWidget* m_list;
    QLabel* m_header;
    QLabel* m_empty;
    std::vector<WaitingList::Entry> m_entries;
};
