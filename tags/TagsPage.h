// Impostazioni → Etichette: the tags the staff give to bookings and customers.
#pragma once
#include "service/Occasions.h"
#include "service/Settings.h"

#include <QWidget>

class ClickablePicture;
class QTableWidget;

// The settings window's Etichette tab: one row a tag (name, colour, whether it belongs to the customer
// or to the booking, whether the printed sheets show it, whether it is health data), saved as every
// section is: checked first, refused at its cell.
class TagsPage : public QWidget {
    Q_OBJECT
public:
    enum Column { Name, Colour, OnCustomer, Printed, Health, Columns };

    explicit TagsPage(QWidget* parent = nullptr);

    // The page's fields come after this widget when Tab goes round the window.
    void placeInTabOrder(QWidget* after);
    void fill(const std::vector<Settings::Tag>& tags);
    std::vector<Settings::Tag> read() const;
    // The cell a problem of the section is about takes the keyboard.
    void focus(const Settings::Problem& problem);
    void cmdAggiungiClick();
    void cmdTogliClick();
    // The colour of the tag chosen, from the colour dialog.
    void cmdColoreClick();

signals:
    void changed();
    // A sentence for the window's status line.
    void status(const QString& text);

private:
    void append(const Settings::Tag& tag);
    void paintSwatch(int row);

    QTableWidget* m_grid;
    ClickablePicture* m_add;
    ClickablePicture* m_remove;
    ClickablePicture* m_colour;
    bool m_filling = false;
};
