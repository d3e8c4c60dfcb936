// Anonymising the old cards on a worker thread.
#pragma once
#include "customers/PersonalData.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

class QProgressDialog;
class QWidget;

// Anonymising the old cards on a worker thread, so that the interface never waits for it: first the
// old cards are listed, then (after the question) a backup is made and the cards are erased in
// batches. Meanwhile a progress window shows how far it is, and its Annulla stops the work between
// two cards (what is written stays written and flushed). The window stays until the worker has
// ended; closing the program ends the window's event loop, which stops the work the same way and
// waits for it.
class AnonymiseRun {
public:
    explicit AnonymiseRun(QWidget* owner);

    // Lists the cards older than months. False when stopped by Annulla or failed (failure() says why).
    bool list(const QString& folder, QDate today, int months, std::vector<PersonalData::Listed>& old);
    // Erases the listed cards after a backup, to the end or until stopped.
    void exec(const QString& folder, const std::vector<PersonalData::Listed>& listed, const QDateTime& now);
    // Asks the worker to stop before its next card (any thread).
    void stop() { m_stop = true; }

    // What was done; the cards erased are named by erasedIndexes (each is erased(listed card)).
    const PersonalData::Outcome& outcome() const { return m_outcome; }
    QString failure() const { return m_failure; } // the archive error that ended the work, if any
    bool backupFailed() const { return m_backupFailed; } // that error was the backup made first
    bool stopped() const { return m_outcome.stopped; }

    // --- for tests ---
    // Called on the worker before each card is erased, with the cards handled so far.
    static void setProbe(std::function<void(int handled)> probe);

private:
    // Runs work on a worker thread while the progress window shows text; update, called every tenth
    // of a second, may change the window. Returns when the worker has ended.
    void onWorker(const QString& text, const std::function<void()>& work,
                  const std::function<void(QProgressDialog&)>& update);

    QWidget* m_owner;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_handled{-1}; // cards handled so far; -1 while the backup is made
    PersonalData::Outcome m_outcome;
    QString m_failure;
    bool m_backupFailed = false;
};
