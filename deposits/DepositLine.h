// The deposit of the card on screen, on the editor's customer line beside the outcome.
#pragma once
#include "archive/TScheda.h"
#include "store/DepositChase.h"
#include "store/Outcomes.h"

#include <QObject>

#include <optional>

class LinkText;
class QLabel;
class QWidget;

// The editor's deposit line: on the line of the customer and the outcome, right before the history's
// icon, what the rules ask of the card on screen and where its deposit stands ("Caparra: Da
// richiedere, 160 € entro il 17/12 alle 20:30", "Caparra: Pagata il 14/12/2021 (160 €)"), in red once
// it is late. Clicked (or Enter on it) it opens the deposit's window. Only a filed card has a deposit;
// with no rules asking any and nothing stored for the card the line is not there, and the editor is
// as it always was.
class DepositLine : public QObject {
    Q_OBJECT
public:
    // customerLine: the label the line shares its row with (narrowed while the deposit speaks);
    // status: the window's status line.
    DepositLine(QWidget* editor, QLabel* customerLine, QLabel* status);

    void cardShown(int position, const std::optional<TScheda>& card);
    // The store changed (another computer may have set the deposit): read it again.
    void refresh();
    // The outcome was just set on the card on screen: a paid deposit of a no-show is proposed kept,
    // one of a booking cancelled in time proposed given back.
    void outcomeSet(Outcome outcome);
    void open();
    LinkText* line() const { return m_line; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();

    QWidget* m_editor;
    QLabel* m_customer;
    QLabel* m_status;
    LinkText* m_line;
    int m_customerWidth;
    int m_position = 0;
    std::optional<TScheda> m_card;
    std::optional<DepositChase::Standing> m_standing;
};
