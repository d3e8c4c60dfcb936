// The deposit of the card on screen.
#include "deposits/DepositLine.h"

#include "deposits/Caparra.h"
#include "deposits/DepositMark.h"
#include "help/LinkText.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "store/SettingsCache.h"

#include <QEvent>
#include <QLabel>

namespace {
// The line's right edge is fixed and it grows leftwards, which leaves 4 pixels free before the
// icon.
constexpr int kRight = 584; // the history's icon starts at 588
const QString kHint = QStringLiteral("Mostra e cambia la caparra della prenotazione: richiederla al cliente, segnarla "
                                     "pagata, trattenuta o restituita.");

// The text shown for a standing. Lateness is tested first because it replaces the plain state;
// what remains is either a deposit still to ask, told with what the rules want, or one already
// recorded, told with its stored sum.
QString lineText(const DepositChase::Standing& s, const QDateTime& now) {
    using Deposits::State;
    if (s.overdue)
        return DepositChase::lateText(s, now);
    if (s.deposit.state == State::DaRichiedere) {
        // Reached when the rules do not ask this booking for a deposit and none has been recorded
        // for it by hand.
        if (!s.due.due)
            return QStringLiteral("Caparra: non prevista");
        QString text = QStringLiteral("Caparra: Da richiedere");
        // Sum and deadline are added independently: 160 € without a valid deadline gives "Caparra:
        // Da richiedere, 160 €".
        if (s.due.amount)
            text += QStringLiteral(", ") + s.due.amount->text();
        if (s.due.deadline.isValid())
            text += QStringLiteral(" entro il ") + s.due.deadline.toString(QStringLiteral("dd/MM")) +
                    QStringLiteral(" alle ") + s.due.deadline.toString(QStringLiteral("HH:mm"));
        return text;
    }
    QString text = QStringLiteral("Caparra: ") + Deposits::stateText(s.deposit);
    // A request stored with a zero sum gets no brackets, whereas a deposit kept or given back
    // shows its sum even at zero.
    if (s.deposit.state == State::Richiesta && !s.deposit.amount.isZero())
        text += QStringLiteral(" (%1)").arg(s.deposit.amount.text());
    if (s.deposit.state == State::Trattenuta || s.deposit.state == State::Restituita)
        text += QStringLiteral(" (%1)").arg(s.deposit.amount.text());
    return text;
}
} // namespace

// The label's width is taken here, before show() can narrow it, as the width to give back when the
// line is hidden. The line is a child of the label's parent, so both share one coordinate system
// and show() can place it from the label's geometry.
DepositLine::DepositLine(QWidget* editor, QLabel* customerLine, QLabel* status)
    : QObject(editor), m_editor(editor), m_customer(customerLine), m_status(status),
      m_customerWidth(customerLine->width()) {
    m_line = new LinkText(customerLine->parentWidget());
    m_line->setObjectName(QStringLiteral("lblCaparra"));
    m_line->setFont(Look::font(QStringLiteral("Tahoma"), 11, true, QFont::SansSerif));
    m_line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_line->setAccessibleName(QStringLiteral("Caparra"));
    m_line->setToolTip(kHint);
    m_line->hide();
    m_line->installEventFilter(this);
    connect(m_line, &LinkText::clicked, this, &DepositLine::open);
}

bool DepositLine::eventFilter(QObject* watched, QEvent* event) {
    // Hovering just puts the hint on the status line; the event is passed on, so the link still
    // receives it.
    if (watched == m_line && event->type() == QEvent::Enter)
        m_status->setText(kHint);
    return QObject::eventFilter(watched, event);
}

void DepositLine::cardShown(int position, const std::optional<TScheda>& card) {
    m_position = position;
    m_card = card;
    show();
}

void DepositLine::refresh() {
    if (m_line->isVisible() || m_card)
        show();
}

// Works the standing out afresh and lays out the row. The other methods call this after a possible
// change instead of patching m_standing, so text, colour and printed line come from one reading.
void DepositLine::show() {
    m_standing.reset();
    if (m_position > 0 && m_card) {
        const auto settings = SettingsCache::current(AppEnv::dataFolder());
        // At most one entry comes back for the one card. None can also mean that the store could
        // not be read, and then the fallback below judges the card by the rules alone, with no
        // database.
        auto found = DepositMark::ofCards({{m_position, *m_card}});
        // With rules that ask deposits at all, every filed card has the line: one may be asked by hand.
        if (!found.empty())
            m_standing = std::move(found.front());
        else if (settings && settings->deposits.asksAny())
            m_standing = DepositChase::standingOf(nullptr, m_position, *m_card, *settings, DepositMark::now());
    }
    // Set even without a standing, so that the printed text of the card shown before does not
    // linger.
    m_line->setProperty("sheet", m_standing ? DepositMark::sheetLine(*m_standing) : QString()); // for the print
    if (!m_standing) {
        m_line->hide();
        m_customer->resize(m_customerWidth, m_customer->height());
        return;
    }
    const QString text = lineText(*m_standing, DepositMark::now());
    m_line->setText(text);
    m_line->setAccessibleDescription(text);
    m_line->setColor(m_standing->overdue ? QColor(0xb0, 0x00, 0x20)
                     : m_standing->deposit.state == Deposits::State::Pagata ? QColor(0x1e, 0x6b, 0x3c)
                                                                            : LinkText::normalColor());
    // The text's width plus 8, at most 380 pixels. A text 200 wide gives 208: the line starts at
    // 584 - 208 = 376 and the customer's label, after a gap of 6, ends at 370.
    const int width = std::min(m_line->fontMetrics().horizontalAdvance(text) + 8, 380);
    const QRect row = m_customer->geometry();
    m_line->setGeometry(kRight - width, row.y(), width, row.height());
    m_customer->resize(std::max(0, kRight - width - 6 - row.x()), row.height());
    m_line->show();
    m_line->raise();
}

void DepositLine::open() {
    if (!m_standing || m_position <= 0)
        return;
    const auto settings = SettingsCache::current(AppEnv::dataFolder());
    if (!settings) {
        Dialogs::warning(m_editor, QStringLiteral("Le impostazioni non si possono leggere ora: riprovate fra "
                                                  "qualche istante."));
        return;
    }
    TfrmCaparra window(m_editor, *m_standing, *settings);
    Modal::exec(&window);
    // The window may have changed the deposit, so it is read again however the window was closed.
    show();
}

void DepositLine::outcomeSet(Outcome outcome) {
    // Read again first, so that the proposal rests on the deposit as stored now and not as it was
    // when the card came up.
    show();
    if (!m_standing || m_position <= 0 || !m_card)
        return;
    const auto settings = SettingsCache::current(AppEnv::dataFolder());
    if (!settings)
        return;
    const auto proposal = Deposits::proposalAfter(outcome, m_standing->deposit, m_standing->due.arrival,
                                                  DepositMark::now(), settings->deposits);
    if (!proposal)
        return;
    const QString sum = m_standing->deposit.amount.text();
    const QString question =
        *proposal == Deposits::State::Trattenuta
            ? QStringLiteral("La prenotazione aveva una caparra pagata di %1. Segnarla come trattenuta?").arg(sum)
            : QStringLiteral("La prenotazione è stata annullata in tempo e aveva una caparra pagata di %1. Segnarla "
                             "come restituita?")
                  .arg(sum);
    if (Dialogs::show(m_editor, Dialogs::Kind::Confirmation, question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No,
                      Dialogs::Yes) != Dialogs::Yes)
        return;
    // write() takes the card and the loaded deposit by reference and may change them, so it gets
    // copies; the show() below then takes the result from the store, whether or not the writing
    // succeeded.
    Deposits::CardDeposit loaded = m_standing->deposit;
    const auto next = Deposits::apply(loaded, {*proposal, DepositMark::now(), {}, {}});
    TScheda card = *m_card;
    if (next)
        DepositMark::write(m_editor, m_position, card, loaded, *next);
    show();
}
