// The reminders window.
#pragma once
#include "platform/FolderWatch.h"
#include "platform/Form.h"
#include "service/ReminderDay.h"
#include "service/Settings.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TfrmPromemoria;
}
class DepositsCommand;

// The day's round of reminders: the bookings still to come of one day (tomorrow unless another day
// is chosen), by time, with how each customer can be reached and where the reminder stands. Each row
// can be reminded by WhatsApp or e-mail with the restaurant's text, marked as reminded by phone, or
// marked as confirmed. The keyboard does the round: the arrows choose, Enter sends the chosen row's
// reminder and moves on to the next one still to send.
class TfrmPromemoria : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmPromemoria(QWidget* owner, QDate day = {});
    ~TfrmPromemoria() override;

    void FormShow();
    void cmdWhatsAppClick();
    void cmdEmailClick();
    void cmdInviatoClick();
    void cmdConfermataClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    // Enter on a row: WhatsApp when the telephone is a number, else the e-mail; then the next row.
    void sendAndMoveOn();

    QDate day() const;
    void setDay(QDate day);
    const std::vector<ReminderDay::Row>& rows() const { return m_rows; }

    // The clock the window records sendings with and the startup screen reads the hour from.
    static QDateTime now();
    static void setNow(const QDateTime& fixed); // for tests; invalid: back to the clock

    // For the startup screen: the reminders still to send for a day with these cards.
    static int toSendOn(const QString& dataFolder, QDate day, const std::vector<DayCard>& cards);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Channel { WhatsApp, Email };
    void setUpCommands();
    void load(std::optional<int> keepPosition = std::nullopt);
    // Reads the day again after another copy of the program wrote, keeping the chosen row, the rows
    // in view and the focus; quiet when the archive cannot be read (the rows shown stay).
    // After an append to the same file only the new records are read; after a store change, none.
    using Change = FolderWatch::Change;
    void follow(Change change);
    // nearRow: the grid row to stay near when the kept card is no longer listed.
    void fill(std::optional<int> keepPosition, int nearRow = -1);
    // The row chosen in the grid; none on the heading of the rows without contact.
    const ReminderDay::Row* current() const;
    void selectRow(size_t index);
    std::optional<size_t> nextToSend(size_t after) const;
    bool send(Channel channel);
    bool recordSent(const ReminderDay::Row& row, ReminderChannel channel);
    QString messageFor(const ReminderDay::Row& row) const;
    void showCurrent();
    void sayNext();

    std::unique_ptr<Ui::TfrmPromemoria> ui;
    QDate m_firstDay;
    Settings::All m_settings;
    std::vector<ReminderDay::Row> m_rows;
    std::vector<DayCard> m_cards; // the day's, as last read
    int m_readRecords = -1;       // records the archive held at that reading; -1: not known
    std::vector<int> m_gridRowOf; // by row index
    QHash<QObject*, QString> m_hints;
    DepositsCommand* m_deposits; // the deposits to chase, beside the day's summary
};
