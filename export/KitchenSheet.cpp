// The kitchen's sheet "Foglio cucina", laid out for the report engine.
#include "export/KitchenSheet.h"

#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "archive/Text.h"
#include "customers/CustomerKey.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/PrintHeading.h"
#include "service/DayFigures.h"
#include "service/DayLoad.h"
#include "service/Events.h"
#include "store/GuestFacts.h"
#include "store/Profiles.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <QMap>

#include <algorithm>

namespace {
using namespace Report;
const QColor kHeading(0xFFE3E9F2u);
const QColor kInk(0xFF1F3A5Fu);
const QColor kDim(0xFF5A6270u);
const QColor kWarning(0xFFB00020u);
const double kWidth = mm(190);
const double kPitch = pt(13);

TextStyle style(double points, bool bold = false, QColor colour = Qt::black) {
    TextStyle s;
    s.family = QStringLiteral("Arial");
    s.hint = QFont::SansSerif;
    s.size = pt(points);
    s.bold = bold;
    s.colour = colour;
    return s;
}

// A cursor running down one band. Every method places its memo at m_y and then moves m_y past it,
// so calls must come in printing order, and y() after the last one is the height the band needs.
class Body {
public:
    explicit Body(Band& band) : m_band(band) {}
    double y() const { return m_y; }
    void heading(const QString& text) {
        TextStyle s = style(12, true, kInk);
        s.fill = kHeading;
        s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        s.padding = mm(2);
        // The filled strip is 1.9 times the type size, 22.8 points for 12-point text, and a
        // further 1.5 mm keeps the first line below clear of it.
        m_band.addMemo(QStringLiteral("txtSezione"), QRectF(0, m_y, kWidth, pt(12) * 1.9), s).setText(text);
        m_y += pt(12) * 1.9 + mm(1.5);
    }
    void course(const QString& name) {
        m_band
            .addMemo(QStringLiteral("txtPortata"), QRectF(mm(2), m_y, kWidth - mm(2), kPitch), style(10.5, true, kInk))
            .setText(name);
        m_y += kPitch;
    }
    // A dish and how many: the number in bold at the right of a narrow column, the name after it.
    void count(const QString& name, qint64 n, QColor colour = Qt::black) {
        TextStyle number = style(11, true, colour);
        number.alignment = Qt::AlignRight | Qt::AlignTop;
        // The number fills the strip from 6 to 22 mm, aligned right, and the name starts at 25 mm,
        // so figures of different lengths line up beside the names.
        m_band.addMemo(QStringLiteral("txtQuanti"), QRectF(mm(6), m_y, mm(16), kPitch), number)
            .setText(QString::number(n));
        m_band
            .addMemo(QStringLiteral("txtPiatto"), QRectF(mm(25), m_y, kWidth - mm(25), kPitch),
                     style(11, false, colour))
            .setText(name);
        m_y += kPitch;
    }
    void note(const QString& name, const QString& text, QColor colour = kDim, bool bold = false) {
        m_band.addMemo(name, QRectF(mm(6), m_y, kWidth - mm(6), kPitch), style(10, bold, colour)).setText(text);
        m_y += kPitch;
    }
    void gap(double h) { m_y += h; }

private:
    Band& m_band;
    double m_y = 0;
};

// Owns the latest sheet, so it outlives the call to show() and lastReport() can return it. The
// local static is created on first use and holds nullptr until a sheet has been made.
std::unique_ptr<Template>& last() {
    static std::unique_ptr<Template> report;
    return report;
}

// Pads to two digits so that comparing the texts compares the times: "9" and "5" give "09:05",
// which sorts before "12:30". An hour without minutes gets "00"; without an hour the result is
// empty, whatever the minutes say.
QString arrival(const TScheda& card) {
    const QString h = Trimmed(card.get(Campo::OreApp)), m = Trimmed(card.get(Campo::MinutiApp));
    return h.isEmpty() ? QString()
                       : h.rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') +
                             (m.isEmpty() ? QStringLiteral("00") : m.rightJustified(2, QLatin1Char('0')));
}

QString coversText(qint64 covers) {
    return covers == 1 ? QStringLiteral("1 coperto") : QStringLiteral("%1 coperti").arg(covers);
}
} // namespace

namespace KitchenSheet {

QString title(QDate date) {
    return PrintHeading::title(QStringLiteral("Foglio cucina"), date);
}

std::unique_ptr<Report::Template> make(QDate date, const Settings::All& settings) {
    const QString folder = AppEnv::dataFolder();
    std::vector<DayCard> standing =
        DayLoad::standingIn(folder, DayLoad::scanDay(folder, Formats::DateToStr(date).toLatin1()));
    // Bookings without an hour come first, since their text is empty, and equal times keep the
    // order they were read in. The order of the meals and of the allergy lines further down
    // follows from this sort.
    std::stable_sort(standing.begin(), standing.end(),
                     [](const DayCard& a, const DayCard& b) { return arrival(a.card) < arrival(b.card); });

    auto report = std::make_unique<Template>(QStringLiteral("Foglio cucina"));
    Page& page = report->addPage(QStringLiteral("Page"), QPageSize::A4, QPageLayout::Portrait, 10);
    // Counts every standing booking, those of the events included, so it covers more than the meal
    // sections alone.
    qint64 dayCovers = 0;
    for (const DayCard& c : standing)
        dayCovers += DayLoad::personsOf(c.card);
    Band& head = PrintHeading::addTo(page, mm(22), QRectF(0, 0, kWidth, mm(10)), 15, title(date));
    TextStyle total = style(10, true, kInk);
    total.alignment = Qt::AlignCenter;
    head.addMemo(QStringLiteral("txtTotale"), QRectF(0, mm(12), kWidth, mm(7)), total)
        .setText(standing.empty() ? QString() : QStringLiteral("Coperti del giorno: %1").arg(dayCovers));

    // The height starts at 0 because it depends on how much the day holds; it is set once the body
    // is laid out.
    Band& band = page.addBand(BandKind::MasterData, QStringLiteral("MasterData"), 0);
    Body body(band);
    if (standing.empty()) {
        TextStyle none = style(14, true, kDim);
        none.alignment = Qt::AlignCenter;
        body.gap(mm(20));
        // This memo goes straight into the band, so the cursor does not move by itself: the gap
        // after it adds the memo's own 10 mm, and whatever follows starts below.
        band.addMemo(QStringLiteral("txtVuoto"), QRectF(0, body.y(), kWidth, mm(10)), none)
            .setText(QStringLiteral("Nessuna prenotazione"));
        body.gap(mm(10));
    }

    // The events first: their menus are what the kitchen prepares ahead.
    for (const Settings::Event& event : settings.events) {
        if (event.date != date)
            continue;
        const Events::KitchenTotals totals = MenuChoices::totalsIn(folder, settings, event);
        // simplified() turns line breaks and runs of spaces into single spaces, which keeps the
        // heading on its one line.
        QString heading = QStringLiteral("Serata «%1»").arg(event.name.simplified());
        if (!event.meal.trimmed().isEmpty())
            heading += QStringLiteral(" — ") + event.meal.simplified().toLower();
        body.heading(heading + QStringLiteral(", ") + coversText(totals.covers));
        for (const Events::CourseTotals& course : totals.courses) {
            body.course(course.course);
            for (const auto& [choice, n] : course.choices)
                body.count(choice, n);
            if (course.unstated > 0)
                body.count(QStringLiteral("ancora da scegliere"), course.unstated, kDim);
        }
        if (!totals.unknown.isEmpty())
            body.note(QStringLiteral("txtNonRiconosciute"),
                      QStringLiteral("Annotato e non nel menu: ") + totals.unknown.join(QStringLiteral("; ")));
        body.gap(mm(4));
    }

    // Each meal outside the events: its covers, and the menus the bookings wrote, by covers.
    struct Meal {
        QString shown;
        qint64 covers = 0;
        int bookings = 0;
        QMap<QString, std::pair<QString, qint64>> menus; // by folded text: as written, covers
    };
    // The map finds a meal by its folded name but iterates alphabetically, so order records the
    // keys as first met. With "Pranzo" at 12:30 and "Cena" at 20:00, the sheet prints Pranzo
    // first, where the map would give Cena.
    QMap<QString, Meal> meals;
    QStringList order;
    for (const DayCard& c : standing) {
        // A booking that belongs to an event is left to that event's section, so it does not
        // appear under a meal as well.
        if (Events::eventOf(settings, c.card))
            continue;
        const QString mealName = Trimmed(c.card.get(Campo::Tipologia)).simplified();
        // Case folding joins "Cena" and "CENA" into one meal, shown as the first booking wrote it.
        const QString key = mealName.toCaseFolded();
        // Must be tested before meals[key], which inserts the key and would make every meal look
        // already known.
        if (!meals.contains(key))
            order << key;
        Meal& meal = meals[key];
        if (meal.shown.isEmpty())
            meal.shown = mealName.isEmpty() ? QStringLiteral("Pasto non indicato") : mealName;
        const qint64 persons = DayLoad::personsOf(c.card);
        meal.covers += persons;
        ++meal.bookings;
        const QString menu = Trimmed(c.card.get(Campo::Luogo)).simplified();
        // Creates the entry with 0 covers when the menu is new. "Menu Pesce" for 4 and then "menu
        // pesce" for 2 end as one line, "Menu Pesce" with 6. A booking without a menu goes under
        // the empty key.
        auto& entry = meal.menus[menu.toCaseFolded()];
        if (entry.first.isEmpty())
            entry.first = menu;
        entry.second += persons;
    }
    for (const QString& key : std::as_const(order)) {
        const Meal& meal = meals[key];
        body.heading(meal.shown + QStringLiteral(" — ") + DayFigures::counts(meal.bookings, int(meal.covers)));
        body.course(QStringLiteral("Menu prenotato"));
        // Menus print in order of their folded text. The empty key would come first, so it is
        // passed over here and printed last, dimmed.
        for (auto it = meal.menus.cbegin(); it != meal.menus.cend(); ++it)
            if (!it.key().isEmpty())
                body.count(it->first, it->second);
        if (const auto none = meal.menus.constFind(QString()); none != meal.menus.cend())
            body.count(QStringLiteral("senza menu indicato"), none->second, kDim);
        body.gap(mm(4));
    }

    // Allergies, with the time and party, for the plates to be told apart.
    if (!standing.empty() && QFileInfo::exists(Store::pathIn(folder))) {
        // Collected before anything is printed, so the heading appears only when there is at least
        // one line to put under it.
        QStringList lines;
        try {
            Store store(folder, Store::Need::Read, 1000);
            if (store.canRead())
                for (const DayCard& c : standing) {
                    // Profiles are looked up by a key made from the contact's name, so a card that
                    // counts as having no name is passed over.
                    if (CustomerKey::isNoName(c.card.raw(Campo::Contatto)))
                        continue;
                    const QString allergies =
                        Profiles::get(store.db(), CustomerKey::ofName(c.card.raw(Campo::Contatto))).allergies;
                    if (!allergies.isEmpty())
                        lines << QStringLiteral("%1 %2, %3: %4")
                                     .arg(arrival(c.card), Trimmed(c.card.get(Campo::Contatto)),
                                          DayLoad::personsOf(c.card) == 1
                                              ? QStringLiteral("1 persona")
                                              : QStringLiteral("%1 persone").arg(DayLoad::personsOf(c.card)),
                                          allergies.simplified());
                }
        } catch (const StoreError&) {
            // printed without them, as the day sheet is
        }
        if (!lines.isEmpty()) {
            body.heading(QStringLiteral("Allergie e intolleranze"));
            for (const QString& line : std::as_const(lines))
                body.note(QStringLiteral("txtAllergie"), line, kWarning, true);
        }
    }
    // Must follow the last memo, since only now does the cursor stand at the end of the content.
    band.setHeight(body.y());

    Band& foot = page.addBand(BandKind::Footer, QStringLiteral("Footer"), mm(9));
    TextStyle small = style(8, false, kDim);
    small.alignment = Qt::AlignRight | Qt::AlignVCenter;
    Memo& printed = foot.addMemo(QStringLiteral("txtPagina"), QRectF(0, mm(2), kWidth, mm(6)), small);
    printed.setText(QStringLiteral("Stampa eseguita in data [DATE]"));
    // Makes the engine replace [DATE] in this memo; without it the brackets would print as
    // written.
    printed.setExpressions(true);
    // Runs last, when every band, memo and height is in place.
    report->prepare();
    return report;
}

void show(QWidget* owner, QDate date) {
    const auto settings = SettingsCache::current(AppEnv::dataFolder());
    try {
        // Settings that cannot be had fall back to the defaults. The assignment happens only after
        // make() returns, so if it throws, the previous sheet stays in last().
        last() = make(date, settings ? *settings : Settings::inForce(Settings::defaults(), {}));
    } catch (const ArchiveError&) {
        Dialogs::error(owner, Dialogs::archiveErrorText());
        return;
    }
    last()->preview(owner, Prepared::PreviewAll);
}

// The pointer is only lent: the next successful show() destroys the sheet it points to.
const Report::Template* lastReport() {
    return last().get();
}

} // namespace KitchenSheet
