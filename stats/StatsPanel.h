// One figure of the statistics window.
#pragma once
#include <QFrame>
#include <QString>

class QChart;
class QChartView;
class QLabel;
class QStackedWidget;
class QTableWidget;
class QToolButton;

// One figure of the statistics window: its title, its picture (a chart, or the tinted grid of the
// weekday and meal averages) and the same figures as a plain table, with a toggle between the two
// for a screen reader and for copying. A note can stand in the picture's place when there is nothing
// to draw ("outcomes not recorded").
//
// Object names follow the figure's key: pan<Key>, lbl<Key>, cht<Key>, tbl<Key>, btnTabella<Key>.
class StatsPanel : public QFrame {
    Q_OBJECT
public:
    StatsPanel(const QString& key, const QString& title, QWidget* parent);

    // The picture: a chart (the panel's view takes it) or a widget of the panel's own.
    void setChart(QChart* chart);
    QChartView* chartView() const { return m_chartView; }
    void setPicture(QWidget* picture);
    // The table: headers of the columns, then the rows, first column being the row's name.
    void setTable(const QStringList& headers, const QList<QStringList>& rows);
    QTableWidget* table() const { return m_table; }
    // Shown in the picture's place, the table's toggle hidden; empty: the picture again.
    void setNote(const QString& note);
    // A line under the picture and the table about what they leave out; empty: none.
    void setFootnote(const QString& text);
    QString title() const;
    bool showingTable() const;
    void showTable(bool table);

private:
    QLabel* m_title;
    QToolButton* m_toggle;
    QStackedWidget* m_stack;
    QChartView* m_chartView;
    QWidget* m_picture = nullptr;
    QTableWidget* m_table;
    QLabel* m_note;
    QLabel* m_footnote;
};
