// The deposit of one booking: what the rules ask, its state, and the request to the customer.
#pragma once
#include "platform/Form.h"
#include "service/Settings.h"
#include "store/DepositChase.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// One booking's deposit: what the rules ask of it and by when, its state, changed here (only to the
// states the present one allows, with the day, the sum or the reason each needs), and Richiedi caparra,
// which prepares the request by WhatsApp or e-mail as the confirmation is prepared: the whole message,
// the payment address in full, shown before anything is opened. Registra writes the choice while the
// store still holds what was shown and the archive the card.
class TfrmCaparra : public ModalForm {
    Q_OBJECT
public:
    TfrmCaparra(QWidget* owner, const DepositChase::Standing& standing, const Settings::All& settings);

    void btnRegistraClick();
    void btnRichiediWhatsAppClick();
    void btnRichiediEmailClick();
    // What the store holds for the booking after the window: changed only when something was written.
    const Deposits::CardDeposit& deposit() const { return m_loaded; }
    bool written() const { return m_written; }

    // The sentence on what the rules ask: "Le regole chiedono una caparra di 160 € (20 € a persona)
    // entro il 17/12/2021 alle 20:30."
    static QString rulesText(const DepositChase::Standing& standing, const Deposits::Rules& rules);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Channel { WhatsApp, Email };
    void request(Channel channel);
    void stateChosen();
    std::optional<Amount> amountTyped();

    DepositChase::Standing m_standing;
    Settings::All m_settings;
    Deposits::CardDeposit m_loaded;
    bool m_written = false;
    QComboBox* m_state;
    QDateEdit* m_day;
    QLineEdit* m_amount;
    QLineEdit* m_reason;
    QPushButton* m_whatsApp;
    QPushButton* m_email;
};
