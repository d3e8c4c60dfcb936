// The tags on the printed sheets.
#include "tags/TagPrint.h"

#include "platform/AppEnv.h"
#include "platform/report/Template.h"
#include "service/Tags.h"
#include "store/CardLinks.h"
#include "store/SettingsCache.h"

#include <QVariant>
#include <QWidget>

namespace TagPrint {

// Puts the tags into print, by two separate ways. Day reads the store's tags once and files each
// card's words under the card's check for the day sheet, while cardLine() takes the words from the
// open editor's chips and places them in the card's template.
Day::Day(Sql::Database& db) : m_shown(TagsShown::load(db)) {
    if (!m_shown.empty()) {
        const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250);
        m_list = settings ? settings->tags : Settings::defaultTags();
    }
}

void Day::note(const TScheda& card, int position, QHash<qint64, QString>& into) const {
    if (m_shown.empty())
        return;
    // Cards without words get no entry, so a reader of the hash must expect missing checks.
    if (const QString words = Tags::words(Tags::chips(m_list, m_shown.of(position, card), true)); !words.isEmpty())
        into.insert(CardLinks::checkOf(card), words);
}

void cardLine(Report::Template& report, const QWidget* editor) {
    using Report::mm;
    // The field and its property are found by name, so renaming either one makes the line vanish
    // without an error.
    const QWidget* field = editor ? editor->findChild<QWidget*>(QStringLiteral("txtEtichetteChips")) : nullptr;
    const QString words = field ? field->property("printed").toString() : QString();
    Report::Memo* memo = report.findMemo(QStringLiteral("txtEtichette"));
    if (words.isEmpty()) {
        // The template may still hold the line of an earlier card.
        if (memo)
            memo->clearLines();
        return;
    }
    // The memo is created the first time it is needed and found by name afterwards.
    if (!memo) {
        Report::TextStyle style;
        style.family = QStringLiteral("Arial");
        style.hint = QFont::SansSerif;
        style.size = Report::pt(8);
        style.bold = true;
        memo = &report.findPage(QStringLiteral("Page1"))->addMemo(QStringLiteral("txtEtichette"), QRectF(), style);
    }
    memo->clearLines();
    // Wrapped to the same width as the memo's box below, so the number of lines gives its true
    // height.
    const QStringList lines = Report::wrapLines(QStringLiteral("Etichette: ") + words, memo->style(), mm(185.8));
    for (const QString& l : lines)
        memo->addLine(l);
    // Under the allergies when the card has some, else under the footer.
    double top = report.find(QStringLiteral("Shape23"))->geometry().bottom() + mm(2);
    // The line goes 1 mm below the allergies if they have text, otherwise 2 mm below Shape23.
    if (const Report::Memo* allergies = report.findMemo(QStringLiteral("txtAllergie"));
        allergies && allergies->lineCount() > 0)
        top = allergies->geometry().bottom() + mm(1);
    memo->setGeometry(QRectF(mm(2), top, mm(185.8), lines.size() * Report::linePitch(memo->style())));
}

} // namespace TagPrint
