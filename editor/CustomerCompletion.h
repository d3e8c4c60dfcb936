// The name field's list of regular customers.
#pragma once
#include "customers/CustomerIndex.h"

#include <QObject>

#include <functional>

class CustomerBook;
class DropDownList;
class QLabel;
class QLineEdit;
class QWidget;

// The name field's help with regular customers: while the owner types a name, a list under the
// field offers the names of past cards (arrows and Enter or a click choose, Esc closes it, typing
// on ignores it); choosing one fills the telephone and e-mail fields that are still empty; and a
// line under the name says how often the customer on screen has booked besides the card on screen,
// and when the next of those bookings comes or, when none is to come, when the last one was.
//
// It watches the name field's keys before the field rules do, and takes only the keys it uses
// while its list is open: with the list closed, Enter walks the fields as ever.
class CustomerCompletion : public QObject {
    Q_OBJECT
public:
    struct Fields {
        QLineEdit* name;
        QLineEdit* telephone;
        QLineEdit* email;
        QLabel* customerLine;
    };
    CustomerCompletion(const Fields& fields, const CustomerBook* book, QWidget* window);

    // What the store knows of a customer, for the customer line: no-shows and the VIP mark.
    struct Facts {
        int noShows = 0;
        bool vip = false;
    };
    void setFacts(std::function<Facts(const QString& name)> facts) { m_facts = std::move(facts); }
    void showCustomerLine();

    void closeList();
    // The card on screen now stands at this 1-based position (0: not in the archive yet); the line
    // counts the customer's other cards.
    void cardShown(int position);

private:
    void nameChanged();
    void indexReady();
    void offerNames();
    void choose(int row);

    Fields m_fields;
    std::function<Facts(const QString&)> m_facts;
    const CustomerBook* m_book;
    DropDownList* m_list;
    QList<CustomerInfo> m_offered;
    int m_position = 0;
};
