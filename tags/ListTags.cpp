// The tags of the cards in a list of summary lines.
#include "tags/ListTags.h"

#include "platform/AppEnv.h"
#include "platform/SummaryList.h"
#include "store/SettingsCache.h"
#include "tags/TagLook.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {
// Collects the tags of cards while a list is filled, then draws them as dots before the lines. The
// ListTags constructor reads the store's tags, note() gathers chips by archive position, and
// applyTo() hands them to a MarksDelegate, installed on the list the first time there is something
// to draw. From then on the delegate holds the marks for painting, tooltips and shownAt().
constexpr int MostDots = 4;

// Draws the line as ever, shifted right past the dots' margin when any listed card has tags.
class MarksDelegate : public QStyledItemDelegate {
public:
    MarksDelegate(SummaryList* list) : QStyledItemDelegate(list), m_list(list) {}

    // Keyed by the card's position in the archive, not by row. at() translates the row through the
    // list.
    QHash<int, std::vector<Tags::Chip>> marks;

    // Four dots at a step of 10 plus 6 give 46 pixels: 40 for the dots and 3 on either side. With
    // no marks the margin is 0.
    int margin() const { return marks.isEmpty() ? 0 : MostDots * TagLook::DotStep + 6; }
    // The pointer leads into marks, so it must not be kept across a change to them. Null means the
    // line has no tags.
    const std::vector<Tags::Chip>* at(int row) const {
        const auto it = marks.constFind(m_list->position(row));
        return it == marks.cend() ? nullptr : &*it;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int m = margin();
        if (m == 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem shifted = option;
        // Lines without tags are shifted too, so that the texts stay aligned.
        shifted.rect.setLeft(option.rect.left() + m);
        QStyledItemDelegate::paint(painter, shifted, index);
        if (const auto* chips = at(index.row()))
            TagLook::paintDots(*painter, QRect(option.rect.left() + 3, option.rect.top(), m - 6, option.rect.height()),
                               *chips);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += margin();
        return size;
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip)
            if (const auto* chips = at(index.row())) {
                QToolTip::showText(event->globalPos(), QStringLiteral("Etichette: ") + Tags::words(*chips), view);
                return true;
            }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    SummaryList* m_list;
};

MarksDelegate* delegateOf(const SummaryList* list) {
    // Null while the list still has another delegate.
    return dynamic_cast<MarksDelegate*>(list->itemDelegate());
}
} // namespace

ListTags::ListTags() {
    const QString folder = AppEnv::dataFolder();
    m_shown = TagsShown::loadFrom(folder);
    // The tag list, needed for colours, is fetched only when the store holds some tags.
    if (!m_shown.empty()) {
        const auto settings = SettingsCache::current(folder, 250);
        m_list = settings ? settings->tags : Settings::defaultTags();
    }
}

void ListTags::note(const TScheda& card, int position) {
    if (m_shown.empty())
        return;
    const QStringList names = m_shown.of(position, card);
    if (!names.isEmpty())
        m_marks.insert(position, Tags::chips(m_list, names));
}

void ListTags::applyTo(SummaryList* list, bool replace) {
    MarksDelegate* delegate = delegateOf(list);
    if (!delegate) {
        if (m_marks.isEmpty())
            return; // nothing to draw: the list keeps its own look
        delegate = new MarksDelegate(list);
        list->setItemDelegate(delegate);
    }
    // Replacing with no marks also matters: it drops the old dots and brings the margin back to 0.
    // When lines are added, a position already present takes its new chips.
    if (replace)
        delegate->marks = std::move(m_marks);
    else
        delegate->marks.insert(m_marks);
    // The move leaves the hash in an unspecified state. Clearing it lets this object collect
    // again.
    m_marks.clear();
    // Changing the delegate's marks does not repaint the list by itself.
    list->viewport()->update();
}

std::vector<Tags::Chip> ListTags::shownAt(const SummaryList* list, int row) {
    const MarksDelegate* delegate = delegateOf(list);
    const auto* chips = delegate ? delegate->at(row) : nullptr;
    return chips ? *chips : std::vector<Tags::Chip>();
}
