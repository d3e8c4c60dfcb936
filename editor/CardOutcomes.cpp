// The outcome of the card on screen, beside Impegno assolto.
#include "editor/CardOutcomes.h"
#include "waitlist/WaitlistOffer.h"

#include "editor/EditorStore.h"
#include "editor/ReasonQuestion.h"
#include "editor/RowQuestion.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Look.h"
#include "store/History.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {
const Outcome kChoices[] = {Outcome::None, Outcome::Confermata, Outcome::Arrivata, Outcome::NonPresentata,
                            Outcome::Annullata};
} // namespace

CardOutcomes::CardOutcomes(QComboBox* combo, QCheckBox* tick, EditorStore* store, std::function<bool()> save,
                           QWidget* window)
    : QObject(window), m_combo(combo), m_tick(tick), m_store(store), m_save(std::move(save)), m_window(window) {
    for (Outcome o : kChoices)
        m_combo->addItem(o == Outcome::None ? QString::fromUtf8("Esito: —") : outcomeLabel(o));
    m_combo->setFont(Look::font(QStringLiteral("Verdana"), 11, true, QFont::SansSerif));
    m_combo->setCursor(Qt::PointingHandCursor);
    m_combo->setAccessibleName(QStringLiteral("Esito della prenotazione"));
    connect(m_combo, &QComboBox::activated, this, &CardOutcomes::chosen);
    // Each choice may save the card: the arrows open the list instead of stepping through the outcomes
    // (each step would be a choice), and the wheel passing over the control changes nothing.
    m_combo->installEventFilter(this);
    connect(m_tick, &QCheckBox::clicked, this, &CardOutcomes::tickClicked);
}

bool CardOutcomes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_combo) {
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                key == Qt::Key_Home || key == Qt::Key_End) {
                m_combo->showPopup();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

Outcome CardOutcomes::shown() const {
    const int i = m_combo->currentIndex();
    return i >= 0 && i < int(std::size(kChoices)) ? kChoices[i] : Outcome::None;
}

void CardOutcomes::showOutcome(Outcome outcome) {
    const QSignalBlocker block(m_combo);
    m_combo->setCurrentIndex(int(outcome));
}

void CardOutcomes::cardShown(int position, const std::optional<TScheda>& card) {
    m_position = position;
    m_card = card;
    m_stored = {};
    m_pendingReason.clear();
    Store* store = m_store->forReading();
    if (position > 0 && card && store) {
        try {
            m_stored = Outcomes::get(store->db(), position, *card);
        } catch (const StoreError&) {
            store = nullptr; // read again when the window is next shown
        }
    }
    // Without a store that can be read the editor is as it always was: nothing to show or set. One
    // that can be read but not written shows the outcome and says, at the control, why it stays.
    m_combo->setVisible(store != nullptr || m_store->writable());
    cannotWrite(m_store->cannotWriteReason());
    showOutcome(m_stored.outcome);
}

void CardOutcomes::storeChanged() {
    if (m_position <= 0 || !m_card || shown() != m_stored.outcome)
        return;
    Store* store = m_store->forReading();
    if (!store)
        return;
    try {
        const CardOutcome now = Outcomes::get(store->db(), m_position, *m_card);
        if (Outcomes::sameChoice(now, m_stored))
            return;
        m_stored = now;
        showOutcome(now.outcome);
    } catch (const StoreError&) {
        // not readable now: the next choice reads it again and asks
    }
}

void CardOutcomes::cannotWrite(const QString& reason) {
    const QString line =
        reason.isEmpty() ? QString() : QStringLiteral("L'esito non si può registrare: %1.").arg(reason);
    m_combo->setToolTip(line);
    m_combo->setStatusTip(line); // the window's status line prefers it to the control's usual text
    m_combo->setAccessibleDescription(line);
}

void CardOutcomes::chosen(int index) {
    if (!m_store->writable()) {
        notRecorded(m_store->cannotWriteSentence());
        return;
    }
    const Outcome outcome = kChoices[qBound(0, index, int(std::size(kChoices)) - 1)];
    const Outcome before = m_stored.outcome;
    QString reason;
    if (outcome == Outcome::Annullata) {
        const auto answer = ReasonQuestion::ask(m_window, m_stored.reason);
        if (!answer) {
            showOutcome(before);
            return;
        }
        reason = *answer;
    }
    m_pendingReason = reason;
    // Asked before the card is saved, so that Ricarica la loro and Annulla write nothing at all.
    if (closesBooking(outcome) && m_position > 0 && m_card)
        if (const auto theirs = changedElsewhere(); theirs && !decide(*theirs, outcome))
            return;
    if (closesBooking(outcome)) {
        // As if the owner had ticked the box and pressed Salva: the same checks, the same bytes.
        const bool wasTicked = m_tick->isChecked();
        m_tick->setChecked(true);
        const bool saved = m_save();
        if (!saved) {
            m_tick->setChecked(wasTicked);
            showOutcome(before);
        }
        return;
    }
    // Confermata, or none: the card stays as it is. A filed card keeps it at once; a new one at its save.
    if (m_position > 0 && m_card)
        keep(m_position, *m_card, outcome);
}

void CardOutcomes::tickClicked(bool on) {
    if (!on && closesBooking(shown()))
        showOutcome(Outcome::None); // saved unticked, the outcome goes
}

void CardOutcomes::keep(int position, const TScheda& card, Outcome outcome) {
    Store* store = m_store->forWriting();
    if (!store) {
        cannotWrite(m_store->cannotWriteReason());
        notRecorded(m_store->cannotWriteSentence());
        return;
    }
    TScheda filed = card; // the card the outcome goes to: another computer's, when the user says so
    try {
        // Compared with what this window read and written under one lock, while the archive still holds
        // the card: a change made meanwhile on another computer asks first.
        for (;;) {
            std::optional<CardOutcome> theirs;
            const RowQuestion::Settled settled = RowQuestion::whileFiled(
                m_window, AppEnv::dataFolder(), position, filed, QStringLiteral("l'esito"), QString(), [&] {
                    theirs = Outcomes::setIfUnchanged(store->db(), position, filed, m_stored, outcome, m_pendingReason,
                                                      QDateTime::currentDateTime());
                });
            if (settled == RowQuestion::Settled::Theirs) {
                emit theirsTaken(position, filed);
                return;
            }
            if (settled == RowQuestion::Settled::Cancelled)
                return; // ours stays on screen, unwritten
            if (!theirs)
                break;
            if (!decide(*theirs, outcome))
                return;
        }
        m_card = filed;
        m_stored = Outcomes::get(store->db(), position, filed);
    } catch (const StoreError& e) {
        m_stored = {};
        cannotWrite(StoreText::reason(e));
        notRecorded(QStringLiteral("Motivo: %1.").arg(StoreText::reason(e)));
    } catch (const ArchiveError&) {
        Dialogs::error(m_window, Dialogs::archiveErrorText());
        showOutcome(m_stored.outcome);
        return;
    }
    showOutcome(m_stored.outcome);
    if (m_stored.outcome == outcome)
        emit outcomeWritten(outcome);
    // A cancelled or missed booking may leave room for someone on the waiting list.
    if (m_stored.outcome == outcome && !countsInCovers(outcome))
        WaitlistOffer::afterOutcome(m_window, filed, outcome);
}

void CardOutcomes::cardSaved(int position, const std::optional<TScheda>& before, const TScheda& after) {
    m_position = position;
    m_card = after;
    Store* store = m_store->forWriting();
    if (!store) {
        if (shown() != m_stored.outcome) // an outcome chosen with the save
            notRecorded(m_store->cannotWriteSentence());
        return;
    }
    CardOutcome now;
    try {
        History::recordSave(store->db(), position, before, after, QDateTime::currentDateTime());
        now = Outcomes::get(store->db(), position, after);
    } catch (const StoreError& e) {
        // The card is in the archive; its history misses this save, and an outcome chosen with it is told.
        if (shown() != m_stored.outcome) {
            cannotWrite(StoreText::reason(e));
            notRecorded(QStringLiteral("Motivo: %1.").arg(StoreText::reason(e)));
        }
        return;
    }
    // An outcome left as it was read has nothing of ours to write: the store's, whoever set it, stays.
    if (shown() == m_stored.outcome || shown() == now.outcome) {
        m_stored = now;
        showOutcome(now.outcome);
        return;
    }
    keep(position, after, shown());
}

// The outcome on screen goes back to the one stored, and the owner hears why.
void CardOutcomes::notRecorded(const QString& why) {
    showOutcome(m_stored.outcome);
    Dialogs::warning(m_window, QStringLiteral("L'esito non è stato registrato.\n\n%1").arg(why));
}

std::optional<CardOutcome> CardOutcomes::changedElsewhere() {
    Store* store = m_store->forReading();
    if (!store)
        return std::nullopt;
    try {
        const CardOutcome now = Outcomes::get(store->db(), m_position, *m_card);
        if (!Outcomes::sameChoice(now, m_stored))
            return now;
    } catch (const StoreError&) {
        // the write that follows meets the same trouble and keeps to what it did before
    }
    return std::nullopt;
}

bool CardOutcomes::decide(const CardOutcome& theirs, Outcome ours) {
    switch (RowQuestion::askOutcome(m_window, theirs, ours, m_pendingReason)) {
    case SaveGuard::StaleChoice::Overwrite:
        m_stored = theirs;
        return true;
    case SaveGuard::StaleChoice::Reload:
        m_stored = theirs;
        m_pendingReason.clear();
        showOutcome(theirs.outcome);
        return false;
    case SaveGuard::StaleChoice::Cancel:
        break;
    }
    return false; // ours stays on screen, unwritten
}
