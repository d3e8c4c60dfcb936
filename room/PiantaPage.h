// Impostazioni → Pianta: the dining rooms drawn.
#pragma once
#include "service/RoomEdits.h"
#include "service/Settings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QUndoStack;
class RoomEditorView;

// The settings window's Pianta tab: each room on its grid, the configured tables not yet placed in a
// list to drag onto it (or to place with Colloca), a chosen table's shape, size and turn, walls, the
// bar, doors and labels as plain shapes, and how late a party counts as late. Every change is an
// edit of RoomEdits on the undo stack (Ctrl+Z, Ctrl+Y); the section is saved with Salva as every
// section is.
class PiantaPage : public QWidget {
    Q_OBJECT
public:
    explicit PiantaPage(QWidget* parent = nullptr);
    ~PiantaPage() override;

    // The drawings as saved, read against the tables as saved; what no longer fits is told.
    void show(const Settings::All& settings);
    // The tables were saved meanwhile: the drawings are read against them again (the undo list
    // starts afresh, its edits may name tables no longer there).
    void setTables(const Settings::Tables& tables);
    RoomDrawing::Drawings read() const;
    void focus(const Settings::Problem& problem);

    RoomEditorView* view() const { return m_view; }
    QUndoStack* undoStack() const { return m_undo; }
    int room() const { return m_room; }
    void chooseRoom(int room);

    void cmdCollocaClick();
    void addShape(RoomDrawing::ShapeKind kind);

signals:
    void changed();
    void status(const QString& text);

private:
    // Makes the edit through the undo stack, or says why it cannot be made.
    bool apply(const RoomEdits::Result& result);
    void redraw();
    void showChosen();
    void fillNotPlaced();
    void hint(QWidget* widget, const QString& text);
    bool eventFilter(QObject* watched, QEvent* event) override;
    const RoomDrawing::Room* currentRoom() const;

    RoomDrawing::Drawings m_drawings;
    Settings::Tables m_tables;
    int m_room = -1;
    bool m_filling = false; // the fields follow the drawing: no edit
    QUndoStack* m_undo;
    RoomEditorView* m_view;
    QComboBox* m_rooms;
    QListWidget* m_notPlaced;
    QPushButton* m_place;
    QSpinBox* m_roomWidth;
    QSpinBox* m_roomDepth;
    QSpinBox* m_grid;
    QCheckBox* m_snap;
    QSpinBox* m_late;
    QComboBox* m_shape;
    QSpinBox* m_width;
    QSpinBox* m_depth;
    QSpinBox* m_rotation;
    QLineEdit* m_text;
    QPushButton* m_turn;
    QPushButton* m_remove;
    QPushButton* m_undoButton;
    QPushButton* m_redoButton;
    QHash<QObject*, QString> m_hints;
};
