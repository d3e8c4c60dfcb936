// The plan's side panel: the pause in taking bookings for the day's meals.
#include "plan/PlanPause.h"

#include "plan/BookingPauses.h"
#include "platform/Look.h"
#include "platform/Picture.h"

#include <QLabel>
#include <QListWidget>

namespace {
// Serves three places: the command's tooltip, its accessible description while nothing is paused,
// and the status line on hover.
const QString kPauseHint = QStringLiteral("Pausa prenotazioni: un pasto di questo giorno non prende altre "
                                          "prenotazioni fino a un'ora o finché non lo riprendete.");
const QString kResumeHint = QStringLiteral("Riprendi prenotazioni: il pasto in pausa torna a prendere prenotazioni.");
} // namespace

QString showDayPauses(QDate day, ClickablePicture* command, QLabel* line) {
    const BookingPause::Pauses paused = BookingPauses::holdingOnDay(day);
    QStringList lines;
    // A negative until marks a pause with no hour to end it, so the meal's name stands alone in
    // the line.
    for (const BookingPause::Pause& p : paused)
        lines << p.meal + (p.until >= 0 ? QStringLiteral(" fino alle ") + Settings::timeText(p.until) : QString());
    // With several meals paused the line names them all, but the command and the returned name
    // follow the first one.
    const QString meal = paused.empty() ? QString() : paused.front().meal;
    const QString text =
        lines.isEmpty() ? QString() : QStringLiteral("Prenotazioni in pausa: ") + lines.join(QStringLiteral(", "));
    line->setText(text);
    line->setAccessibleName(text);
    line->setVisible(!text.isEmpty());
    command->setPicture(meal.isEmpty() ? QStringLiteral(":/art/plan/pausa.svg")
                                       : QStringLiteral(":/art/plan/riprendi.svg"));
    command->setAccessibleName(meal.isEmpty() ? QStringLiteral("Pausa prenotazioni")
                                              : QStringLiteral("Riprendi prenotazioni"));
    command->setToolTip(meal.isEmpty() ? kPauseHint : kResumeHint);
    command->setAccessibleDescription(text.isEmpty() ? kPauseHint : text);
    return meal;
}

PlanPause::PlanPause(QListWidget* waiting, QLabel* status, QDate day, QWidget* window)
    : QObject(window), m_waiting(waiting), m_status(status), m_day(day), m_command(new ClickablePicture(window)),
      m_line(new QLabel(window)) {
    // The waiting list (278 high in the design) keeps 232 for itself, 186 while the line shows.
    const QRect list = waiting->geometry();
    m_command->setObjectName(QStringLiteral("cmdPausa"));
    // Measured from the list's top: the list ends at 186 with the line at 190 to 232, or at 232
    // with no line; the command takes 238 to 278 either way.
    m_command->setGeometry(list.x(), list.y() + 238, list.width(), 40);
    m_line->setObjectName(QStringLiteral("lblPausa"));
    m_line->setGeometry(list.x(), list.y() + 190, list.width(), 42);
    m_line->setWordWrap(true);
    m_line->setFont(Look::font(QStringLiteral("Tahoma"), 11, true));
    m_line->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_command, &ClickablePicture::clicked, this, &PlanPause::click);
    // m_paused is read at each hover, so the hint follows the last show().
    connect(m_command, &ClickablePicture::hovered, this,
            [this] { m_status->setText(m_paused.isEmpty() ? kPauseHint : kResumeHint); });
    show();
}

void PlanPause::show() {
    m_paused = showDayPauses(m_day, m_command, m_line);
    QRect list = m_waiting->geometry();
    // The text decides the height, because isVisible() stays false as long as the window itself is
    // not shown, which can be so when the constructor calls this.
    list.setHeight(m_line->text().isEmpty() ? 232 : 186);
    m_waiting->setGeometry(list);
}

void PlanPause::click() {
    if (BookingPauses::ask(m_command->window(), m_day, m_paused)) {
        // show() comes first, so whoever hears changed() finds the command, the line and m_paused
        // already renewed.
        show();
        emit changed();
    }
}
