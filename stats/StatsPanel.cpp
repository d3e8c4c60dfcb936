// One figure of the statistics window.
#include "stats/StatsPanel.h"

#include "platform/Look.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// These are indexes into m_stack and must match the order in which the constructor adds the pages.
enum Page { PicturePage, TablePage, NotePage };
}

// The key is the stem of the object names: "Caparre" gives "panCaparre", "tblCaparre" and so on.
// It also goes into a style sheet selector, so it must be usable as an identifier.
StatsPanel::StatsPanel(const QString& key, const QString& title, QWidget* parent)
    : QFrame(parent), m_title(new QLabel(title, this)), m_toggle(new QToolButton(this)),
      m_stack(new QStackedWidget(this)), m_chartView(new QChartView(this)), m_table(new QTableWidget(this)),
      m_note(new QLabel(this)), m_footnote(new QLabel(this)) {
    setObjectName(QStringLiteral("pan") + key);
    // The selector by name keeps the border and background to this frame; a bare rule would reach
    // the labels and the table inside it too.
    setStyleSheet(
        QStringLiteral("#pan%1 { background: #FFFFFF; border: 1px solid #C9C6C6; border-radius: 4px; }").arg(key));
    m_title->setObjectName(QStringLiteral("lbl") + key);
    m_title->setFont(Look::font(QStringLiteral("Tahoma"), 13, true));
    m_title->setStyleSheet(QStringLiteral("color: #1D4A70;"));
    m_toggle->setObjectName(QStringLiteral("btnTabella") + key);
    m_toggle->setCheckable(true);
    m_toggle->setText(QStringLiteral("Tabella"));
    m_toggle->setFont(Look::font(QStringLiteral("Tahoma"), 11));
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setAccessibleName(QStringLiteral("Tabella: ") + title);
    m_toggle->setToolTip(QStringLiteral("Mostra le cifre del grafico in una tabella"));
    m_chartView->setObjectName(QStringLiteral("cht") + key);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setAccessibleName(title);
    m_chartView->setFocusPolicy(Qt::NoFocus);
    m_table->setObjectName(QStringLiteral("tbl") + key);
    m_table->setAccessibleName(QStringLiteral("Tabella: ") + title);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->verticalHeader()->hide();
    m_table->setFont(Look::font(QStringLiteral("Tahoma"), 11));
    m_table->horizontalHeader()->setFont(Look::font(QStringLiteral("Tahoma"), 11, true));
    m_table->setAlternatingRowColors(true);
    Look::markFocus(m_table);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setFont(Look::font(QStringLiteral("Tahoma"), 12));
    m_note->setStyleSheet(QStringLiteral("color: #555555;"));
    m_footnote->setObjectName(QStringLiteral("lblNota") + key);
    m_footnote->setWordWrap(true);
    m_footnote->setFont(Look::font(QStringLiteral("Tahoma"), 11));
    m_footnote->setStyleSheet(QStringLiteral("color: #8F4F0C;"));
    m_footnote->hide();
    // Chart, table, note: the order of Page.
    m_stack->addWidget(m_chartView);
    m_stack->addWidget(m_table);
    m_stack->addWidget(m_note);

    auto* top = new QHBoxLayout;
    top->addWidget(m_title, 1);
    top->addWidget(m_toggle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 8);
    column->addLayout(top);
    column->addWidget(m_stack, 1);
    column->addWidget(m_footnote);
    connect(m_toggle, &QToolButton::toggled, this, &StatsPanel::showTable);
}

// Takes ownership of the chart. If a picture had taken the chart's place, it is removed and the
// chart view comes back.
void StatsPanel::setChart(QChart* chart) {
    QChart* old = m_chartView->chart();
    m_chartView->setChart(chart);
    delete old; // the view hands back the chart it held
    if (m_picture) {
        m_stack->removeWidget(m_picture);
        m_picture->deleteLater();
        m_picture = nullptr;
        // Inserting at the first index keeps the table and note pages at the numbers that Page
        // gives them.
        m_stack->insertWidget(PicturePage, m_chartView);
    }
    // Drops any note and selects the page again, since taking a widget out of the stack can change
    // the current one.
    setNote(QString());
}

void StatsPanel::setPicture(QWidget* picture) {
    // Without this test, the same widget passed twice would be scheduled for deletion and then put
    // back.
    if (m_picture == picture)
        return;
    // Only one widget may hold the first page. An earlier picture is deleted, while the chart view
    // is just hidden and kept for a later setChart. The panel takes over the new picture.
    m_stack->removeWidget(m_picture ? m_picture : static_cast<QWidget*>(m_chartView));
    if (m_picture)
        m_picture->deleteLater();
    else
        m_chartView->hide();
    m_picture = picture;
    m_stack->insertWidget(PicturePage, picture);
    setNote(QString());
}

void StatsPanel::setTable(const QStringList& headers, const QList<QStringList>& rows) {
    // Removes the items and headers but not the rows and columns, so both counts are set again
    // below.
    m_table->clear();
    m_table->setColumnCount(int(headers.size()));
    m_table->setRowCount(int(rows.size()));
    m_table->setHorizontalHeaderLabels(headers);
    // Cells beyond the last header are ignored, and a row shorter than the headers leaves its last
    // cells empty.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < headers.size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // Names go to the left and figures to the right, so that their digits line up.
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
    // Measures the texts, so it comes after the cells are filled.
    m_table->resizeColumnsToContents();
}

// A note replaces both chart and table and hides the button that switches them. An empty one
// brings back whichever of the two the button stands for.
void StatsPanel::setNote(const QString& note) {
    m_note->setText(note);
    m_toggle->setVisible(note.isEmpty());
    if (!note.isEmpty())
        m_stack->setCurrentIndex(NotePage);
    else
        showTable(m_toggle->isChecked());
}

void StatsPanel::setFootnote(const QString& text) {
    m_footnote->setText(text);
    m_footnote->setVisible(!text.isEmpty());
}

QString StatsPanel::title() const {
    return m_title->text();
}

// Asks the stack, not the button, so it is false while a note is up even if the table is chosen.
bool StatsPanel::showingTable() const {
    return m_stack->currentIndex() == TablePage;
}

void StatsPanel::showTable(bool table) {
    // When called from code, the button is brought into line first. The nested call finds both
    // equal, so it goes no deeper.
    if (m_toggle->isChecked() != table)
        m_toggle->setChecked(table); // comes back here through toggled
    m_toggle->setText(table ? QStringLiteral("Grafico") : QStringLiteral("Tabella"));
    m_toggle->setToolTip(table ? QStringLiteral("Torna al grafico")
                               : QStringLiteral("Mostra le cifre del grafico in una tabella"));
    // While a note is up only the button changes; setNote reads its state once the note is
    // cleared.
    if (m_note->text().isEmpty())
        m_stack->setCurrentIndex(table ? TablePage : PicturePage);
}
