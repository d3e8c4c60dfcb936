// Pausing the taking of bookings for a meal: what the windows ask, and the window that sets it.
#include "plan/BookingPauses.h"

#include "archive/CardReading.h"
#include "archive/RawField.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "platform/ServiceClock.h"
#include "service/Availability.h"
#include "service/DayFigures.h"
#include "store/PauseStore.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace BookingPauses {

// Hands the card's day, meal and arrival, together with the settings and the service clock's time,
// to BookingPause::holding, which does the matching. The pauses are fetched again on each call, so
// one set or resumed meanwhile counts at the next question.
std::optional<BookingPause::Pause> holdingFor(const Settings::All& settings, const TScheda& card) {
    const BookingPause::Pauses pauses = PauseStore::current(AppEnv::dataFolder());
    // With no pauses the answer is known before a field of the card is read.
    if (pauses.empty())
        return std::nullopt;
    // A card whose day cannot be read is asked about with a null QDate, so the call is made all
    // the same.
    const BookingPause::Pause* p =
        BookingPause::holding(pauses, settings, DayOfCard(card).value_or(QDate()), TrimmedRaw(card, Campo::Tipologia),
                              ArrivalOf(card), ServiceClock::now());
    // Copied out by value: the list the pointer was looked up in is local and ends with this call.
    return p ? std::optional(*p) : std::nullopt;
}

// Goes through holdingFor, so the sentence shown and the pause found for a card cannot follow
// different rules.
QString noteFor(const Settings::All& settings, const TScheda& card) {
    const auto p = holdingFor(settings, card);
    return p ? BookingPause::sentence(*p) : QString();
}

// Asks by day and meal alone. Unlike holdingFor there is no card, so neither the settings nor an
// arrival time takes part.
std::optional<BookingPause::Pause> holdingOn(QDate day, const QString& meal) {
    const BookingPause::Pauses pauses = PauseStore::current(AppEnv::dataFolder());
    const BookingPause::Pause* p = BookingPause::holding(pauses, day, meal, ServiceClock::now());
    return p ? std::optional(*p) : std::nullopt;
}

// A pause of that day that no longer holds at the service clock's time is left out, so this can be
// empty though the store still lists pauses for the day.
BookingPause::Pauses holdingOnDay(QDate day) {
    BookingPause::Pauses on;
    for (const BookingPause::Pause& p : PauseStore::current(AppEnv::dataFolder()))
        if (p.day == day && BookingPause::holds(p, ServiceClock::now()))
            on.push_back(p);
    return on;
}

// Answers from a snapshot: the list is moved into the returned function and the time is read once.
// The function can outlive this call, but a pause set, ended or resumed later is seen only by
// asking for a new one. The unnamed int is ignored, so a paused meal is skipped as a whole.
RequestReply::Skip pausedArrivals(QDate day) {
    BookingPause::Pauses paused = holdingOnDay(day);
    if (paused.empty())
        return {};
    return [paused = std::move(paused), day, now = ServiceClock::now()](const Settings::Meal& meal, int) {
        return BookingPause::holding(paused, day, meal.name, now) != nullptr;
    };
}

namespace {
// The one way set and resume reach the store. It opens the store for writing, runs the change, and
// returns true only if that ran without a StoreError. A store that opens but cannot be written
// gives its reason through problem(), one that throws gives it through the exception, and both end
// in the same error window and false.
bool write(QWidget* parent, const std::function<void(Sql::Database&)>& change) {
    QString reason;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Write);
        reason = store.problem();
        // The change runs inside the try, so a StoreError from the change itself is told to the
        // user just as one from opening the store.
        if (store.canWrite()) {
            change(store.db());
            return true;
        }
    } catch (const StoreError& e) {
        reason = QStringLiteral("Motivo: %1.").arg(StoreText::reason(e));
    }
    Dialogs::error(parent, QStringLiteral("Attenzione: la pausa delle prenotazioni non si può salvare nel file %1; "
                                          "nulla è stato cambiato.\n\n%2")
                               .arg(QString::fromLatin1(Store::FileName), reason));
    return false;
}
} // namespace

// The change may capture by reference because write runs it before returning.
bool set(QWidget* parent, const BookingPause::Pause& pause) {
    return write(parent, [&](Sql::Database& db) { PauseStore::set(db, pause); });
}

bool resume(QWidget* parent, QDate day, const QString& meal) {
    return write(parent, [&](Sql::Database& db) { PauseStore::resume(db, day, meal); });
}

// The answer comes from changed(), which turns true only after a successful write, so cancelling
// or a failed write gives false.
bool ask(QWidget* owner, QDate day, const QString& meal) {
    TfrmPausa window(owner, day, meal);
    Modal::exec(&window);
    return window.changed();
}

} // namespace BookingPauses

namespace {
// The meal to start from: the one asked for, else on today the one whose hours hold the time or the
// next to begin, else the first.
int firstMeal(const std::vector<Settings::Meal>& meals, QDate day, const QString& asked) {
    // The name asked for is trimmed and compared without regard to case, so " CENA " finds "Cena".
    // It wins over the clock, even on today.
    for (size_t i = 0; i < meals.size(); ++i)
        if (meals[i].name.compare(asked.trimmed(), Qt::CaseInsensitive) == 0)
            return int(i);
    // An empty list also gives 0; showMeal checks the index against the list before using it.
    if (day != AppEnv::today() || meals.empty())
        return 0;
    // Settings holding just these meals, so that the index mealAt returns is an index into this
    // list.
    Settings::All only;
    only.meals = meals;
    const int now = ServiceClock::minute();
    if (const int held = Availability::mealAt(only, now); held >= 0)
        return held;
    // The earliest start still to come, whatever the list's order: at 16:00 (960), with starts at
    // 720 and 1140, the second is taken. When none is to come, the last in the list is.
    int next = -1;
    for (size_t i = 0; i < meals.size(); ++i)
        if (meals[i].starts > now && (next < 0 || meals[i].starts < meals[size_t(next)].starts))
            next = int(i);
    return next >= 0 ? next : int(meals.size()) - 1;
}
} // namespace

TfrmPausa::TfrmPausa(QWidget* owner, QDate day, const QString& meal)
    : ModalForm(owner, Placement::Owner), m_day(day) {
    setWindowTitle(QStringLiteral("Pausa prenotazioni"));
    resize(470, 252);
    const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250);
    // The combo box is filled from m_meals in the same order, so its current index is also the
    // index into m_meals; the handlers below rely on that.
    m_meals = BookingPause::mealsOf(settings ? *settings : Settings::defaults());
    const QFont bold = Look::font(QStringLiteral("Verdana"), 12, true);
    const QFont plain = Look::font(QStringLiteral("Verdana"), 11);

    auto* title = new QLabel(QStringLiteral("Non prendere altre prenotazioni per un pasto di %1 %2.")
                                 .arg(Availability::weekdayName(day), day.toString(QStringLiteral("dd/MM/yyyy"))),
                             this);
    title->setObjectName(QStringLiteral("lblGiornoPausa"));
    title->setGeometry(20, 14, 430, 22);
    title->setFont(plain);
    auto* mealCaption = new QLabel(QStringLiteral("Pasto:"), this);
    mealCaption->setGeometry(20, 48, 120, 26);
    m_meal = new QComboBox(this);
    m_meal->setObjectName(QStringLiteral("cmbPasto"));
    m_meal->setGeometry(150, 46, 300, 30);
    for (const Settings::Meal& m : m_meals)
        m_meal->addItem(m.name);
    mealCaption->setBuddy(m_meal);
    m_untilTime = new QRadioButton(QStringLiteral("Fino alle"), this);
    m_untilTime->setObjectName(QStringLiteral("optFinoAlle"));
    m_untilTime->setGeometry(20, 88, 125, 28);
    m_until = new QComboBox(this);
    m_until->setObjectName(QStringLiteral("cmbFinoAlle"));
    m_until->setGeometry(150, 86, 120, 30);
    m_until->setAccessibleName(QStringLiteral("Fino alle ore"));
    m_untilResumed = new QRadioButton(QStringLiteral("Finché non la riprendete"), this);
    m_untilResumed->setObjectName(QStringLiteral("optFinoARipresa"));
    m_untilResumed->setGeometry(20, 122, 430, 28);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblStatoPausa"));
    m_state->setGeometry(20, 156, 430, 40);
    m_state->setWordWrap(true);
    m_state->setFont(plain);
    for (QWidget* w : std::initializer_list<QWidget*>{mealCaption, m_meal, m_untilTime, m_until, m_untilResumed})
        w->setFont(bold);
    for (QLabel* l : {title, mealCaption, m_state})
        l->setStyleSheet(QStringLiteral("color: #1b365d;"));

    auto* pause = new QPushButton(QStringLiteral("Metti in pausa"), this);
    pause->setObjectName(QStringLiteral("btnPausa"));
    pause->setGeometry(20, 206, 150, 32);
    m_resume = new QPushButton(QStringLiteral("Riprendi"), this);
    m_resume->setObjectName(QStringLiteral("btnRiprendi"));
    m_resume->setGeometry(180, 206, 130, 32);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    cancel->setGeometry(320, 206, 130, 32);
    const std::pair<QPushButton*, QString> hints[] = {
        {pause, QStringLiteral("Il pasto scelto non prende altre prenotazioni fino all'ora scelta o finché non lo "
                               "riprendete: i tavoli liberi non vengono proposti.")},
        {m_resume, QStringLiteral("Il pasto scelto torna a prendere prenotazioni.")},
        {cancel, QStringLiteral("Chiude senza cambiare nulla.")}};
    for (const auto& [b, hint] : hints) {
        b->setFont(bold);
        Look::styleButton(b);
        b->setToolTip(hint);
        b->setAccessibleDescription(hint);
    }
    pause->setDefault(true);
    Keyboard::bind(cancel, QKeySequence(Qt::Key_Escape));
    connect(pause, &QPushButton::clicked, this, &TfrmPausa::btnPausaClick);
    connect(m_resume, &QPushButton::clicked, this, &TfrmPausa::btnRiprendiClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_meal, &QComboBox::currentIndexChanged, this, &TfrmPausa::showMeal);
    // activated comes only from the user's choice, not from showMeal refilling the list, so
    // changing the meal does not switch back to "Fino alle".
    connect(m_until, &QComboBox::activated, this, [this] { m_untilTime->setChecked(true); });
    Keyboard::tabOrder({m_meal, m_untilTime, m_until, m_untilResumed, pause, m_resume, cancel});
    // Checked before showMeal, which moves the choice to the other button when no time is left to
    // offer.
    m_untilTime->setChecked(true);
    m_meal->setCurrentIndex(firstMeal(m_meals, day, meal));
    // Called directly because the index may not change: adding the first meal already made it 0,
    // before the signal was connected.
    showMeal();
    fixFrame();
}

// The quarters of the meal's hours still to come, and what the meal has now.
void TfrmPausa::showMeal() {
    m_until->clear();
    const int index = m_meal->currentIndex();
    if (index < 0 || index >= int(m_meals.size())) {
        m_state->clear();
        m_resume->setEnabled(false);
        return;
    }
    const Settings::Meal& meal = m_meals[size_t(index)];
    const bool today = m_day == AppEnv::today();
    const int now = ServiceClock::minute();
    // For a meal from 19:00 to 01:00 the end is below the start, so 1425 (23:45) is used, the
    // day's last quarter.
    const int ends = meal.ends > meal.starts ? meal.ends : 24 * 60 - 15; // one past midnight ends with the day
    // Rounds up to a quarter strictly after now: at 20:07 (1207), 1208 + 14 = 1222 gives 1215,
    // which is 20:15; at 20:15 exactly it gives 20:30.
    int from = (std::max(meal.starts, today ? now + 1 : 0) + 14) / 15 * 15;
    for (int t = from; t <= ends && t < 24 * 60; t += 15)
        m_until->addItem(Settings::timeText(t), t);
    if (m_until->count() == 0 && today && now + 1 < 24 * 60) // the meal is over: later today
        for (int t = (now + 15) / 15 * 15; t < 24 * 60; t += 15)
            m_until->addItem(Settings::timeText(t), t);
    // An hour on from now (or the meal's start), as a pause in a busy service mostly is.
    const int wanted = std::max(today ? now : 0, meal.starts) + 60;
    // The last time stands when none is an hour off: at 22:00, with a meal ending at 22:30, that
    // is 22:30. An empty list gives -1, no selection.
    int chosen = m_until->count() - 1;
    // The times ascend, so the first match is the earliest: at 20:07 the wanted minute is 1267 and
    // 21:15 (1275) is chosen.
    for (int i = 0; i < m_until->count(); ++i)
        if (m_until->itemData(i).toInt() >= wanted) {
            chosen = i;
            break;
        }
    m_until->setCurrentIndex(chosen);
    m_untilTime->setEnabled(m_until->count() > 0);
    m_until->setEnabled(m_until->count() > 0);
    // Late in the evening, from 23:45 on today's plan, no quarter is left, and only a pause
    // without an end time can be set.
    if (m_until->count() == 0)
        m_untilResumed->setChecked(true);
    const auto held = BookingPauses::holdingOn(m_day, meal.name);
    m_state->setText(held ? BookingPause::sentence(*held)
                          : QStringLiteral("%1: le prenotazioni sono aperte.").arg(meal.name.trimmed()));
    m_resume->setEnabled(held.has_value());
}

void TfrmPausa::btnPausaClick() {
    const int index = m_meal->currentIndex();
    if (index < 0 || index >= int(m_meals.size()))
        return;
    // An until of -1 means no end time; it stays unless "Fino alle" is checked and a time is
    // selected. Otherwise it is the minute of the day stored as the item's data, such as 1275 for
    // 21:15.
    BookingPause::Pause pause{m_day, m_meals[size_t(index)].name.trimmed(), -1};
    if (m_untilTime->isChecked() && m_until->currentIndex() >= 0)
        pause.until = m_until->currentData().toInt();
    // write has already told the user, and the window stays open with the choices kept for another
    // try.
    if (!BookingPauses::set(this, pause))
        return;
    m_changed = true;
    accept();
}

void TfrmPausa::btnRiprendiClick() {
    const int index = m_meal->currentIndex();
    if (index < 0 || index >= int(m_meals.size()))
        return;
    if (!BookingPauses::resume(this, m_day, m_meals[size_t(index)].name))
        return;
    m_changed = true;
    accept();
}

void TfrmPausa::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, Look::steelBlue(), Qt::white);
}
