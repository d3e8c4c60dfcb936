// Impostazioni → Serate: the special evenings with their own hours, covers and set menu.
#pragma once
#include "service/Settings.h"

#include <QWidget>

#include <optional>
#include <vector>

class ClickablePicture;
class PageHints;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The settings window's Serate tab: the events in a list, the chosen one's fields beside it. The
// fields are read as typed: an hour, a date, a number or a price that cannot be read is refused at its
// field, as the grids of the other sections do, before the events' own rules are checked.
class EventsPage : public QWidget {
    Q_OBJECT
public:
    explicit EventsPage(QWidget* parent = nullptr);

    // meals: the meals' names the Pasto field offers.
    void show(const std::vector<Settings::Event>& events, const QStringList& meals);
    std::optional<Settings::Problem> read(std::vector<Settings::Event>& events);
    // The event and the field a problem is about take the keyboard.
    void focus(const Settings::Problem& problem);

    // The menu as the field shows it, one course a line: "Secondo: carne, pesce".
    static QString menuText(const std::vector<Settings::Course>& menu);
    static std::vector<Settings::Course> menuOf(const QString& text);

signals:
    void changed();
    void status(const QString& text);

private:
    // What the fields of one event hold, as typed.
    struct Typed {
        QString name, date, meal, starts, ends, limit, price, menu;
        QString deposit; // kept as stored while the box stays as it was
        bool depositAsked = false;
    };
    static Typed typed(const Settings::Event& event);
    void showRow(int row);
    void keepRow();
    void rowChosen(int row);
    void edited();
    QString rowTitle(const Typed& t) const;
    void add();
    void remove();

    std::vector<Typed> m_rows;
    int m_row = -1;
    bool m_filling = false;
    PageHints* m_hints;
    QListWidget* m_list;
    ClickablePicture* m_add;
    ClickablePicture* m_remove;
    QLineEdit* m_name;
    QLineEdit* m_date;
    QComboBox* m_meal;
    QLineEdit* m_starts;
    QLineEdit* m_ends;
    QLineEdit* m_limit;
    QLineEdit* m_price;
    QCheckBox* m_deposit;
    QPlainTextEdit* m_menu;
    QWidget* m_fields;
};
