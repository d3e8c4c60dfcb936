// Beside the arrival time, when the table is free again.
#pragma once
#include "service/Settings.h"

#include <QObject>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// Beside the arrival time, when the table is free again: "fino alle 22:30", from the hour, the
// minutes and the persons, with the length the restaurant's settings give the party. Shown only
// once the settings are saved and readable; a label that takes no focus and sits where no field is.
// 00:00 on a card without a date is the time a new or duplicated card starts from, not a time told:
// nothing is shown for it.
class StayHint : public QObject {
public:
    StayHint(QWidget* window, QLineEdit* date, QComboBox* hours, QComboBox* minutes, QLineEdit* persons);
    // Reads the settings again (the window does it each time it is shown).
    void reload();
    QLabel* label() const { return m_label; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void refresh();

    QLineEdit* m_date;
    QComboBox* m_hours;
    QComboBox* m_minutes;
    QLineEdit* m_persons;
    QLabel* m_label;
    std::optional<Settings::All> m_settings;
};
