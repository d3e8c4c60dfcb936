// The export grid on screen.
#pragma once
#include "export/ExportGridModel.h"

#include <QTableView>

// The export grid grdRecords: the fifteen (or fourteen) columns over an ExportGridModel, fixed
// 21-pixel rows with alternating background, and edits only where the window allows them.
class ExportGridView : public QTableView {
    Q_OBJECT
public:
    explicit ExportGridView(QWidget* parent = nullptr);

    // columns: 14 or 15; oraWidth: the screen width of "Ora arrivo".
    void configure(int columns, const QList<int>& editableColumns, int oraWidth);
    void setRows(ExportGridRows rows) { m_model->setRows(std::move(rows)); }

    ExportGridModel* grid() const { return m_model; }
    void setHeaderFont(const QFont& font);

    // Puts the text of a cell still being typed into the grid, as leaving the cell would.
    void finishEditing();

    // The tooltip of a cell: its whole text when the column is too narrow to show it, else nothing.
    QString cutTextAt(const QModelIndex& index) const;

protected:
    bool viewportEvent(QEvent* event) override;
    // Tab moves between the cells; Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the window's commands.
    void keyPressEvent(QKeyEvent* event) override;

private:
    ExportGridModel* m_model;
};

// Reorders every row of the grid by the text of one column (case-insensitive, by the user's
// locale), with repainting suspended meanwhile. The number of rows does not change.
void SortGridByColumn(ExportGridView* grid, int column);
