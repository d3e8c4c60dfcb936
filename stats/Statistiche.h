// The statistics window "Statistiche".
#pragma once
#include "platform/Form.h"
#include "service/Statistics.h"

#include <memory>
#include <optional>

namespace Ui {
class TfrmStatistiche;
}
class QTableWidget;
class TagChoice;
class StatsPanel;
class StatsRun;
class StatsDeposits;

// The statistics window: how the restaurant is doing over a period (this month, last month, this
// year, the last 12 months or any stretch of days): covers and bookings against the year before,
// weekdays and meals, party sizes, outcomes, how far ahead people book, occupancy. The archive is
// read on a worker thread; the period can be changed meanwhile, and closing stops the reading.
// Print, preview and an .xlsx workbook carry the same figures.
class TfrmStatistiche : public ModalForm {
    Q_OBJECT
public:
    enum Period { QuestoMese, MeseScorso, QuestAnno, Ultimi12Mesi, DalAl };

    explicit TfrmStatistiche(QWidget* owner);
    ~TfrmStatistiche() override;

    void FormShow();
    void cboPeriodoChange();
    void txtDateChange();
    void cmdStampaClick();
    void cmdAnteprimaClick();
    void cmdSalvaComeClick();
    void cmdGuidaClick();
    void cmdEsciClick();

    // The figures shown, once the reading has ended (tests wait for them).
    const std::optional<Statistics::Figures>& figures() const { return m_figures; }
    bool reading() const;
    // The period's first and last day for a choice of the list, with today's date.
    static std::pair<QDate, QDate> periodOf(Period period, QDate today);
    // The name of the .xlsx offered by Salva come.
    QString fileName() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void startReading();
    void showFigures(const Statistics::Figures& figures);
    void showFailure(const QString& message);
    void setCommandsEnabled(bool enabled);
    void buildPanels();
    QString restaurantName() const;

    std::unique_ptr<Ui::TfrmStatistiche> ui;
    StatsRun* m_run;
    std::unique_ptr<TagChoice> m_tag; // beside the period: the figures of the bookings with a tag
    Settings::All m_settings;
    std::optional<Statistics::Figures> m_figures;
    StatsPanel* m_series = nullptr;
    StatsPanel* m_heat = nullptr;
    StatsPanel* m_sizes = nullptr;
    StatsPanel* m_outcomes = nullptr;
    StatsPanel* m_leads = nullptr;
    StatsPanel* m_occupancy = nullptr;
    StatsDeposits* m_deposits = nullptr; // deposits asked, paid, kept, given back
    QTableWidget* m_heatGrid = nullptr;
    bool m_settingDates = false; // the list is filling the date fields: no switch to "Dal… al…"
};
