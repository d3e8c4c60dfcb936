// The day sheet "Foglio di sala", laid out for the report engine.
#include "export/DaySheet.h"

#include "archive/Archivio.h"
#include "archive/CardReading.h"
#include "archive/Rules.h"
#include "archive/Text.h"
#include "archive/Windows1252.h"
#include "customers/CustomerKey.h"
#include "deposits/DepositMark.h"
#include "store/CardLinks.h"
#include "platform/AppEnv.h"
#include "platform/PrintHeading.h"
#include "platform/ServiceClock.h"
#include "service/DayFigures.h"
#include "store/CardLinks.h"
#include "service/TablesNow.h"
#include "store/Profiles.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "tags/TagPrint.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {
using namespace Report;

const QColor kHeading(0xFFE3E9F2u);
const QColor kRule(0xFFB8C0CCu);
const QColor kDim(0xFF5A6270u);

// A4 portrait with 10 mm margins: the width inside them.
const double kWidth = mm(190);
// Box heights are line counts times this pitch, so style() has to give the same pitch to the text
// put in those boxes.
const double kPitch = pt(11.5); // one body line

// Columns of a booking's first lines: time, customer, persons, tables, telephone.
struct Column {
    const char* name;
    const char* header;
    // Measured from the left margin. The last column ends at 144 + 46 = 190 mm, which is kWidth;
    // the right-aligned persons end at 82 mm, 2 mm before the tables begin.
    double left, width;
    Qt::Alignment alignment;
};
// booking() fills its values in this same order and pairs them by index, and index 1, the
// customer, is the bold one. A column added or moved here has to be changed there too, along with
// its loops to 5.
const Column kColumns[] = {
    {"txtOra", "Ora", 0, mm(14), Qt::AlignLeft},
    {"txtCliente", "Cliente", mm(14), mm(52), Qt::AlignLeft},
    {"txtPersone", "Persone", mm(66), mm(16), Qt::AlignRight},
    {"txtTavoli", "Tavoli", mm(84), mm(60), Qt::AlignLeft},
    {"txtTelefono", "Telefono", mm(144), mm(46), Qt::AlignLeft},
};

TextStyle style(double points, bool bold = false, QColor colour = Qt::black) {
    TextStyle s;
    s.family = QStringLiteral("Arial");
    s.hint = QFont::SansSerif;
    s.size = pt(points);
    s.bold = bold;
    s.colour = colour;
    // Text up to 9 points gets the fixed pitch by which booking() and detail() reckon their
    // heights; larger type, used for single lines in boxes of a given height, keeps 0.
    s.linePitch = points <= 9 ? kPitch : 0;
    return s;
}

// The lines a text takes in a box of the given width, broken between words (inside a word only when
// the word alone is wider than the box); the text's own line breaks stay. Measured at the report's
// resolution, with a little room kept for printers that set the type slightly wider.
QStringList wrapped(const QString& text, const TextStyle& s, double boxWidth) {
    // A single pixel is enough, since the image just lends its resolution to the font metrics: 96
    // dots per inch is 96 / 0.0254 = 3779.5 dots per metre, rounded to 3780. Being static, it is
    // built on the first call and kept.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(96 / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(96 / 0.0254 + 0.5));
        return image;
    }();
    const QFontMetricsF metrics(s.font(), &device);
    // Padding is taken off both sides, then 4 % is held back: the 52 mm customer column without
    // padding breaks its lines at about 49.9 mm.
    const double width = (boxWidth - 2 * s.padding) * 0.96;
    QStringList lines;
    // The pair \r\n stands first in the pattern, so that it counts as one break and not as two.
    for (const QString& paragraph : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        QString line;
        // Empty parts are skipped, so a run of blanks shrinks to one and leading blanks disappear.
        for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            // The word does not fit behind what is there: the line so far is closed, and the word
            // starts the next one.
            if (!line.isEmpty())
                lines << line;
            line.clear();
            // A word wider than the box is cut into pieces. fit starts at 1, so each pass takes at
            // least one character and the loop ends even in a box narrower than a letter.
            while (metrics.horizontalAdvance(word) > width && word.size() > 1) {
                qsizetype fit = 1;
                while (fit < word.size() && metrics.horizontalAdvance(word.left(fit + 1)) <= width)
                    ++fit;
                lines << word.left(fit);
                word = word.mid(fit);
            }
            // The rest of a cut word opens the next line, where the following words may still join
            // it.
            line = word;
        }
        // An empty paragraph adds an empty line here, which keeps blank lines inside the text.
        lines << line;
    }
    // Blank lines at the end would only make the box taller. One line is left in any case, so an
    // empty text still takes one row.
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The arrival time as the chronological code has it after the date: the cards of one day, whatever
// the writing of their date, stand in order of arrival by it.
QString timeCode(const TScheda& card) {
    // Compared as text: "1930" stands before "2030".
    return Trimmed(card.get(Campo::OreApp)) + Trimmed(card.get(Campo::MinutiApp));
}

QString arrival(const TScheda& card) {
    // A time written in Ora is printed as it stands. Otherwise it is put together from hours and
    // minutes: "20" with no minutes gives "20:00", and without hours the cell stays empty.
    const QString ora = Trimmed(card.get(Campo::Ora));
    if (!ora.isEmpty())
        return ora;
    const QString h = Trimmed(card.get(Campo::OreApp)), m = Trimmed(card.get(Campo::MinutiApp));
    return h.isEmpty() ? QString() : h + QLatin1Char(':') + (m.isEmpty() ? QStringLiteral("00") : m);
}

// Lays the body out from the top of the master data band down.
class BodyBuilder {
public:
    // The band and the maps of allergies and tags are kept by reference and must outlive the
    // builder.
    BodyBuilder(Band& band, const QHash<QByteArray, QString>& allergies, const QHash<qint64, QString>& tags,
                const QHash<qint64, QString>& deposits)
        : m_band(band), m_allergies(allergies), m_tags(tags), m_deposits(deposits) {}
    double y() const { return m_y; }

    void gap(double height) { m_y += height; }

    void heading(const QString& text) {
        TextStyle s = style(11, true, QColor(0xFF1F3A5Fu));
        s.fill = kHeading;
        s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        s.padding = mm(2);
        m_band.addMemo(QStringLiteral("txtSezione"), QRectF(0, m_y, kWidth, pt(11) * 1.9), s).setText(text);
        // The column headers start 1 mm below the coloured bar, and the first booking half a
        // millimetre below them.
        m_y += pt(11) * 1.9 + mm(1);
        for (const Column& c : kColumns) {
            TextStyle h = style(7.5, true, kDim);
            h.alignment = c.alignment;
            m_band.addMemo(QStringLiteral("txtIntestazione"), QRectF(c.left, m_y, c.width, pt(10)), h)
                .setText(QString::fromUtf8(c.header));
        }
        m_y += pt(10) + mm(0.5);
    }

    // outcome: a cancelled or no-show booking, struck through with its outcome; empty for the others.
    // late: how late the party is as the sheet is printed; empty when it is not.
    void booking(const TScheda& card, const QString& outcome = QString(), const QString& late = QString()) {
        const QString values[] = {arrival(card), Trimmed(card.get(Campo::Contatto)), Trimmed(card.get(Campo::Cel)),
                                  Trimmed(card.get(Campo::Causale)), Trimmed(card.get(Campo::Tel))};
        const bool struck = !outcome.isEmpty();
        // A first pass wraps the cells to find the tallest; the second gives all five boxes that
        // height. A customer name of two lines makes rows 2 and each box 23 points high, so the
        // details below start clear of all of them.
        int rows = 1;
        QList<QStringList> cells;
        for (int i = 0; i < 5; ++i) {
            // The font must match the second pass below: the bold customer name runs wider than
            // plain type, and measured as plain it could break at other words.
            TextStyle s = style(9, i == 1, struck ? kDim : QColor(Qt::black));
            s.strikeOut = struck;
            cells << wrapped(values[i], s, kColumns[i].width);
            rows = std::max(rows, int(cells.back().size()));
        }
        for (int i = 0; i < 5; ++i) {
            TextStyle s = style(9, i == 1, struck ? kDim : QColor(Qt::black));
            s.strikeOut = struck;
            s.alignment = kColumns[i].alignment;
            Memo& memo = m_band.addMemo(QString::fromLatin1(kColumns[i].name),
                                        QRectF(kColumns[i].left, m_y, kColumns[i].width, rows * kPitch), s);
            // Added line by line as wrapped above, so that the printed lines are those the height
            // was reckoned from.
            for (const QString& line : cells[i])
                memo.addLine(line);
        }
        m_y += rows * kPitch;
        // A struck booking shows its outcome and none of its requests, notes, tags, allergies or
        // deposit.
        if (struck) {
            detail(QStringLiteral("txtEsito"), QString(), outcome);
        } else {
            // detail() skips an empty text without moving down, so a party that is on time leaves
            // no gap.
            detail(QStringLiteral("txtRitardo"), QString(), late, QColor(0xFFB00020u));
            detail(QStringLiteral("txtRichieste"), QStringLiteral("Richieste speciali: "), card.get(Campo::Dettagli));
            detail(QStringLiteral("txtNote"), QStringLiteral("Note: "), card.get(Campo::Note));
            // With no tags on the whole day the check of the card need not be worked out; the
            // deposits below do the same.
            if (!m_tags.isEmpty())
                detail(QStringLiteral("txtEtichette"), QStringLiteral("Etichette: "),
                       m_tags.value(CardLinks::checkOf(card)));
            // The key must be made as extrasOf() makes it. Cards under the same customer key show
            // the same allergies, and a booking without a name finds none, because extrasOf()
            // leaves it out.
            const QString allergies = m_allergies.value(CustomerKey::ofName(card.raw(Campo::Contatto)));
            detail(QStringLiteral("txtAllergie"), QStringLiteral("Allergie e intolleranze: "), allergies,
                   QColor(0xFFB00020u));
            if (!m_deposits.isEmpty())
                detail(QStringLiteral("txtCaparra"), QString(), m_deposits.value(CardLinks::checkOf(card)));
        }
        m_y += mm(1);
        m_band.addLine(QStringLiteral("linSeparatore"), QPointF(0, m_y), QPointF(kWidth, m_y), kRule, 0.5);
        m_y += mm(1.2);
    }

    void line(const QString& name, const QString& text, const TextStyle& s, double height) {
        m_band.addMemo(name, QRectF(0, m_y, kWidth, height), s).setText(text);
        m_y += height;
    }

private:
    void detail(const QString& name, const QString& label, const QString& raw, QColor colour = QColor(0xFF333333u)) {
        const QString text = Trimmed(raw);
        if (text.isEmpty())
            return;
        // Details start under the customer's name, 14 mm in, and run to the right margin: 176 mm.
        const double left = kColumns[1].left;
        TextStyle s = style(9, colour != QColor(0xFF333333u), colour); // a warning (in colour) in bold
        // The label is wrapped together with the text, so it takes its share of the first line.
        const QStringList lines = wrapped(label + text, s, kWidth - left);
        Memo& memo = m_band.addMemo(name, QRectF(left, m_y, kWidth - left, lines.size() * kPitch), s);
        for (const QString& l : lines)
            memo.addLine(l);
        m_y += lines.size() * kPitch;
    }

    Band& m_band;
    const QHash<QByteArray, QString>& m_allergies;
    const QHash<qint64, QString>& m_tags;
    const QHash<qint64, QString> m_deposits;
    double m_y = 0;
};

// The bookings of the day late now, as the room tells them.
void markLate(DaySheet::Extras& extras, const QHash<int, CardOutcome>& outcomes, QDate date,
              const std::vector<DayCard>& day) {
    // Without readable settings there is no telling who is late, and extras stays as it was.
    const auto settings = SettingsCache::current(AppEnv::dataFolder(), 1000);
    if (!settings || day.empty())
        return;
    // The minute is kept with the result, because make() prints it beside the delay: the sheet
    // says at what time the party was late.
    extras.lateAt = ServiceClock::minute();
    const TablesNow::Now now =
        TablesNow::at(*settings, date, day, outcomes, extras.lateAt, settings->drawings.lateMinutes);
    // now.late holds indexes into now.bookings, not into day; the way back to the card is its
    // position in the archive.
    for (int i : now.late)
        for (const DayCard& c : day)
            if (c.position == now.bookings[size_t(i)].position)
                extras.late.append({c.card, now.minutesLate(i)});
}

std::unique_ptr<Template>& last() {
    // Keeps the report alive after show() returns; it is empty until the first show().
    static std::unique_ptr<Template> report;
    return report;
}
} // namespace

namespace DaySheet {

QString title(QDate date) {
    return PrintHeading::title(QStringLiteral("Foglio di sala"), date);
}

QList<TScheda> cardsOf(QDate date) {
    QList<TScheda> cards;
    const Outcomes::LeftOut leftOut = Outcomes::LeftOut::loadFrom(AppEnv::dataFolder());
    try {
        Archivio::scan(AppEnv::dataFolder(), [&](const TScheda& card, int position) {
            // Left out are the fulfilled cards, those of other days, and those that leftOut does
            // not count. The order is the archive's; make() sorts by time.
            if (!Rules::fulfilled(card) && DayOfCard(card) == date && leftOut.counts(position, card))
                cards.append(card);
        });
    } catch (const ArchiveError&) {
        // What was read before the damage is still worth printing.
    }
    return cards;
}

Extras extrasOf(QDate date) {
    Extras extras;
    const QString folder = AppEnv::dataFolder();
    if (!QFileInfo::exists(Store::pathIn(folder))) {
        // Nothing marked Arrivata: today's parties past their time are late all the same.
        if (date == AppEnv::today())
            try {
                std::vector<DayCard> day;
                Archivio::scan(folder, [&](const TScheda& card, int position) {
                    if (DayOfCard(card) == date)
                        day.push_back({position, card});
                });
                // With no store there are no outcomes to hand over, hence the empty map.
                markLate(extras, {}, date, day);
            } catch (const ArchiveError&) {
            }
        return extras;
    }
    try {
        Store store(folder, Store::Need::Read, 1000);
        // A store that cannot be read gives empty extras, without late parties either.
        if (!store.canRead())
            return extras;
        const Outcomes::LeftOut leftOut = Outcomes::LeftOut::load(store.db());
        // Keys are gathered during the scan and the profiles read afterwards, so a customer with
        // several bookings that day is looked up once.
        QSet<QByteArray> customers;
        TagPrint::Day tags(store.db());
        std::vector<DayCard> shown; // the day's cards on the sheet, for their deposits
        std::vector<DayCard> day;
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            if (DayOfCard(card) != date)
                return;
            tags.note(card, position, extras.tags);
            day.push_back({position, card});
            // The outcome is asked first, so a card that has one is listed as left out even when
            // it is also fulfilled.
            if (const Outcome outcome = leftOut.outcomeOf(position, card); outcome != Outcome::None)
                extras.leftOut.append({card, outcome});
            else if (!Rules::fulfilled(card) && !CustomerKey::isNoName(card.raw(Campo::Contatto)))
                customers.insert(CustomerKey::ofName(card.raw(Campo::Contatto)));
            // Bookings without a name are included here, unlike in the allergies: a deposit
            // belongs to the card and not to the customer.
            if (leftOut.outcomeOf(position, card) == Outcome::None && !Rules::fulfilled(card))
                shown.push_back({position, card});
        });
        extras.deposits = DepositMark::sheetLines(store.db(), shown);
        for (const QByteArray& key : std::as_const(customers))
            if (const QString allergies = Profiles::get(store.db(), key).allergies; !allergies.isEmpty())
                extras.allergies.insert(key, allergies);
        // Lateness is measured against the present minute, so it makes sense for today alone.
        if (date == AppEnv::today())
            markLate(extras, Outcomes::ofCards(store.db(), day), date, day);
    } catch (const ArchiveError&) {
    } catch (const StoreError&) {
        // The sheet is printed without what the store would have added.
    }
    // Done after the try block, so what was gathered before an error is sorted as well. make()
    // prints this list in the order it finds; equal times keep the archive's order.
    std::stable_sort(
        extras.leftOut.begin(), extras.leftOut.end(),
        [](const Extras::LeftOut& a, const Extras::LeftOut& b) { return timeCode(a.card) < timeCode(b.card); });
    return extras;
}

std::unique_ptr<Report::Template> make(QDate date, const QList<TScheda>& cards, const Extras& extras) {
    // The sections: the meal, folded as the double-booking check folds it → its cards, by arrival
    // time (archive order among equal times), and how they spell it.
    QMap<QString, QList<TScheda>> byMeal;
    QMap<QString, MealSpellings> spellings;
    for (const TScheda& card : cards) {
        // cardsOf() has dropped these already; the test here covers a list that comes from
        // elsewhere.
        if (Rules::fulfilled(card))
            continue;
        const QByteArrayView meal = TrimmedBytes(card.raw(Campo::Tipologia));
        // The folded name only groups the cards. The heading takes its wording from spellings,
        // which gets the meal as each card writes it.
        const QString key = Cp1252::decode(CustomerKey::ofName(meal));
        byMeal[key].append(card);
        spellings[key].add(meal);
    }
    QStringList meals = byMeal.keys();
    // byMeal.keys() comes in alphabetical order; the sections follow MealOrder instead.
    std::sort(meals.begin(), meals.end(), MealOrder::before);
    // Counted before anything is laid out, because the total stands in the page heading, above the
    // sections.
    int dayBookings = 0, dayCovers = 0;
    for (auto& list : byMeal) {
        std::stable_sort(list.begin(), list.end(),
                         [](const TScheda& a, const TScheda& b) { return timeCode(a) < timeCode(b); });
        for (const TScheda& card : list) {
            ++dayBookings;
            dayCovers += CoversOf(card);
        }
    }

    auto report = std::make_unique<Template>(QStringLiteral("Foglio di sala"));
    // A4 is 210 mm wide; less the two margins of 10 mm that leaves the 190 mm of kWidth.
    Page& page = report->addPage(QStringLiteral("Page"), QPageSize::A4, QPageLayout::Portrait, 10);

    // Within the 22 mm of the band the title takes 0 to 10 and the total 12 to 19, which leaves 3
    // mm before the body.
    Band& head = PrintHeading::addTo(page, mm(22), QRectF(0, 0, kWidth, mm(10)), 15, title(date));
    TextStyle total = style(10, true, QColor(0xFF1F3A5Fu));
    total.alignment = Qt::AlignCenter;
    head.addMemo(QStringLiteral("txtTotale"), QRectF(0, mm(12), kWidth, mm(7)), total)
        .setText(dayBookings ? QStringLiteral("Totale del giorno: ") + DayFigures::counts(dayBookings, dayCovers)
                             : QString());

    // Each late booking marks one card of its fields (twins are one line alike).
    QList<Extras::Late> late = extras.late;
    const auto lateText = [&](const TScheda& card) {
        for (qsizetype i = 0; i < late.size(); ++i)
            if (late[i].card.sameFields(card)) {
                // Taking the entry out shifts the list, which does no harm as the function returns
                // right after.
                const int minutes = late.takeAt(i).minutes;
                // The first letter of the words is replaced by a capital I, and the time of the
                // check follows: a lateAt of 1245 prints as "(alle 20:45)".
                return QStringLiteral("I") + TablesNow::lateWords(minutes).mid(1) +
                       QStringLiteral(" (alle %1)").arg(Settings::timeText(extras.lateAt));
            }
        return QString();
    };

    // The height is not known yet: it starts at 0 and is set from builder.y() once everything is
    // laid out.
    Band& body = page.addBand(BandKind::MasterData, QStringLiteral("MasterData"), 0);
    BodyBuilder builder(body, extras.allergies, extras.tags, extras.deposits);
    // This can still be followed by the cancelled bookings: a day on which all were cancelled
    // shows both.
    if (meals.isEmpty()) {
        TextStyle none = style(14, true, kDim);
        none.alignment = Qt::AlignCenter;
        builder.gap(mm(20));
        builder.line(QStringLiteral("txtVuoto"), QStringLiteral("Nessuna prenotazione"), none, mm(10));
    }
    for (const QString& meal : meals) {
        const QList<TScheda>& list = byMeal[meal];
        int covers = 0;
        for (const TScheda& card : list)
            covers += CoversOf(card);
        // An empty key gathers the cards without a meal, which get the wording of
        // MealOrder::noMeal().
        builder.heading((meal.isEmpty() ? MealOrder::noMeal() : Cp1252::decode(spellings[meal].shown())) +
                        QStringLiteral(" — ") + DayFigures::counts(int(list.size()), covers));
        for (const TScheda& card : list)
            builder.booking(card, QString(), lateText(card));
        builder.gap(mm(3));
    }
    if (!meals.isEmpty()) {
        TextStyle end = style(10, true, QColor(0xFF1F3A5Fu));
        end.alignment = Qt::AlignRight | Qt::AlignVCenter;
        builder.line(QStringLiteral("txtCoperti"), QStringLiteral("Coperti del giorno: %1").arg(dayCovers), end, mm(7));
    }
    // Apart at the end, struck through: they take no table and count in no total.
    if (!extras.leftOut.isEmpty()) {
        builder.gap(mm(3));
        builder.heading(extras.leftOut.size() == 1
                            ? QStringLiteral("Annullata o non presentata: 1 prenotazione")
                            : QStringLiteral("Annullate o non presentate: %1 prenotazioni").arg(extras.leftOut.size()));
        // No late text is passed: a struck booking would not show it.
        for (const Extras::LeftOut& l : extras.leftOut)
            builder.booking(l.card, outcomeLabel(l.outcome));
    }
    // Must come after the last call on the builder; whatever it added later would lie below the
    // band's end.
    body.setHeight(builder.y());

    Band& foot = page.addBand(BandKind::Footer, QStringLiteral("Footer"), mm(9));
    TextStyle small = style(8, false, kDim);
    small.alignment = Qt::AlignRight | Qt::AlignVCenter;
    Memo& printed = foot.addMemo(QStringLiteral("txtPagina"), QRectF(0, mm(2), kWidth, mm(6)), small);
    printed.setText(QStringLiteral("Stampa eseguita in data [DATE]"));
    // Needed for [DATE] in the text above to be replaced when the report is prepared.
    printed.setExpressions(true);

    // Comes last, when all the bands are filled and the body has its height.
    report->prepare();
    return report;
}

void show(QWidget* owner, QDate date) {
    // A reference to the kept pointer: the assignment below destroys the previous report, and any
    // pointer lastReport() gave out for it is then no longer valid.
    auto& report = last();
    report = make(date, cardsOf(date), extrasOf(date));
    report->preview(owner, Prepared::PreviewAll);
}

// Null until show() has run once. The report stays owned here, so the caller must not delete it.
const Report::Template* lastReport() {
    return last().get();
}

} // namespace DaySheet
