// The export grid on screen: its columns, sorting and editing.
#include "export/ExportGridView.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

// Shows the export grid, and owns its model, which exists from construction but has its layout set
// by configure(). Edits go from the cell editor into the model, and finishEditing() pushes through
// one still open before the grid is read. Tooltips show only text that its column cuts off. Tab
// moves between cells, while Ctrl+Tab leaves the grid.
ExportGridView::ExportGridView(QWidget* parent) : QTableView(parent), m_model(new ExportGridModel(this)) {
    setModel(m_model);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(true);

    // Fixed row height: the view never measures a row, so a large archive opens at once.
    QHeaderView* rows = verticalHeader();
    // Hidden, the vertical header still decides the row heights.
    rows->setVisible(false);
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(21);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
}

void ExportGridView::configure(int columns, const QList<int>& editableColumns, int oraWidth) {
    // Comes before the widths, since the model reset gives the header the sections that
    // setColumnWidth() works on.
    m_model->setColumns(columns, editableColumns);
    for (int c = 0; c < columns; ++c)
        setColumnWidth(c, c == ExportColumns::Ora ? oraWidth : ExportColumns::screenWidth(c));
}

void ExportGridView::setHeaderFont(const QFont& font) {
    horizontalHeader()->setFont(font);
    // The font a model gives for a section takes precedence over the header widget's own when it
    // is painted, so both are set alike.
    m_model->setHeaderFont(font);
}

void ExportGridView::finishEditing() {
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // Commit before closing: this is what carries the typed text into setData(), and closing
        // alone would drop it.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QString ExportGridView::cutTextAt(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    const QString text = index.data().toString();
    // The cell's text area: its width less the frame margins the style draws around the text.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // With a style margin of 2, margins is 2 * (2 + 1) = 6, so in a column of 150 a text 144 wide
    // still fits and one of 145 is cut.
    if (fontMetrics().horizontalAdvance(text) + margins <= columnWidth(index.column()))
        return {};
    return text;
}

bool ExportGridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = cutTextAt(indexAt(help->pos()));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(indexAt(help->pos())));
        // Handled even without text, so the default tooltip handling never runs for these cells.
        return true;
    }
    return QTableView::viewportEvent(event);
}

void ExportGridView::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        // Going back can arrive as Backtab or as Tab with Shift held; both count.
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // The qualified call bypasses the item view's override, which would turn the request into
        // a move between cells while Tab navigation is on.
        QWidget::focusNextPrevChild(!back); // the window's order, not the cells'
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SortGridByColumn(ExportGridView* grid, int column) {
    // The earlier state is restored rather than forced on, so a caller that had already stopped
    // repainting keeps it stopped.
    const bool updates = grid->updatesEnabled();
    grid->setUpdatesEnabled(false);
    grid->grid()->sortRows(column);
    grid->setUpdatesEnabled(updates);
}
