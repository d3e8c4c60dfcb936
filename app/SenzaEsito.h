// After the service: the last days' bookings without an outcome.
#pragma once
#include "archive/TScheda.h"
#include "platform/FolderWatch.h"
#include "platform/Form.h"
#include "store/Connection.h"
#include "store/Outcomes.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

#include <vector>

class QLabel;
class QTreeWidget;

// After the service: the bookings of the last days that have neither the tick nor an outcome, so
// that each is marked Arrivata or Non presentata with one key (A / N) or a click. Marking saves the
// card with Impegno assolto ticked, as the editor saves it, and keeps the outcome in the store.
namespace AfterService {

inline constexpr int Days = 7;

struct Pending {
    int position = 0;
    TScheda card;
    CardOutcome outcome; // as the store had it when listed: none, or Confermata
};

// Gathers, card by card during a scan made anyway (the startup screen's), the bookings dated from
// `days` days before today to yesterday that are not ticked.
class Collector {
public:
    explicit Collector(QDate today, int days = Days);
    void consider(const TScheda& card, int position);
    // The day the bookings are gathered for: they are those of the days before it.
    QDate today() const { return m_last.addDays(1); }
    // Those without an outcome (a confirmation says nothing of how the evening went), in archive order.
    std::vector<Pending> withoutOutcome(Sql::Database* db) const;

private:
    QDate m_first, m_last;
    QList<QByteArray> m_dates; // the days as the program writes them, dd/MM/yyyy
    std::vector<Pending> m_cards;
};

// The same with a scan of its own. Empty when the store cannot be read (no outcome could be kept).
std::vector<Pending> pendingIn(const QString& folder, QDate today, int days = Days);
// "3 prenotazioni di ieri senza esito", "1 prenotazione degli ultimi 7 giorni senza esito"; empty
// for none.
QString notice(const std::vector<Pending>& pending, QDate today);

// The card as the editor writes it when it is shown and saved with the box ticked.
TScheda savedTicked(const TScheda& card);

// The order of the list: by day, then by arrival (a time that cannot be read first), then by place in
// the archive.
bool listedBefore(const Pending& a, const Pending& b);

} // namespace AfterService

class TfrmSenzaEsito : public ModalForm {
    Q_OBJECT
public:
    // listedOn: the day the pending bookings were gathered on (today when not given). The window keeps
    // those days while it is open, also past midnight, so that the round never loses a day midway.
    TfrmSenzaEsito(QWidget* owner, std::vector<AfterService::Pending> pending, QDate listedOn = {});
    // How many were marked while the window was open.
    int marked() const { return m_marked; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mark(int outcome); // Outcome as int, for the row chosen
    // Lists again what is still without an outcome after another copy of the program wrote.
    using Change = FolderWatch::Change;
    void follow(Change change);
    bool collect(Change change);
    void addRow(const AfterService::Pending& p, const QString& outcome);
    std::vector<AfterService::Pending> m_pending;       // as listed
    std::vector<AfterService::Pending> m_markedHere;    // stay listed with their outcome
    std::optional<AfterService::Collector> m_collected; // from the first change followed on
    QDate m_listedOn;
    int m_readRecords = -1;
    QTreeWidget* m_list;
    QLabel* m_info;
    int m_marked = 0;
};
