// The name field's list of regular customers.
#include "editor/CustomerCompletion.h"

#include "archive/Text.h"
#include "customers/CustomerBook.h"
#include "editor/DropDownList.h"
#include "platform/AppEnv.h"
#include "platform/Look.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {
constexpr int kLines = 10;
} // namespace

CustomerCompletion::CustomerCompletion(const Fields& fields, const CustomerBook* book, QWidget* window)
    : QObject(window), m_fields(fields), m_book(book),
      m_list(new DropDownList(fields.name, window, QStringLiteral("lstClienti"),
                              QString::fromUtf8("Clienti già registrati"),
                              {[this](int row) { choose(row); }, [this] { m_offered.clear(); }, {}}, this)) {
    QLabel* line = m_fields.customerLine;
    line->setFont(Look::font(QStringLiteral("Tahoma"), 11, false, QFont::SansSerif));
    line->setStyleSheet(QStringLiteral("color: #1e6b3c; font-style: italic;"));
    line->hide();

    connect(m_fields.name, &QLineEdit::textChanged, this, &CustomerCompletion::nameChanged);
    connect(m_book, &CustomerBook::ready, this, &CustomerCompletion::indexReady);
    connect(m_book, &CustomerBook::changed, this, &CustomerCompletion::showCustomerLine);
}

void CustomerCompletion::closeList() {
    m_list->close();
}

// Typed by the owner (the field marks it modified) the text is looked up; put there by the program
// (a card loaded, a new card, a name chosen) it only closes the list.
void CustomerCompletion::nameChanged() {
    showCustomerLine();
    if (m_fields.name->isModified() && m_fields.name->hasFocus())
        offerNames();
    else
        closeList();
}

void CustomerCompletion::indexReady() {
    showCustomerLine();
    if (m_list->list()->isVisible() || (m_fields.name->isModified() && m_fields.name->hasFocus()))
        offerNames();
}

void CustomerCompletion::offerNames() {
    m_offered = m_book->index().startingWith(m_fields.name->text(), kLines);
    if (m_offered.isEmpty()) {
        closeList();
        return;
    }
    QStringList names;
    for (const CustomerInfo& c : std::as_const(m_offered))
        names << c.name;
    m_list->show(names);
}

void CustomerCompletion::choose(int row) {
    if (row < 0 || row >= m_offered.size())
        return;
    const CustomerInfo chosen = m_offered[row];
    closeList();
    m_fields.name->setText(chosen.name);
    // Only into empty fields: what the owner typed stays.
    if (Trimmed(m_fields.telephone->text()).isEmpty() && !chosen.telephone.isEmpty())
        m_fields.telephone->setText(chosen.telephone);
    if (Trimmed(m_fields.email->text()).isEmpty() && !chosen.email.isEmpty())
        m_fields.email->setText(chosen.email);
}

void CustomerCompletion::cardShown(int position) {
    m_position = position;
    showCustomerLine();
}

// The card on screen is no booking the customer already had: only the others count. Of those, the
// next to come, or when none is, the last that has arrived, as far as their dates tell.
void CustomerCompletion::showCustomerLine() {
    QLabel* line = m_fields.customerLine;
    const auto customer = m_book->index().visits(m_fields.name->text(), m_position, AppEnv::today());
    const Facts facts = m_facts ? m_facts(m_fields.name->text()) : Facts();
    const QString vip = facts.vip ? QStringLiteral("Cliente VIP") : QString();
    if (!customer || customer->bookings == 0) {
        line->setText(vip);
        line->setVisible(!vip.isEmpty());
        return;
    }
    QString text = customer->bookings == 1
                       ? QString::fromUtf8("Cliente già noto: 1 prenotazione")
                       : QStringLiteral("Cliente abituale: %1 prenotazioni").arg(customer->bookings);
    if (facts.noShows == 1)
        text += QStringLiteral(", 1 non presentata");
    else if (facts.noShows > 1)
        text += QStringLiteral(", %1 non presentate").arg(facts.noShows);
    if (!vip.isEmpty())
        text = vip + QStringLiteral(" · ") + text;
    if (!customer->next.isEmpty())
        text += QStringLiteral(", la prossima il ") + customer->next;
    else if (!customer->last.isEmpty())
        text += (customer->bookings == 1 ? QStringLiteral(", il ") : QStringLiteral(", l'ultima il ")) + customer->last;
    line->setText(text);
    line->show();
}
