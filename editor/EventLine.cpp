// The event (Serata) of the card on screen, on the caption line of "Menu prenotato".
#include "editor/EventLine.h"
#include "ui_Archivio_Scadenze.h"

#include "archive/CardReading.h"
#include "editor/CardControls.h"
#include "editor/ChoicesDialog.h"
#include "editor/EditorStore.h"
#include "editor/RowQuestion.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "service/Events.h"
#include "service/Money.h"
#include "store/GuestFacts.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// Tells whether the card on screen belongs to an event and keeps the party's menu choices for it.
// Changes to the day, meal or time run fieldsChanged, which looks the event up and lets showLine
// redraw the label and button. The choices live in two strings: m_loaded is what the store last
// held, m_note what is on screen. cardShown sets both, cmdScelteClick and cardSaved pass a changed
// note to keep, and keep asks the user when the store no longer holds m_loaded.
const QString kLineHint = QStringLiteral("La prenotazione è per una serata speciale, con il suo menu.");
const QString kChooseHint =
    QStringLiteral("Annota quante persone scelgono ogni piatto del menu della serata (per esempio 3 carne, 1 pesce).");

// A course with a single choice leaves nothing to count, so only two or more make the button worth
// showing.
bool hasChoices(const Settings::Event& event) {
    for (const Settings::Course& c : event.menu)
        if (c.choices.size() > 1)
            return true;
    return false;
}

QString menuTip(const Settings::Event& event) {
    QStringList lines;
    // A course named Secondo with carne and pesce gives "Secondo: carne, pesce"; with one choice
    // or none, only its name is shown.
    for (const Settings::Course& c : event.menu)
        lines << (c.choices.size() > 1 ? c.name + QStringLiteral(": ") + c.choices.join(QStringLiteral(", ")) : c.name);
    return lines.join(QLatin1Char('\n'));
}
} // namespace

EventLine::EventLine(Ui::TfrmArchivio_Scadenze* ui, EditorStore* store, QWidget* window)
    : QObject(window), ui(ui), m_store(store), m_window(window) {
    QWidget* parent = ui->lblLuogo->parentWidget();
    m_line = new QLabel(parent);
    m_line->setObjectName(QStringLiteral("lblSerata"));
    m_line->setGeometry(214, 440, 286, 18);
    m_line->setFont(Look::font(QStringLiteral("Verdana"), 11, true, QFont::SansSerif));
    m_line->setStyleSheet(QStringLiteral("color: #7a1f5c;"));
    m_line->setAccessibleName(QStringLiteral("Serata della prenotazione"));
    m_choose = new QPushButton(QString::fromUtf8("Scelte…"), parent);
    m_choose->setObjectName(QStringLiteral("cmdScelte"));
    m_choose->setGeometry(504, 438, 80, 20);
    m_choose->setFont(Look::font(QStringLiteral("Verdana"), 10, true, QFont::SansSerif));
    m_choose->setCursor(Qt::PointingHandCursor);
    m_choose->setFocusPolicy(Qt::NoFocus); // outside the card's Tab ring; Alt+S is not free, the mouse is
    m_choose->setAccessibleName(QStringLiteral("Scelte del menu"));
    m_choose->setAccessibleDescription(kChooseHint);
    Look::styleButton(m_choose);
    for (QWidget* w : {static_cast<QWidget*>(m_line), static_cast<QWidget*>(m_choose)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
        w->hide();
        w->raise(); // above the caption's own width
    }
    connect(m_choose, &QPushButton::clicked, this, &EventLine::cmdScelteClick);
    connect(ui->txtData, &QLineEdit::textChanged, this, &EventLine::fieldsChanged);
    // editTextChanged reports both typed text and a pick from the list, so the event follows
    // either.
    for (QComboBox* combo : {ui->txtTipologia, ui->txtOreApp, ui->txtMinutiApp})
        connect(combo, &QComboBox::editTextChanged, this, &EventLine::fieldsChanged);
    connect(ui->txtCel, &QLineEdit::textChanged, this, &EventLine::showLine);
}

bool EventLine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        ui->panInfo->setText(watched == m_choose ? kChooseHint : kLineHint);
        if (event->type() == QEvent::MouseMove)
            return true; // not on to the background, which empties the line
    }
    return QObject::eventFilter(watched, event);
}

void EventLine::fieldsChanged() {
    const auto settings = SettingsCache::current(AppEnv::dataFolder());
    const Settings::Event* found = settings ? Events::eventOf(*settings, CardControls::card(ui)) : nullptr;
    // found points into the settings held by this call, so the event is copied; a bare pointer
    // could outlive them.
    m_event = found ? std::optional<Settings::Event>(*found) : std::nullopt;
    showLine();
}

void EventLine::showLine() {
    if (!m_event) {
        m_line->hide();
        m_choose->hide();
        return;
    }
    QString text = QStringLiteral("Serata «%1»").arg(m_event->name.simplified());
    // The choices take the place of the price: with the note "3 carne, 1 pesce" an event called
    // Capodanno reads "Serata «Capodanno»: 3 carne, 1 pesce". Without a note the price follows the
    // name, and a price of 0 is left out.
    if (!m_note.isEmpty())
        text += QStringLiteral(": ") + m_note;
    else if (m_event->priceCents > 0)
        text += QStringLiteral(", %1 a persona").arg(Money::text(m_event->priceCents));
    // The label is 286 pixels wide, so a long text ends in an ellipsis here and is given whole in
    // the tooltip and to screen readers.
    m_line->setText(m_line->fontMetrics().elidedText(text, Qt::ElideRight, m_line->width()));
    QString tip = text;
    if (m_event->coversLimit)
        tip += QStringLiteral("\nAl massimo %1 coperti.").arg(*m_event->coversLimit);
    if (!m_event->menu.empty())
        tip += QStringLiteral("\n") + menuTip(*m_event);
    m_line->setToolTip(tip);
    m_line->setAccessibleDescription(text);
    m_line->show();
    m_choose->setVisible(hasChoices(*m_event));
}

void EventLine::cardShown(int position, const std::optional<TScheda>& card) {
    m_position = position;
    m_card = card;
    // Cleared before the read, so that a new card or a failed read starts with an empty note and
    // not with the previous card's.
    m_loaded.clear();
    if (position > 0 && card)
        if (Store* store = m_store->forReading()) {
            try {
                m_loaded = MenuChoices::get(store->db(), position, *card);
            } catch (const StoreError&) {
                // shown without; a note then written asks the store again
            }
        }
    m_note = m_loaded;
    fieldsChanged();
}

void EventLine::cardSaved(int position, const TScheda& card) {
    m_position = position;
    m_card = card;
    // They differ when choices were noted on a new card, or when an earlier write of them failed.
    // After a successful keep they are equal, and saving again does not write the note.
    if (m_note != m_loaded)
        keep(position, card, m_note);
    fieldsChanged();
}

void EventLine::cmdScelteClick() {
    if (!m_event)
        return;
    const qint64 persons = PersonsOf(CardControls::card(ui)).value_or(0);
    TfrmScelte window(m_window, *m_event, persons, m_note);
    if (Modal::exec(&window) != QDialog::Accepted)
        return;
    const QString note = window.note();
    if (note == m_note)
        return;
    // A filed card's note is written at once. keep sets m_note itself, so a cancelled or failed
    // write leaves the old note on screen.
    if (m_position > 0 && m_card) {
        if (keep(m_position, *m_card, note))
            showLine();
        return;
    }
    m_note = note; // a new card: written with its save
    showLine();
}

bool EventLine::keep(int position, const TScheda& card, const QString& note) {
    const QString notRecorded = QStringLiteral("Le scelte del menu non sono state registrate.");
    Store* store = m_store->forWriting();
    if (!store) {
        Dialogs::warning(m_window, notRecorded + QStringLiteral("\n\n") + m_store->cannotWriteSentence());
        return false;
    }
    // A working copy: m_card takes it over only after the note has been written.
    TScheda filed = card;
    try {
        for (;;) {
            // Fresh on each pass, so that it holds a value only if this pass found another note in
            // the store.
            std::optional<QString> theirs;
            const RowQuestion::Settled settled = RowQuestion::whileFiled(
                m_window, AppEnv::dataFolder(), position, filed, QStringLiteral("le scelte del menu"), QString(),
                [&] { theirs = MenuChoices::setIfUnchanged(store->db(), position, filed, m_loaded, note); });
            if (settled == RowQuestion::Settled::Theirs) {
                emit theirsTaken(position, filed);
                return false;
            }
            if (settled == RowQuestion::Settled::Cancelled)
                return false;
            if (!theirs)
                break;
            QStringList lines;
            RowQuestion::addLine(lines, QStringLiteral("Scelte del menu"), *theirs, note);
            switch (RowQuestion::ask(m_window,
                                     QStringLiteral("Le scelte del menu di questa prenotazione sono state modificate "
                                                    "su un altro computer dopo che l'avete aperta."),
                                     lines)) {
            case SaveGuard::StaleChoice::Overwrite:
                // The note just seen becomes the expected one and the loop tries again. With
                // m_loaded "2 carne", the store at "4 carne" and "3 carne" to write, the next pass
                // expects "4 carne"; if the store has changed once more, the question comes back.
                m_loaded = *theirs;
                continue;
            case SaveGuard::StaleChoice::Reload:
                m_loaded = m_note = *theirs;
                showLine();
                return false;
            case SaveGuard::StaleChoice::Cancel:
                return false;
            }
        }
        m_card = filed;
        // Both take the same trimmed text, so cardSaved sees nothing left to write.
        m_loaded = m_note = note.trimmed();
        return true;
    } catch (const StoreError& e) {
        Dialogs::warning(m_window, notRecorded + QStringLiteral("\n\nMotivo: %1.").arg(StoreText::reason(e)));
    } catch (const ArchiveError&) {
        Dialogs::error(m_window, Dialogs::archiveErrorText());
    }
    return false;
}
