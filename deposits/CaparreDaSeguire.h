// The deposits to chase: late ones, and those due today or tomorrow.
#pragma once
#include "platform/Form.h"
#include "store/DepositChase.h"
#include "app/StripNotice.h"

#include <vector>

class QLabel;
class QTableWidget;

// The deposits still to ask or to pay whose deadline has passed or falls today or tomorrow, the
// earliest first, with the booking, the customer's telephone and what is late. Enter or a double click
// (or Apri) opens the booking's deposit, to ask for it or mark it paid. Reached from Promemoria and
// from the startup strip's notice.
class TfrmCaparreDaSeguire : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmCaparreDaSeguire(QWidget* owner);
    void btnApriClick();
    const std::vector<DepositChase::Standing>& rows() const { return m_rows; }

    // The deposits to chase among the archive's bookings of today and after (read once), with the
    // rules in force and the store; none when the rules ask none, or the store cannot be read.
    static std::vector<DepositChase::Standing> toChase();
    // The same among bookings already gathered (the startup screen's pass).
    static std::vector<DepositChase::Standing> toChase(const std::vector<DayCard>& coming);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void load();

    QTableWidget* m_grid;
    QLabel* m_summary;
    std::vector<DepositChase::Standing> m_rows;
};

// The startup strip's notice of late deposits: "2 caparre scadute"; clicked, their list.
class DepositsNotice : public WrappingCommand {
    Q_OBJECT
public:
    explicit DepositsNotice(QWidget* strip);
    bool wanted() const { return !text().isEmpty(); }
    // From the bookings of today and after that the screen's pass gathered.
    void update(const std::vector<DayCard>& coming);

signals:
    // The notice may have come or gone: the strip places its notices again.
    void changed();

private:
    std::vector<DayCard> m_coming;
};

// For Promemoria: a command that opens the list, "Caparre da seguire: 2", hidden when there are none.
class DepositsCommand : public QPushButton {
    Q_OBJECT
public:
    explicit DepositsCommand(QWidget* parent);
    // Counts them again (reads the archive's bookings of today and after).
    void refresh();
};
