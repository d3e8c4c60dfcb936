// The plan's side panel: who waits for a table that day.
#include "plan/PlanWaiting.h"

#include "platform/AppEnv.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QColor>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

namespace {
// Fills a list widget it is handed with one day's waiting requests. show picks the entries and the
// sentence for an empty panel, then fill rebuilds the rows, the header count and the empty label
// from them. Each row carries its request's id under kIdRole, which is how activation, currentId
// and choose get from a row to its request whatever its position.
constexpr int kIdRole = Qt::UserRole + 1;
}

PlanWaiting::PlanWaiting(QListWidget* list, QLabel* header, QLabel* empty, QObject* parent)
    : QObject(parent), m_list(list), m_header(header), m_empty(empty) {
    m_list->setAccessibleName(QStringLiteral("Lista d'attesa del giorno"));
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSpacing(2);
    // Enter and a double click (itemActivated gives both, and no single click here).
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item)
            emit openRequested(item->data(kIdRole).toLongLong());
    });
}

// A blank meal, telephone or note is dropped together with its separator: with no meal and 4
// persons the first line is the window, the dot and "4 persone".
QString PlanWaiting::lineOf(const WaitingList::Entry& e) {
    QStringList first;
    if (!e.meal.trimmed().isEmpty())
        first << e.meal.trimmed();
    first << WaitingList::window(e)
          << (e.persons == 1 ? QStringLiteral("1 persona") : QStringLiteral("%1 persone").arg(e.persons));
    QStringList second{e.name.trimmed()};
    if (!e.telephone.trimmed().isEmpty())
        second << e.telephone.trimmed();
    if (!e.note.trimmed().isEmpty())
        second << e.note.trimmed();
    const QString dot = QStringLiteral(" · ");
    return first.join(dot) + QLatin1Char('\n') + second.join(dot);
}

void PlanWaiting::show(QDate day) {
    // Cleared first, so a past day, an absent store or a failed read all end in an empty list with
    // the matching text.
    m_entries.clear();
    QString emptyText = QStringLiteral("Nessun cliente in lista d'attesa per questo giorno.");
    const QString folder = AppEnv::dataFolder();
    if (day < AppEnv::today()) {
        emptyText = QStringLiteral("La lista d'attesa vale per oggi e per i giorni a venire.");
    } else if (QFileInfo::exists(Store::pathIn(folder))) {
        try {
            // The store is local to this block, so it is gone before fill touches the widgets.
            Store store(folder, Store::Need::Read, 250);
            if (store.canRead())
                m_entries = WaitingList::on(store.db(), day, true);
            else
                emptyText = QStringLiteral("La lista d'attesa non si può leggere adesso.");
        } catch (const StoreError&) {
            emptyText = QStringLiteral("La lista d'attesa non si può leggere adesso.");
        }
    }
    fill(emptyText);
}

void PlanWaiting::fill(const QString& emptyText) {
    // Choice, scroll and focus are read before clear(), which loses the first two.
    const qint64 keep = currentId();
    const int scrolled = m_list->verticalScrollBar()->value();
    const bool hadFocus = m_list->hasFocus();
    {
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const WaitingList::Entry& e : m_entries) {
            auto* item = new QListWidgetItem(lineOf(e), m_list);
            item->setData(kIdRole, e.id);
            // Every other request on a light stripe, as the plan's rows.
            item->setForeground(QColor(0xFF1F3A5Fu));
            // The constructor has already added the item, so count() includes it: the first row
            // sees 1 and gets the lighter colour, the second sees 2.
            item->setBackground(m_list->count() % 2 ? QColor(0xFFF4F7FBu) : QColor(0xFFE6EEF7u));
            item->setToolTip(QStringLiteral("Invio o doppio clic: apre la richiesta nella lista d'attesa"));
        }
    }
    // The scroll is restored after the choice because setCurrentRow may itself scroll to the row.
    // If the request is no longer listed, nothing is chosen.
    choose(keep);
    m_list->verticalScrollBar()->setValue(scrolled);
    if (hadFocus && !m_list->hasFocus())
        m_list->setFocus(Qt::OtherFocusReason);
    const int n = int(m_entries.size());
    m_header->setText(n == 0 ? QStringLiteral("Lista d'attesa del giorno: nessuno")
                             : QStringLiteral("Lista d'attesa del giorno: %1").arg(n));
    m_list->setAccessibleDescription(m_header->text());
    m_empty->setText(emptyText);
    m_empty->setVisible(n == 0);
}

qint64 PlanWaiting::currentId() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(kIdRole).toLongLong() : 0;
}

// An id of 0, currentId's answer for no choice, or one not in the list leaves the current row
// alone. The list's signals are blocked during the change.
void PlanWaiting::choose(qint64 id) {
    if (id == 0)
        return;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(kIdRole).toLongLong() == id) {
            const QSignalBlocker quiet(m_list);
            m_list->setCurrentRow(i);
            return;
        }
}
