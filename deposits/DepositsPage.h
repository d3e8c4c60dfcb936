// Impostazioni → Caparre: when a deposit is asked, how much, by when, and how the customer pays.
#pragma once
#include "service/DepositRules.h"
#include "service/Settings.h"

#include <QWidget>

#include <optional>

class ClickablePicture;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

// The settings window's Caparre tab: the cases that call for a deposit (a grid: from how many
// persons, on which days, at which meals, in which periods, for which events; a case with nothing
// set is every booking), the sum per person or per booking, the deadline, the notice that gives a
// paid deposit back, the restaurant's payment address and its bank details. Saved as every section
// is: read, checked, refused at its field.
class DepositsPage : public QWidget {
    Q_OBJECT
public:
    explicit DepositsPage(QWidget* parent = nullptr);

    void show(const Deposits::Rules& rules);
    // The rules as typed, or the first thing in them that cannot be read (a date, a number); the
    // caller then runs the section's own checks.
    std::optional<Settings::Problem> read(Deposits::Rules& rules) const;
    // The field a problem of the section is about takes the keyboard.
    void focus(const Settings::Problem& problem);

    enum Column { FromPersons, FirstDay, Meals = FirstDay + 7, Periods, Events, ColumnCount };

signals:
    void changed();
    // A sentence for the window's status line.
    void status(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendCase(const Deposits::Case& c);
    void hint(QWidget* w, const QString& name, const QString& text);

    QTableWidget* m_cases;
    ClickablePicture* m_add;
    ClickablePicture* m_remove;
    QLineEdit* m_amount;
    QComboBox* m_per;
    QSpinBox* m_hours;
    QComboBox* m_from;
    QSpinBox* m_refund;
    QLineEdit* m_link;
    QLineEdit* m_beneficiary;
    QLineEdit* m_iban;
    QLineEdit* m_bank;
    QLineEdit* m_reference;
    bool m_showing = false;
};
