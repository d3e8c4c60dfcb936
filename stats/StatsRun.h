// The statistics' scan of the archive on a worker thread.
#pragma once
#include "service/Statistics.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;

// The statistics' scan of the archive on a worker thread. start() returns at once; a start while a
// scan runs stops that one and runs the new period after it, so only the latest period's figures
// are reported. The destructor stops a scan under way and waits for its thread.
class StatsRun : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString folder;
        QDate from;
        QDate to;
        Settings::All settings;
        // Run on the worker before the scan: what the store knows of the cards (empty: no store).
        std::function<Statistics::FactsLookup()> facts;
        // Only the bookings with this tag (their own or their customer's); empty: every booking.
        QString tag;
    };

    explicit StatsRun(QObject* parent = nullptr);
    ~StatsRun() override;

    void start(Request request);
    bool running() const { return m_thread != nullptr; }

signals:
    void finished(const Statistics::Figures& figures);
    void failed(const QString& message); // the archive could not be read

private:
    void launch();
    void ended();

    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    struct Outcome {
        std::optional<Statistics::Figures> figures;
        QString error;
    };
    std::shared_ptr<Outcome> m_outcome;
    std::optional<Request> m_next;
};
