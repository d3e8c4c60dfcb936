// The room's drawing as the editor shows it, worked with the mouse and the keyboard.
#pragma once
#include "room/RoomPainter.h"
#include "service/RoomEdits.h"

#include <QWidget>

#include <optional>
#include <vector>

// One room of the drawings with its grid. A click chooses a table or a shape (Ctrl adds it to those
// chosen), a drag over the floor chooses what it encloses, a drag of what is chosen moves it all
// together; a table dropped from the list of those not placed is placed where it falls. The keyboard:
// Tab and Shift+Tab go through the room's items (past the last one, on to the next control), the
// arrows move the chosen ones by a step of the grid (with Shift by a centimetre), R and Shift+R turn
// them, Canc takes them off, Ctrl+A chooses them all. The view only proposes: its page makes the edits.
class RoomEditorView : public QWidget {
    Q_OBJECT
public:
    // What the list of tables not placed hands over in a drag: the table's name.
    static constexpr const char* kTableMime = "application/x-mensoria-tavolo";

    explicit RoomEditorView(QWidget* parent = nullptr);

    // The room drawn (nullptr: none); the chosen items that no longer exist are let go.
    void setRoom(const RoomDrawing::Room* room);
    const std::vector<RoomEdits::Item>& selection() const { return m_selection; }
    void setSelection(std::vector<RoomEdits::Item> items);
    void setGridShown(bool shown);

    RoomPainter::Placement placement() const;
    // Where an item's centre is on the widget (tests, and the keyboard's focus frame).
    QPoint centreOf(RoomEdits::Item item) const;
    // What the status line says while the view has the keyboard.
    static QString keysText();

signals:
    void selectionChanged();
    void moveRequested(const std::vector<RoomEdits::Item>& items, int dx, int dy, bool snap);
    void placeRequested(const QString& table, int x, int y);
    void rotateRequested(int degrees);
    void removeRequested();
    void hoverText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::optional<RoomEdits::Item> itemAt(QPointF widgetPos) const;
    bool isChosen(RoomEdits::Item item) const;
    QString describe(RoomEdits::Item item) const;
    int itemCount() const;
    RoomEdits::Item itemNumber(int n) const; // tables first, then shapes

    const RoomDrawing::Room* m_room = nullptr;
    std::vector<RoomEdits::Item> m_selection;
    bool m_grid = true;
    // A press on the drawing: a drag of what is chosen, or a band over the floor.
    struct Press {
        QPointF at;
        bool onItem = false;
        bool dragging = false;
        QPointF now;
    };
    std::optional<Press> m_press;
};
