#include "editor/CustomerCompletion.h"

#include "archive/Text.h"
#include "customers/CustomerBook.h"
#include "editor/PopupListKeys.h"
#include "platform/AppEnv.h"
#include "platform/Look.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {
constexpr int kLines = 10;
} // namespace

CustomerCompletion::CustomerCompletion(const Fields& fields, const CustomerBook* book, QWidget* window)
    : QObject(window), m_fields(fields), m_book(book), m_window(window), m_list(new QListWidget(window)) {
    m_list->setObjectName(QStringLiteral("lstClienti"));
    m_list->setAccessibleName(QString::fromUtf8("Clienti già registrati"));
    m_list->setFocusPolicy(Qt::NoFocus); // the name field keeps the keyboard
    m_list->setMouseTracking(true);
    m_list->viewport()->setMouseTracking(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFont(Look::font(QStringLiteral("Verdana"), 12, false, QFont::SansSerif));
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->setStyleSheet(
        QStringLiteral("QListWidget#lstClienti { background: #ffffff; border: 1px solid #4682b4; }"
                       "QListWidget#lstClienti::item { padding: 2px 4px; color: #1b365d; }"
                       "QListWidget#lstClienti::item:selected { background: #1b365d; color: #ffffff; }"));
    m_list->hide();
    connect(m_list, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) { m_list->setCurrentItem(item); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });

    QLabel* line = m_fields.customerLine;
    line->setFont(Look::font(QStringLiteral("Tahoma"), 11, false, QFont::SansSerif));
    line->setStyleSheet(QStringLiteral("color: #1e6b3c; font-style: italic;"));
    line->hide();

    connect(m_fields.name, &QLineEdit::textChanged, this, &CustomerCompletion::nameChanged);
    connect(m_book, &CustomerBook::ready, this, &CustomerCompletion::indexReady);
    connect(m_book, &CustomerBook::changed, this, &CustomerCompletion::showCustomerLine);
    // On the application, not the field: installed after the window's shortcuts, it sees the name
    // field's keys before they do, so Esc and Enter close or choose in an open list and go no further.
    qApp->installEventFilter(this);
    m_window->installEventFilter(this);
}

void CustomerCompletion::closeList() {
    m_list->hide();
    m_list->clear();
    m_offered.clear();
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
    if (m_list->isVisible() || (m_fields.name->isModified() && m_fields.name->hasFocus()))
        offerNames();
}

void CustomerCompletion::offerNames() {
    m_offered = m_book->index().startingWith(m_fields.name->text(), kLines);
    if (m_offered.isEmpty()) {
        closeList();
        return;
    }
    m_list->clear();
    for (const CustomerInfo& c : std::as_const(m_offered))
        m_list->addItem(c.name);
    m_list->setCurrentRow(-1);
    const QRect field = m_fields.name->geometry();
    const int rows = int(m_offered.size());
    m_list->setGeometry(field.x(), field.bottom() + 1, field.width(),
                        rows * m_list->sizeHintForRow(0) + 2 * m_list->frameWidth());
    m_list->show();
    m_list->raise();
}

void CustomerCompletion::moveChoice(int step) {
    const int rows = m_list->count();
    int row = m_list->currentRow() + step;
    if (row < -1)
        row = rows - 1; // up from the typed text: the last line
    if (row >= rows)
        row = rows - 1;
    m_list->setCurrentRow(row);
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

bool CustomerCompletion::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        if (event->type() == QEvent::Hide)
            closeList();
        return false;
    }
    if (watched != m_fields.name)
        return false;
    if (popupListKey(
            event, m_list, [this](int step) { moveChoice(step); }, [this](int row) { choose(row); },
            [this] { closeList(); }))
        return true;
    switch (event->type()) {
    case QEvent::FocusOut:
        closeList();
        break;
    default:
        break;
    }
    return false;
}
