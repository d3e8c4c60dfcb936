// The menu choices of one booking of an event: "3 carne, 1 pesce".
#pragma once
#include "platform/Form.h"
#include "service/Occasions.h"

#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QSpinBox;

// Scelte del menu: for each course of the event's menu with something to choose, how many of the
// party take each choice; what the note held that names no choice stays, to read and change, under
// Altro. The note it gives back names each choice in full, so that it counts again the same.
class TfrmScelte : public ModalForm {
    Q_OBJECT
public:
    TfrmScelte(QWidget* owner, const Settings::Event& event, qint64 persons, const QString& note);
    QString note() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void leave();
    void countsChanged();

    const Settings::Event& m_event;
    qint64 m_persons;
    QString m_opened;
    struct Choice {
        int course;
        int choice;
        QSpinBox* box;
    };
    std::vector<Choice> m_choices;
    std::vector<QLabel*> m_courseTotals; // per course with choices, "3 su 4"
    std::vector<int> m_courses;          // the courses they are about
    QLineEdit* m_other;
};
