// The statistics window's figure of the deposits.
#pragma once
#include "service/DepositFigures.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

class QGridLayout;
class QThread;
class StatsPanel;

// The statistics' figure of the deposits: per month how many were asked, paid, kept and given back
// (a chart and its table), and under it the no-show rate of the bookings with a paid deposit beside
// that of the others. Read on a worker of its own, beside the window's other figures; shown only when
// the rules ask deposits or the period has some, so without them the window is as it was.
class StatsDeposits : public QObject {
    Q_OBJECT
public:
    // The panel goes into the window's grid of figures at row, column.
    StatsDeposits(QGridLayout* grid, int row, int column, QWidget* page);
    ~StatsDeposits() override; // stops a reading under way and waits for it

    void start(const QString& folder, QDate from, QDate to);
    StatsPanel* panel() const { return m_panel; }

    // "Non presentati: 1 su 4 con caparra pagata (25,0 %), 3 su 5 senza (60,0 %)."
    static QString sideBySide(const DepositFigures::Figures& f);

signals:
    void shown(); // the figures of the latest period are on the panel

private:
    void ended();
    void show(const DepositFigures::Figures& f);

    StatsPanel* m_panel;
    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<std::optional<DepositFigures::Figures>> m_result;
    struct Next {
        QString folder;
        QDate from, to;
    };
    std::optional<Next> m_next;
};
