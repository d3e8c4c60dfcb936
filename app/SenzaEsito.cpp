// After the service: the last days' bookings without an outcome, marked one key each.
#include "app/SenzaEsito.h"
#include "waitlist/WaitlistOffer.h"
#include "editor/RowQuestion.h"

#include "archive/Archivio.h"
#include "archive/CardReading.h"
#include "archive/Rules.h"
#include "archive/Text.h"
#include "help/HelpTopics.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/FolderWatch.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "service/DayFigures.h"
#include "store/History.h"
#include "store/Outcomes.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTreeWidget>

namespace AfterService {

// The range ends yesterday: on 10 March with days = 3 it covers 7, 8 and 9 March. With days = 0
// the first day falls after the last, so no date matches.
Collector::Collector(QDate today, int days) : m_first(today.addDays(-days)), m_last(today.addDays(-1)) {
    for (QDate d = m_first; d <= m_last; d = d.addDays(1))
        m_dates << d.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
}

void Collector::consider(const TScheda& card, int position) {
    if (Rules::fulfilled(card))
        return;
    // Most dates are written as the program writes them: compared as bytes, read only when not.
    const QByteArrayView raw = TrimmedBytes(card.raw(Campo::Data));
    bool inRange = false;
    // "07/03/2025" has this shape and is only compared with the prepared dates. "7/3/2025" has
    // eight bytes and goes through DayOfCard; a card whose date cannot be read there is left out.
    if (raw.size() == 10 && raw[2] == '/' && raw[5] == '/') {
        for (const QByteArray& d : m_dates)
            inRange = inRange || raw == QByteArrayView(d);
    } else if (const auto day = DayOfCard(card)) {
        inRange = *day >= m_first && *day <= m_last;
    }
    // The outcome stays at its default here; withoutOutcome fills it in from the store.
    if (inRange)
        m_cards.push_back({position, card, {}});
}

std::vector<Pending> Collector::withoutOutcome(Sql::Database* db) const {
    // Filters a copy: m_cards keeps the closed bookings too, so one whose outcome is later taken
    // back can return without a new scan. With a null db, all the collected cards are returned.
    std::vector<Pending> pending = m_cards;
    if (db && !pending.empty()) {
        const auto outcomes = Outcomes::ofCards(*db, pending);
        std::erase_if(pending, [&](Pending& p) {
            const auto it = outcomes.constFind(p.position);
            if (it == outcomes.cend())
                return false;
            // A confirmed booking stays in the list, since it still lacks how the evening went.
            // Its outcome is kept because mark compares it with what the store holds by then.
            p.outcome = *it;
            return it->outcome != Outcome::Confermata;
        });
    }
    return pending;
}

std::vector<Pending> pendingIn(const QString& folder, QDate today, int days) {
    if (!QFileInfo::exists(Archivio::pathIn(folder)))
        return {};
    Store store(folder, Store::Need::Read, 250);
    if (store.state() != Store::State::Absent && !store.canRead())
        return {};
    Collector collector(today, days);
    try {
        Archivio::scan(folder, [&](const TScheda& card, int position) { collector.consider(card, position); });
        return collector.withoutOutcome(store.canRead() ? &store.db() : nullptr);
    } catch (const ArchiveError&) {
        return {};
    } catch (const StoreError&) {
        return {};
    }
}

QString notice(const std::vector<Pending>& pending, QDate today) {
    if (pending.empty())
        return {};
    // One card from an earlier day, or with an unreadable date, is enough for the wording with the
    // number of days. That wording uses the constant Days, so it suits a list collected over that
    // many days.
    const bool yesterday = std::all_of(pending.begin(), pending.end(),
                                       [&](const Pending& p) { return DayOfCard(p.card) == today.addDays(-1); });
    const int n = int(pending.size());
    const QString bookings = n == 1 ? QStringLiteral("1 prenotazione") : QStringLiteral("%1 prenotazioni").arg(n);
    return bookings + (yesterday ? QStringLiteral(" di ieri senza esito")
                                 : QStringLiteral(" degli ultimi %1 giorni senza esito").arg(Days));
}

// Makes the card that mark writes: all fields trimmed, an empty Importo turned into "0,00", Ora
// put together again from its two parts ("20" and "30" give "20:30"), and the tick set. The card
// passed in stays as it was, which mark needs to check that the archive still holds it.
TScheda savedTicked(const TScheda& card) {
    TScheda out;
    for (int i = 0; i < CampoCount; ++i)
        out.set(Campo(i), Trimmed(card.get(Campo(i))));
    if (Trimmed(card.get(Campo::Importo)).isEmpty())
        out.set(Campo::Importo, QStringLiteral("0,00"));
    // Has to follow the loop, which copies the old Ora.
    out.set(Campo::Ora, Trimmed(card.get(Campo::OreApp)) + QLatin1Char(':') + Trimmed(card.get(Campo::MinutiApp)));
    out.set(Campo::Ottemperata, QString::fromUtf8("Sì"));
    return out;
}

namespace {
// The arrival in minutes from the hour and minute fields, else from the time as written; -1 when
// neither reads.
int arrivalOf(const TScheda& card) {
    if (const int minutes = ArrivalOf(card, Leniency::Signed); minutes >= 0)
        return minutes;
    const QTime written = QTime::fromString(Trimmed(card.get(Campo::Ora)), QStringLiteral("H:mm"));
    return written.isValid() ? written.hour() * 60 + written.minute() : -1;
}
} // namespace

bool listedBefore(const Pending& a, const Pending& b) {
    const QDate dayA = DayOfCard(a.card).value_or(QDate()), dayB = DayOfCard(b.card).value_or(QDate());
    if (dayA != dayB)
        return dayA < dayB;
    const int arrivalA = arrivalOf(a.card), arrivalB = arrivalOf(b.card);
    if (arrivalA != arrivalB)
        return arrivalA < arrivalB;
    return a.position < b.position;
}

} // namespace AfterService

namespace {
// The order of the header labels and of the strings in addRow. The text under Esito also works as
// a state: empty means the booking can still be marked.
enum Column { Data, Ora, Cliente, Persone, Esito };
} // namespace

TfrmSenzaEsito::TfrmSenzaEsito(QWidget* owner, std::vector<AfterService::Pending> pending, QDate listedOn)
    : ModalForm(owner, Placement::Owner), m_pending(std::move(pending)),
      m_listedOn(listedOn.isValid() ? listedOn : AppEnv::today()) {
    std::stable_sort(m_pending.begin(), m_pending.end(), AfterService::listedBefore);
    setWindowTitle(QStringLiteral("Prenotazioni senza esito"));
    resize(640, 420);
    const QFont buttonFont = Look::font(QStringLiteral("Verdana"), 12, true);
    auto* caption = new QLabel(QStringLiteral("Com'è andata? A: arrivata, N: non presentata."), this);
    caption->setObjectName(QStringLiteral("lblIstruzioni"));
    caption->setGeometry(20, 14, 600, 22);
    caption->setFont(buttonFont);
    caption->setStyleSheet(QStringLiteral("color: #1b365d;"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstSenzaEsito"));
    m_list->setAccessibleName(QStringLiteral("Prenotazioni senza esito"));
    m_list->setGeometry(20, 42, 600, 290);
    m_list->setRootIsDecorated(false);
    m_list->setFont(Look::font(QStringLiteral("Verdana"), 11, false));
    m_list->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Ora"), QStringLiteral("Cliente"),
                             QStringLiteral("Persone"), QStringLiteral("Esito")});
    m_list->header()->resizeSection(Data, 100);
    m_list->header()->resizeSection(Ora, 60);
    m_list->header()->resizeSection(Cliente, 240);
    m_list->header()->resizeSection(Persone, 70);
    for (const AfterService::Pending& p : m_pending)
        addRow(p, QString());
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    m_list->installEventFilter(this);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblEsito"));
    m_info->setGeometry(20, 336, 600, 20);
    m_info->setFont(Look::font(QStringLiteral("Tahoma"), 11, false));

    auto* arrived = new QPushButton(QStringLiteral("Arrivata (A)"), this);
    arrived->setObjectName(QStringLiteral("btnArrivata"));
    arrived->setGeometry(20, 368, 160, 32);
    auto* noShow = new QPushButton(QStringLiteral("Non presentata (N)"), this);
    noShow->setObjectName(QStringLiteral("btnNonPresentata"));
    noShow->setGeometry(190, 368, 200, 32);
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setObjectName(QStringLiteral("btnChiudi"));
    close->setGeometry(514, 368, 106, 32);
    for (QPushButton* b : {arrived, noShow, close}) {
        b->setFont(buttonFont);
        Look::styleButton(b);
    }
    Keyboard::bind(close, QKeySequence(Qt::Key_Escape));
    connect(arrived, &QPushButton::clicked, this, [this] { mark(int(Outcome::Arrivata)); });
    connect(noShow, &QPushButton::clicked, this, [this] { mark(int(Outcome::NonPresentata)); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowHelp(this, HelpTopic::Avvio); });
    setTabOrder(m_list, arrived);
    setTabOrder(arrived, noShow);
    setTabOrder(noShow, close);
    fixFrame();
    // An evening marked on the other computer, or a card ticked there, leaves the list here too.
    FolderWatch::follow(
        this, [this] { return m_readRecords; }, [this](Change change) { follow(change); });
}

// The unticked bookings of the last days, as the archive holds them now: after an append to the same
// file only the new records are read, after a change of the store none. False when the archive could
// not be read (half-written, being replaced): the next notice reads it again whole.
bool TfrmSenzaEsito::collect(Change change) {
    const QString folder = AppEnv::dataFolder();
    const bool whole = !m_collected || change == Change::AnotherFile || change == Change::Archive;
    try {
        if (whole) {
            AfterService::Collector collector(m_listedOn);
            int read = 0;
            Archivio::scan(folder, [&](const TScheda& card, int position) {
                read = position;
                collector.consider(card, position);
            });
            m_collected = std::move(collector);
            m_readRecords = read;
        } else if (change == Change::Appended) {
            Archivio::scanFrom(folder, m_readRecords + 1, [&](const TScheda& card, int position) {
                m_readRecords = position;
                m_collected->consider(card, position);
            });
        }
    } catch (const ArchiveError&) {
        m_collected.reset();
        m_readRecords = -1;
        return false;
    }
    return true;
}

void TfrmSenzaEsito::addRow(const AfterService::Pending& p, const QString& outcome) {
    // The tree owns the item and puts it last, so rows have to be added in the order of m_pending.
    new QTreeWidgetItem(m_list, {Trimmed(p.card.get(Campo::Data)), Trimmed(p.card.get(Campo::Ora)),
                                 Trimmed(p.card.get(Campo::Contatto)), Trimmed(p.card.get(Campo::Cel)), outcome});
}

// The rows marked here stay, with their outcome, as a record of the round; the rest is what is still
// without an outcome now, in the list's order. The chosen booking stays chosen (by its place in the
// archive; in another file, as after a restore, only where that place holds the very same card). When
// it has left, the choice goes to its neighbour below, or else above, among the rows listed before:
// a row that has just appeared is never chosen unseen, so that the next key never marks a customer
// the owner has not looked at. The rows in view stay in view, and the focus is not touched.
void TfrmSenzaEsito::follow(Change change) {
    if (!isVisible() || !collect(change))
        return;
    std::vector<AfterService::Pending> now;
    {
        Store store(AppEnv::dataFolder(), Store::Need::Read, 250);
        if (store.state() != Store::State::Absent && !store.canRead())
            return; // no outcome could be told: the list stays as it is
        try {
            now = m_collected->withoutOutcome(store.canRead() ? &store.db() : nullptr);
        } catch (const StoreError&) {
            return;
        }
    }
    const bool anotherFile = change == Change::AnotherFile;
    const auto positionAt = [this](int row) -> std::optional<int> {
        if (row < 0 || row >= int(m_pending.size()))
            return std::nullopt;
        return m_pending[size_t(row)].position;
    };
    const int rowBefore = m_list->indexOfTopLevelItem(m_list->currentItem());
    const std::vector<AfterService::Pending> before = m_pending;
    const std::optional<int> top =
        anotherFile ? std::nullopt : positionAt(m_list->indexOfTopLevelItem(m_list->itemAt(0, 0)));
    const int scrolled = m_list->verticalScrollBar()->value();

    std::vector<std::pair<AfterService::Pending, QString>> rows;
    for (const AfterService::Pending& p : m_markedHere) {
        const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                     [&](const AfterService::Pending& l) { return l.position == p.position; });
        const QTreeWidgetItem* item =
            it == m_pending.end() ? nullptr : m_list->topLevelItem(int(it - m_pending.begin()));
        rows.emplace_back(p, item ? item->text(Esito) : QString());
    }
    for (const AfterService::Pending& p : now)
        if (std::none_of(m_markedHere.begin(), m_markedHere.end(),
                         [&](const AfterService::Pending& m) { return m.position == p.position; }))
            rows.emplace_back(p, QString());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return AfterService::listedBefore(a.first, b.first); });

    m_list->clear();
    m_pending.clear();
    for (const auto& [p, outcome] : rows) {
        m_pending.push_back(p);
        addRow(p, outcome);
    }
    // Where a row listed before is now: the same place in the archive, and in another file the same card.
    const auto rowOf = [&](const AfterService::Pending& listed) {
        for (size_t i = 0; i < m_pending.size(); ++i)
            if (m_pending[i].position == listed.position && (!anotherFile || m_pending[i].card == listed.card))
                return int(i);
        return -1;
    };
    int current = -1;
    if (rowBefore >= 0 && rowBefore < int(before.size())) {
        current = rowOf(before[size_t(rowBefore)]);
        for (int below = rowBefore + 1; current < 0 && below < int(before.size()); ++below)
            current = rowOf(before[size_t(below)]);
        for (int above = rowBefore - 1; current < 0 && above >= 0; --above)
            current = rowOf(before[size_t(above)]);
    }
    if (current >= 0)
        m_list->setCurrentItem(m_list->topLevelItem(current));
    QTreeWidgetItem* topItem = nullptr;
    for (size_t i = 0; top && i < m_pending.size(); ++i)
        if (m_pending[i].position == *top)
            topItem = m_list->topLevelItem(int(i));
    if (topItem)
        m_list->scrollToItem(topItem, QAbstractItemView::PositionAtTop);
    else
        m_list->verticalScrollBar()->setValue(scrolled);
}

bool TfrmSenzaEsito::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is allowed, so a capital A works too. With Ctrl, Alt or another modifier the key
        // goes on to the list.
        if (key->modifiers() & ~Qt::ShiftModifier)
            return false;
        // Caught here because a tree view would otherwise take a letter as the start of a search
        // among its rows.
        if (key->key() == Qt::Key_A) {
            mark(int(Outcome::Arrivata));
            return true;
        }
        if (key->key() == Qt::Key_N) {
            mark(int(Outcome::NonPresentata));
            return true;
        }
    }
    return ModalForm::eventFilter(watched, event);
}

// The card is saved ticked only if it is still as listed (another copy of the program may have
// changed it meanwhile); then its outcome goes into the store and the list moves to the next one.
void TfrmSenzaEsito::mark(int outcome) {
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->text(Esito).isEmpty())
        return;
    const int row = m_list->indexOfTopLevelItem(item);
    // A copy: the list may be read again under a message box (another copy's change), so after a
    // question the booking's row is looked up again by its place in the archive.
    const AfterService::Pending p = m_pending[size_t(row)];
    const auto rowNow = [this, position = p.position]() -> int {
        for (size_t i = 0; i < m_pending.size(); ++i)
            if (m_pending[i].position == position)
                return int(i);
        return -1;
    };
    const QString folder = AppEnv::dataFolder();
    const TScheda ticked = AfterService::savedTicked(p.card);
    Store store(folder, Store::Need::Write);
    // An outcome set on another computer since the list was made is asked about before the card is
    // ticked, so that Ricarica la loro and Annulla write nothing.
    CardOutcome loaded = p.outcome;
    if (store.canWrite()) {
        try {
            const CardOutcome theirs = Outcomes::get(store.db(), p.position, p.card);
            if (!Outcomes::sameChoice(theirs, loaded)) {
                switch (RowQuestion::askOutcome(this, theirs, Outcome(outcome), QString(),
                                                RowQuestion::bookingOf(p.card))) {
                case SaveGuard::StaleChoice::Overwrite:
                    loaded = theirs;
                    break;
                case SaveGuard::StaleChoice::Reload:
                    if (const int r = rowNow(); r >= 0) {
                        m_pending[size_t(r)].outcome = theirs;
                        m_list->topLevelItem(r)->setText(
                            Esito, closesBooking(theirs.outcome) ? outcomeLabel(theirs.outcome) : QString());
                    }
                    return;
                case SaveGuard::StaleChoice::Cancel:
                    return;
                }
            }
        } catch (const StoreError&) {
        }
    }
    try {
        const Archivio::Rewrite r = Archivio::rewriteIfUnchanged(folder, p.position, p.card, ticked);
        if (r.outcome != Archivio::Rewrite::Outcome::Written) {
            if (const int at = rowNow(); at >= 0)
                m_list->topLevelItem(at)->setText(Esito, QStringLiteral("cambiata altrove"));
            m_info->setText(QStringLiteral("La scheda è stata cambiata nel frattempo: apritela dall'archivio."));
            return;
        }
    } catch (const ArchiveError&) {
        Dialogs::error(this, Dialogs::archiveErrorText());
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    try {
        if (store.canWrite()) {
            History::recordSave(store.db(), p.position, p.card, ticked, now);
            TScheda filed = ticked;
            RowQuestion::setOutcome(this, folder, store.db(), p.position, filed, loaded, Outcome(outcome), QString(),
                                    now, RowQuestion::bookingOf(p.card));
        }
    } catch (const StoreError&) {
    } catch (const ArchiveError&) {
        // the card is ticked in the archive; its outcome is left unset, as when the store fails
    }
    m_markedHere.push_back({p.position, ticked});
    ++m_marked;
    if (const int at = rowNow(); at >= 0) {
        m_list->topLevelItem(at)->setText(Esito, outcomeLabel(Outcome(outcome)));
        if (at + 1 < m_list->topLevelItemCount())
            m_list->setCurrentItem(m_list->topLevelItem(at + 1));
    }
    if (!countsInCovers(Outcome(outcome)))
        WaitlistOffer::afterOutcome(this, ticked, Outcome(outcome)); // tonight's no-show may free a table
}

// The labels, the list and the buttons are child widgets and paint themselves over this
// background.
void TfrmSenzaEsito::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, Look::steelBlue(), Qt::white);
}
