// Impostazioni → Pianta: the dining rooms drawn.
#include "room/PiantaPage.h"

#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "room/RoomEditorView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainterPathStroker>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

using RoomDrawing::ShapeKind;
using RoomDrawing::TableShape;
using RoomEdits::Item;

namespace {

// The list of tables not placed hands its table's name to the drawing it is dragged onto.
class NotPlacedList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Declares the one format that RoomEditorView::kTableMime names, in place of the list's own
    // item format, so a drop target can tell these drags apart by type.
    QStringList mimeTypes() const override { return {QString::fromLatin1(RoomEditorView::kTableMime)}; }
    // Called when a drag starts. It packs the text of the first item as UTF-8 bytes, so whatever
    // reads the drop must decode them as UTF-8. With no items the data carries no format at all.
    // The caller takes ownership of the returned object.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        auto* data = new QMimeData;
        if (!items.isEmpty())
            data->setData(QString::fromLatin1(RoomEditorView::kTableMime), items.front()->text().toUtf8());
        return data;
    }
};

// One change of the drawings on the undo stack.
class EditCommand : public QUndoCommand {
public:
    // The base class copies edit.text before the edit is moved into m_edit, since bases are
    // initialised first. That text is what the stack reports through undoTextChanged and
    // redoTextChanged.
    EditCommand(RoomDrawing::Drawings* drawings, RoomEdits::Edit edit, std::function<void(int)> shown)
        : QUndoCommand(edit.text), m_drawings(drawings), m_edit(std::move(edit)), m_shown(std::move(shown)) {}
    // QUndoStack::push() calls redo() at once, so this also makes the edit the first time and not
    // just after an undo. The drawings are changed first and shown afterwards, because the
    // callback draws from them.
    void redo() override {
        RoomEdits::redo(*m_drawings, m_edit);
        m_shown(m_edit.room);
    }
    // The callback gets the edit's own room, so undoing a change made in another room brings that
    // room back to the screen.
    void undo() override {
        RoomEdits::undo(*m_drawings, m_edit);
        m_shown(m_edit.room);
    }

private:
    // Not owned: it points at the page's m_drawings, so a command must be gone before that member
    // is.
    RoomDrawing::Drawings* m_drawings;
    RoomEdits::Edit m_edit;
    std::function<void(int)> m_shown;
};

QString roomTitle(const RoomDrawing::Room& room) {
    return room.name.trimmed().isEmpty() ? QStringLiteral("Tavoli senza sala") : room.name;
}

// A spin box clamps what setValue() gives it, so from and to must cover every value the page will
// show in it; otherwise the field would differ from the drawing.
QSpinBox* centimetres(QWidget* parent, int from, int to, int step) {
    auto* box = new QSpinBox(parent);
    box->setRange(from, to);
    box->setSingleStep(step);
    box->setSuffix(QStringLiteral(" cm"));
    box->setKeyboardTracking(false); // one edit when the number is written, not one a digit
    return box;
}

// The caption doubles as the accessible name, so callers set no name of their own for these
// buttons.
QPushButton* button(QWidget* parent, const QString& text) {
    auto* b = new QPushButton(text, parent);
    Look::styleButton(b);
    b->setAccessibleName(text);
    return b;
}
} // namespace

// Builds the widgets, lays them out, adds the hints and connects the signals last. There are no
// rooms yet, so currentRoom() is null until show() is called; handlers that read the room test for
// that.
PiantaPage::PiantaPage(QWidget* parent) : QWidget(parent), m_undo(new QUndoStack(this)) {
    setObjectName(QStringLiteral("tabPianta"));
    const QFont plain = Look::font(QStringLiteral("Tahoma"), 12);
    const QFont bold = Look::font(QStringLiteral("Tahoma"), 12, true);
    setFont(plain);

    m_view = new RoomEditorView(this);
    m_view->setObjectName(QStringLiteral("grfPianta"));
    m_rooms = new QComboBox(this);
    m_rooms->setObjectName(QStringLiteral("cboSalaPianta"));
    m_notPlaced = new NotPlacedList(this);
    // The style sheet below selects the list by this object name, so the two must change together.
    m_notPlaced->setObjectName(QStringLiteral("lstDaCollocare"));
    m_notPlaced->setDragEnabled(true);
    m_notPlaced->setDragDropMode(QAbstractItemView::DragOnly);
    m_notPlaced->setStyleSheet(QStringLiteral("#lstDaCollocare { background: #FFFFFF; border: 1px solid #7FA7CB; }"));
    Look::markFocus(m_notPlaced);
    m_place = button(this, QStringLiteral("Colloca"));
    m_place->setObjectName(QStringLiteral("cmdColloca"));
    m_roomWidth = centimetres(this, RoomDrawing::kRoomMin, RoomDrawing::kRoomMax, 50);
    m_roomWidth->setObjectName(QStringLiteral("txtLarghezzaSala"));
    m_roomDepth = centimetres(this, RoomDrawing::kRoomMin, RoomDrawing::kRoomMax, 50);
    m_roomDepth->setObjectName(QStringLiteral("txtProfonditaSala"));
    m_grid = centimetres(this, RoomDrawing::kGridMin, RoomDrawing::kGridMax, 5);
    m_grid->setObjectName(QStringLiteral("txtGriglia"));
    m_snap = new QCheckBox(QStringLiteral("Aggancia alla griglia"), this);
    m_snap->setObjectName(QStringLiteral("chkGriglia"));
    m_snap->setChecked(true);
    m_late = new QSpinBox(this);
    m_late->setObjectName(QStringLiteral("txtRitardo"));
    m_late->setRange(RoomDrawing::kLateMin, RoomDrawing::kLateMax);
    m_late->setSuffix(QStringLiteral(" min"));
    m_shape = new QComboBox(this);
    m_shape->setObjectName(QStringLiteral("cboForma"));
    // Each entry carries its enum value as an int. The handler of m_shape turns it back into a
    // TableShape and showChosen() finds the entry by it, so the order of the entries is free.
    for (TableShape s : {TableShape::Round, TableShape::Square, TableShape::Rectangle})
        m_shape->addItem(RoomDrawing::shapeWord(s), int(s));
    m_width = centimetres(this, 1, RoomDrawing::kRoomMax, 10);
    m_width->setObjectName(QStringLiteral("txtLarghezza"));
    m_depth = centimetres(this, 1, RoomDrawing::kRoomMax, 10);
    m_depth->setObjectName(QStringLiteral("txtProfondita"));
    m_rotation = new QSpinBox(this);
    m_rotation->setObjectName(QStringLiteral("txtRotazione"));
    // Together with the wrapping below, a step up from 359 comes to 0 and a step down from 0 comes
    // to 359, so a turn can go on in either direction.
    m_rotation->setRange(0, 359);
    m_rotation->setSingleStep(15);
    m_rotation->setWrapping(true);
    m_rotation->setSuffix(QStringLiteral("°"));
    // As with the centimetre fields: typing 135 makes one turn, not one for 1, one for 13 and one
    // for 135.
    m_rotation->setKeyboardTracking(false);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtTesto"));
    m_text->setMaxLength(RoomDrawing::kLongestText);
    m_turn = button(this, QStringLiteral("Ruota di 90°"));
    m_turn->setObjectName(QStringLiteral("cmdRuota"));
    m_remove = button(this, QStringLiteral("Togli"));
    m_remove->setObjectName(QStringLiteral("cmdTogliElemento"));
    m_undoButton = button(this, QStringLiteral("Annulla"));
    m_undoButton->setObjectName(QStringLiteral("cmdAnnulla"));
    m_redoButton = button(this, QStringLiteral("Ripeti"));
    m_redoButton->setObjectName(QStringLiteral("cmdRipeti"));
    QPushButton* wall = button(this, QStringLiteral("Muro"));
    wall->setObjectName(QStringLiteral("cmdMuro"));
    QPushButton* bar = button(this, QStringLiteral("Bancone"));
    bar->setObjectName(QStringLiteral("cmdBancone"));
    QPushButton* door = button(this, QStringLiteral("Porta"));
    door->setObjectName(QStringLiteral("cmdPorta"));
    QPushButton* label = button(this, QStringLiteral("Etichetta"));
    label->setObjectName(QStringLiteral("cmdEtichetta"));
    // Reaches every child made so far, the inner parts of the spin boxes included. The captions
    // and headings are made after this loop, so their bold font is not overwritten.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(plain);

    // Captions that name their fields for screen readers.
    const auto caption = [&](const QString& text, QWidget* field, bool strong = false) {
        auto* l = new QLabel(text, this);
        l->setFont(strong ? bold : plain);
        l->setBuddy(field);
        // remove() changes the string it works on, hence the copy: "Sala:" stays on the label and
        // "Sala" becomes the accessible name.
        field->setAccessibleName(QString(text).remove(QLatin1Char(':')));
        return l;
    };
    auto* left = new QGridLayout;
    left->addWidget(caption(QStringLiteral("Sala:"), m_rooms, true), 0, 0);
    left->addWidget(m_rooms, 0, 1);
    left->addWidget(caption(QStringLiteral("Da collocare:"), m_notPlaced, true), 1, 0, 1, 2);
    left->addWidget(m_notPlaced, 2, 0, 1, 2);
    left->addWidget(m_place, 3, 0, 1, 2);
    left->addWidget(caption(QStringLiteral("Larghezza:"), m_roomWidth), 4, 0);
    left->addWidget(m_roomWidth, 4, 1);
    left->addWidget(caption(QStringLiteral("Profondità:"), m_roomDepth), 5, 0);
    left->addWidget(m_roomDepth, 5, 1);
    left->addWidget(caption(QStringLiteral("Griglia:"), m_grid), 6, 0);
    left->addWidget(m_grid, 6, 1);
    left->addWidget(m_snap, 7, 0, 1, 2);
    left->addWidget(caption(QStringLiteral("In ritardo dopo:"), m_late), 8, 0);
    left->addWidget(m_late, 8, 1);
    // Larghezza and Profondità caption both a room field and an item field. These fuller names
    // tell them apart for a screen reader, and must come after caption(), which would overwrite
    // them.
    m_roomWidth->setAccessibleName(QStringLiteral("Larghezza della sala"));
    m_roomDepth->setAccessibleName(QStringLiteral("Profondità della sala"));
    m_grid->setAccessibleName(QStringLiteral("Passo della griglia"));
    m_late->setAccessibleName(QStringLiteral("In ritardo dopo minuti"));
    m_snap->setAccessibleName(m_snap->text());

    auto* right = new QGridLayout;
    auto* chosen = new QLabel(QStringLiteral("Elemento scelto:"), this);
    chosen->setFont(bold);
    right->addWidget(chosen, 0, 0, 1, 2);
    right->addWidget(caption(QStringLiteral("Forma:"), m_shape), 1, 0);
    right->addWidget(m_shape, 1, 1);
    right->addWidget(caption(QStringLiteral("Larghezza:"), m_width), 2, 0);
    right->addWidget(m_width, 2, 1);
    right->addWidget(caption(QStringLiteral("Profondità:"), m_depth), 3, 0);
    right->addWidget(m_depth, 3, 1);
    right->addWidget(caption(QStringLiteral("Rotazione:"), m_rotation), 4, 0);
    right->addWidget(m_rotation, 4, 1);
    right->addWidget(caption(QStringLiteral("Testo:"), m_text), 5, 0);
    right->addWidget(m_text, 5, 1);
    right->addWidget(m_turn, 6, 0);
    right->addWidget(m_remove, 6, 1);
    auto* add = new QLabel(QStringLiteral("Aggiungi:"), this);
    add->setFont(bold);
    right->addWidget(add, 7, 0, 1, 2);
    right->addWidget(wall, 8, 0);
    right->addWidget(bar, 8, 1);
    right->addWidget(door, 9, 0);
    right->addWidget(label, 9, 1);
    right->addWidget(m_undoButton, 10, 0);
    right->addWidget(m_redoButton, 10, 1);
    // Row 11 is empty and takes the spare height, which keeps the rows above it packed together at
    // the top.
    right->setRowStretch(11, 1);
    m_width->setAccessibleName(QStringLiteral("Larghezza dell'elemento"));
    m_depth->setAccessibleName(QStringLiteral("Profondità dell'elemento"));

    auto* leftBox = new QWidget(this);
    leftBox->setLayout(left);
    leftBox->setFixedWidth(200);
    auto* rightBox = new QWidget(this);
    rightBox->setLayout(right);
    rightBox->setFixedWidth(230);
    left->setContentsMargins(0, 0, 0, 0);
    right->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->addWidget(leftBox);
    // The side columns have fixed widths, so the stretch of 1 gives the drawing all the width
    // gained when the window grows.
    row->addWidget(m_view, 1);
    row->addWidget(rightBox);
    // The chain runs from the room and its tables to the drawing, through the item fields and the
    // add buttons, and back to the room's measures on the left. Each call puts its second widget
    // right after its first, so the calls must stay in this sequence.
    QWidget::setTabOrder(m_rooms, m_notPlaced);
    QWidget::setTabOrder(m_notPlaced, m_place);
    QWidget::setTabOrder(m_place, m_view);
    QWidget::setTabOrder(m_view, m_shape);
    QWidget::setTabOrder(m_shape, m_width);
    QWidget::setTabOrder(m_width, m_depth);
    QWidget::setTabOrder(m_depth, m_rotation);
    QWidget::setTabOrder(m_rotation, m_text);
    QWidget::setTabOrder(m_text, m_turn);
    QWidget::setTabOrder(m_turn, m_remove);
    QWidget::setTabOrder(m_remove, wall);
    QWidget::setTabOrder(wall, bar);
    QWidget::setTabOrder(bar, door);
    QWidget::setTabOrder(door, label);
    QWidget::setTabOrder(label, m_undoButton);
    QWidget::setTabOrder(m_undoButton, m_redoButton);
    QWidget::setTabOrder(m_redoButton, m_roomWidth);
    QWidget::setTabOrder(m_roomWidth, m_roomDepth);
    QWidget::setTabOrder(m_roomDepth, m_grid);
    QWidget::setTabOrder(m_grid, m_snap);
    QWidget::setTabOrder(m_snap, m_late);

    hint(m_rooms, QStringLiteral("La sala da disegnare."));
    hint(m_notPlaced, QStringLiteral("I tavoli di questa sala non ancora nella pianta: trascinateli sulla pianta, "
                                     "o Invio per collocare quello scelto."));
    hint(m_place, QStringLiteral("Mette il tavolo scelto nella pianta, in un posto libero."));
    hint(m_roomWidth, QStringLiteral("Quanto è larga la sala, in centimetri."));
    hint(m_roomDepth, QStringLiteral("Quanto è profonda la sala, in centimetri."));
    hint(m_grid, QStringLiteral("Il passo della griglia, in centimetri."));
    hint(m_snap, QStringLiteral("Gli elementi spostati con il mouse si fermano sui punti della griglia."));
    hint(m_late, QStringLiteral("Dopo quanti minuti dall'orario una prenotazione senza Arrivata è in ritardo."));
    hint(m_shape, QStringLiteral("La forma del tavolo scelto: le misure seguono i suoi posti."));
    hint(m_width, QStringLiteral("La larghezza dell'elemento scelto, in centimetri."));
    hint(m_depth, QStringLiteral("La profondità dell'elemento scelto, in centimetri."));
    hint(m_rotation, QStringLiteral("Di quanti gradi è girato l'elemento scelto, in senso orario."));
    hint(m_text, QStringLiteral("Le parole dell'etichetta (o del bancone) scelta."));
    hint(m_turn, QStringLiteral("Gira di 90 gradi gli elementi scelti (R sulla pianta: di 15 gradi)."));
    hint(m_remove, QStringLiteral("Toglie dalla pianta gli elementi scelti: i tavoli tornano da collocare."));
    hint(wall, QStringLiteral("Aggiunge un muro alla pianta."));
    hint(bar, QStringLiteral("Aggiunge il bancone alla pianta."));
    hint(door, QStringLiteral("Aggiunge una porta alla pianta."));
    hint(label, QStringLiteral("Aggiunge una scritta alla pianta."));
    hint(m_undoButton, QStringLiteral("Annulla l'ultima modifica della pianta."));
    hint(m_redoButton, QStringLiteral("Ripete la modifica annullata."));
    Keyboard::bind(m_undoButton, QKeySequence(Qt::CTRL | Qt::Key_Z));
    Keyboard::bind(m_redoButton, QKeySequence(Qt::CTRL | Qt::Key_Y));

    connect(m_view, &RoomEditorView::hoverText, this, &PiantaPage::status);
    connect(m_view, &RoomEditorView::selectionChanged, this, &PiantaPage::showChosen);
    // The view reports a wish to move and changes nothing itself. Snapping needs both the view's
    // flag and the check box, so either of them can turn it off.
    connect(m_view, &RoomEditorView::moveRequested, this,
            [this](const std::vector<Item>& items, int dx, int dy, bool snap) {
                apply(RoomEdits::move(m_drawings, m_room, items, dx, dy, snap && m_snap->isChecked()));
            });
    // A dropped table goes to the nearest grid point when snapping is on. With a grid of 50, x =
    // 130 gives 2.6, rounds to 3 and lands on 150; without the cast to double, 130 / 50 would be 2
    // and land on 100.
    connect(m_view, &RoomEditorView::placeRequested, this, [this](const QString& table, int x, int y) {
        if (m_snap->isChecked() && currentRoom()) {
            const int g = currentRoom()->frame.grid;
            x = int(std::lround(double(x) / g)) * g;
            y = int(std::lround(double(y) / g)) * g;
        }
        // The selection assumes that the table just placed is the last one in the room.
        // currentRoom() is asked again because the edit has changed the list of tables.
        if (apply(RoomEdits::place(m_drawings, m_tables, m_room, table, x, y)))
            m_view->setSelection({Item{Item::Kind::Table, int(currentRoom()->tables.size()) - 1}});
    });
    connect(m_view, &RoomEditorView::rotateRequested, this,
            [this](int degrees) { apply(RoomEdits::rotate(m_drawings, m_room, m_view->selection(), degrees)); });
    connect(m_view, &RoomEditorView::removeRequested, this,
            [this] { apply(RoomEdits::remove(m_drawings, m_room, m_view->selection())); });
    // activated fires for the user's choice and not for setCurrentIndex(), so chooseRoom() can set
    // the combo without being called back.
    connect(m_rooms, &QComboBox::activated, this, &PiantaPage::chooseRoom);
    connect(m_place, &QPushButton::clicked, this, &PiantaPage::cmdCollocaClick);
    connect(m_notPlaced, &QListWidget::itemActivated, this, &PiantaPage::cmdCollocaClick);
    connect(m_turn, &QPushButton::clicked, this,
            [this] { apply(RoomEdits::rotate(m_drawings, m_room, m_view->selection(), 90)); });
    connect(m_remove, &QPushButton::clicked, this,
            [this] { apply(RoomEdits::remove(m_drawings, m_room, m_view->selection())); });
    connect(wall, &QPushButton::clicked, this, [this] { addShape(ShapeKind::Wall); });
    connect(bar, &QPushButton::clicked, this, [this] { addShape(ShapeKind::Bar); });
    connect(door, &QPushButton::clicked, this, [this] { addShape(ShapeKind::Door); });
    connect(label, &QPushButton::clicked, this, [this] { addShape(ShapeKind::Label); });
    connect(m_undoButton, &QPushButton::clicked, m_undo, &QUndoStack::undo);
    connect(m_redoButton, &QPushButton::clicked, m_undo, &QUndoStack::redo);
    connect(m_undo, &QUndoStack::canUndoChanged, m_undoButton, &QWidget::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, m_redoButton, &QWidget::setEnabled);
    // What Annulla and Ripeti would do, said where they are hovered.
    connect(m_undo, &QUndoStack::undoTextChanged, this, [this](const QString& text) {
        // Replaces the text in m_hints, which eventFilter() looks up at each hover. The tooltip
        // and the accessible description keep the general wording given by hint().
        m_hints[m_undoButton] =
            text.isEmpty() ? QStringLiteral("Nulla da annullare.") : QStringLiteral("Annulla: ") + text;
    });
    connect(m_undo, &QUndoStack::redoTextChanged, this, [this](const QString& text) {
        m_hints[m_redoButton] =
            text.isEmpty() ? QStringLiteral("Nulla da ripetere.") : QStringLiteral("Ripeti: ") + text;
    });
    connect(m_snap, &QCheckBox::toggled, m_view, &RoomEditorView::setGridShown);
    // Shared by the three room fields, which are sent together as one frame. While redraw() fills
    // them one after the other, m_filling keeps a half-filled set, such as a new width with the
    // old depth, from becoming an edit.
    const auto frameEdited = [this] {
        if (m_filling || !currentRoom())
            return;
        if (!apply(
                RoomEdits::setFrame(m_drawings, m_room, {m_roomWidth->value(), m_roomDepth->value(), m_grid->value()})))
            redraw(); // the fields back to the room as it is
    };
    for (QSpinBox* box : {m_roomWidth, m_roomDepth, m_grid})
        connect(box, &QSpinBox::valueChanged, this, frameEdited);
    // The lateness belongs to the whole set of drawings and not to a room. It is written straight
    // into m_drawings without a command, so it adds no step to the undo stack.
    connect(m_late, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (m_filling)
            return;
        m_drawings.lateMinutes = minutes;
        emit changed();
    });
    connect(m_shape, &QComboBox::activated, this, [this] {
        const auto& chosen = m_view->selection();
        if (m_filling || chosen.size() != 1 || chosen.front().kind != Item::Kind::Table)
            return;
        // The tables are passed along because the new size depends on the seats. If the edit is
        // refused, showChosen() sets the combo back to the shape the table still has.
        if (!apply(RoomEdits::reshape(m_drawings, m_tables, m_room, chosen.front().index,
                                      TableShape(m_shape->currentData().toInt()))))
            showChosen();
    });
    // Serves width and depth alike and sends both values, the unchanged one included. It works for
    // tables and plain shapes, and a refused size is replaced in the fields by the present one.
    const auto sizeEdited = [this] {
        const auto& chosen = m_view->selection();
        if (m_filling || chosen.size() != 1)
            return;
        if (!apply(RoomEdits::resize(m_drawings, m_room, chosen.front(), m_width->value(), m_depth->value())))
            showChosen();
    };
    connect(m_width, &QSpinBox::valueChanged, this, sizeEdited);
    connect(m_depth, &QSpinBox::valueChanged, this, sizeEdited);
    // The field holds an absolute angle while RoomEdits::rotate() takes a turn, so the difference
    // is sent: an item at 90 with 45 typed in is turned by -45.
    connect(m_rotation, &QSpinBox::valueChanged, this, [this](int degrees) {
        const auto& chosen = m_view->selection();
        if (m_filling || chosen.size() != 1 || !currentRoom())
            return;
        const RoomDrawing::Room& room = *currentRoom();
        const Item item = chosen.front();
        // Tables and shapes live in separate lists, so an index means nothing without its kind.
        const int now = item.kind == Item::Kind::Table ? room.tables[size_t(item.index)].box.rotation
                                                       : room.shapes[size_t(item.index)].box.rotation;
        if (!apply(RoomEdits::rotate(m_drawings, m_room, chosen, degrees - now)))
            showChosen();
    });
    // editingFinished comes on Enter and also when the field loses focus, so it often arrives with
    // nothing changed. The comparison below keeps such visits off the undo stack.
    connect(m_text, &QLineEdit::editingFinished, this, [this] {
        const auto& chosen = m_view->selection();
        if (m_filling || chosen.size() != 1 || chosen.front().kind != Item::Kind::Shape || !currentRoom())
            return;
        // A copy is edited and handed over whole; the drawing itself changes only when the command
        // runs.
        RoomDrawing::Shape shape = currentRoom()->shapes[size_t(chosen.front().index)];
        if (shape.text == m_text->text())
            return;
        shape.text = m_text->text();
        if (!apply(RoomEdits::editShape(m_drawings, m_room, chosen.front().index, shape)))
            showChosen();
    });
    // The stack signals only changes of state, and it starts empty, so the buttons have to be
    // disabled by hand to match it.
    m_undoButton->setEnabled(false);
    m_redoButton->setEnabled(false);
    showChosen();
}

// The undo list goes first: emptied as it goes, it would still tell this page.
PiantaPage::~PiantaPage() {
    // Left to the QWidget destructor, which deletes children after this class's members are gone,
    // the stack's signals would reach lambdas that use a destroyed m_hints. Deleting it here also
    // takes it off the list of children, so it is not deleted twice.
    delete m_undo;
}

// Registers the text for the status line, shown by eventFilter() on hover and focus, and for
// screen readers. Buttons get it as a tooltip too.
void PiantaPage::hint(QWidget* widget, const QString& text) {
    m_hints.insert(widget, text);
    widget->setAccessibleDescription(text);
    if (qobject_cast<QPushButton*>(widget))
        widget->setToolTip(text);
    widget->installEventFilter(this);
}

// Announces the hint and lets the event go on to the widget; nothing is swallowed here. Events of
// widgets without a hint pass straight through.
bool PiantaPage::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Enter || event->type() == QEvent::FocusIn) && m_hints.contains(watched))
        emit status(m_hints.value(watched));
    return QWidget::eventFilter(watched, event);
}

// Null when no room is chosen or the index is past the end. The pointer goes into m_drawings, so
// fetch it again after an edit or a show() instead of keeping it.
const RoomDrawing::Room* PiantaPage::currentRoom() const {
    return m_room >= 0 && m_room < int(m_drawings.rooms.size()) ? &m_drawings.rooms[size_t(m_room)] : nullptr;
}

void PiantaPage::show(const Settings::All& settings) {
    m_tables = settings.tables;
    const RoomEdits::Reconciled r = RoomEdits::reconcile(settings.drawings, settings.tables);
    m_drawings = r.drawings;
    // Drops the commands without undoing them. Their edits were made on the previous drawings and
    // would not fit the ones just loaded.
    m_undo->clear();
    {
        // Filling an empty combo makes its first entry current; blocked signals keep that from
        // being announced.
        const QSignalBlocker quiet(m_rooms);
        m_rooms->clear();
        for (const RoomDrawing::Room& room : m_drawings.rooms)
            m_rooms->addItem(roomTitle(room));
    }
    // Makes chooseRoom(0) count as a change of room, so it clears a selection whose indexes
    // belonged to the old drawings.
    m_room = -1;
    chooseRoom(m_drawings.rooms.empty() ? -1 : 0);
    if (!r.notes.isEmpty())
        emit status(r.notes.join(QLatin1Char(' ')));
}

// Goes through show() with the drawings as they stand on the page, so edits not yet saved survive
// even though they can no longer be undone. show() returns to the first room, so the old index is
// remembered and chosen again if it still exists.
void PiantaPage::setTables(const Settings::Tables& tables) {
    Settings::All s;
    s.tables = tables;
    s.drawings = m_drawings;
    const int room = m_room;
    show(s);
    if (room >= 0 && room < int(m_drawings.rooms.size()))
        chooseRoom(room);
}

RoomDrawing::Drawings PiantaPage::read() const {
    return m_drawings;
}

// problem.row is the index of a room, which is brought up before the focus moves. A grid problem
// goes to its field; any other problem of a room goes to the drawing.
void PiantaPage::focus(const Settings::Problem& problem) {
    if (problem.field == QLatin1String("lateMinutes")) {
        m_late->setFocus();
        return;
    }
    if (problem.row >= 0 && problem.row < int(m_drawings.rooms.size()))
        chooseRoom(problem.row);
    (problem.field == QLatin1String("grid") ? static_cast<QWidget*>(m_grid) : m_view)->setFocus();
}

void PiantaPage::chooseRoom(int room) {
    // Cleared while m_room still names the old room: selected items are indexes into that room's
    // lists, and showChosen() would otherwise look them up in the new one. Choosing the same room
    // again keeps the selection.
    if (room != m_room)
        m_view->setSelection({});
    m_room = room;
    if (m_rooms->currentIndex() != room) {
        const QSignalBlocker quiet(m_rooms);
        m_rooms->setCurrentIndex(room);
    }
    redraw();
}

// Brings view, fields and list back in line with m_drawings. It runs after each edit, undo and
// redo in the room shown, and again after a refused frame to restore the numbers.
void PiantaPage::redraw() {
    const QScopedValueRollback filling(m_filling, true);
    const RoomDrawing::Room* room = currentRoom();
    m_view->setRoom(room);
    // The list type is spelled out because the pointers are of different classes and none could be
    // deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_roomWidth, m_roomDepth, m_grid, m_snap, m_notPlaced})
        w->setEnabled(room != nullptr);
    if (room) {
        m_roomWidth->setValue(room->frame.width);
        m_roomDepth->setValue(room->frame.depth);
        m_grid->setValue(room->frame.grid);
    }
    // Set even without a room, since it applies to them all.
    m_late->setValue(m_drawings.lateMinutes);
    fillNotPlaced();
    showChosen();
}

// Rebuilds the list and keeps the current table by name, as its row may have moved. If it is gone,
// because it has just been placed, the first row is taken: with T1, T2, T3 and T2 placed, T1
// becomes current.
void PiantaPage::fillNotPlaced() {
    // The text is copied out first because clear() deletes the item.
    const QString current = m_notPlaced->currentItem() ? m_notPlaced->currentItem()->text() : QString();
    m_notPlaced->clear();
    if (m_room >= 0)
        m_notPlaced->addItems(RoomEdits::notPlaced(m_drawings, m_tables, m_room));
    const auto found = m_notPlaced->findItems(current, Qt::MatchExactly);
    m_notPlaced->setCurrentRow(found.isEmpty() ? 0 : m_notPlaced->row(found.front()));
    m_place->setEnabled(m_notPlaced->count() > 0);
}

// The fields of the one item chosen; with none or several, only what applies to them all.
void PiantaPage::showChosen() {
    // The rollback restores the value it found, so when redraw() calls this the flag stays true
    // until redraw() itself ends.
    const QScopedValueRollback filling(m_filling, true);
    const RoomDrawing::Room* room = currentRoom();
    const auto& chosen = m_view->selection();
    const bool one = room && chosen.size() == 1;
    const bool table = one && chosen.front().kind == Item::Kind::Table;
    // The indexes are used unchecked, so the view's selection must belong to the current room.
    // Without a single chosen item the box is null, and the measure fields keep their last numbers
    // while disabled.
    const RoomDrawing::Box* box = !one    ? nullptr
                                  : table ? &room->tables[size_t(chosen.front().index)].box
                                          : &room->shapes[size_t(chosen.front().index)].box;
    m_shape->setEnabled(table);
    m_width->setEnabled(one);
    m_depth->setEnabled(one);
    m_rotation->setEnabled(one);
    m_text->setEnabled(one && !table);
    // Turning and removing work on several items at once, so one or more is enough here.
    m_turn->setEnabled(!chosen.empty());
    m_remove->setEnabled(!chosen.empty());
    if (table)
        m_shape->setCurrentIndex(m_shape->findData(int(room->tables[size_t(chosen.front().index)].shape)));
    if (box) {
        m_width->setValue(box->width);
        m_depth->setValue(box->depth);
        m_rotation->setValue(box->rotation);
    }
    // Emptied for a table or a multiple choice, so the words of an earlier shape don't linger.
    m_text->setText(one && !table ? room->shapes[size_t(chosen.front().index)].text : QString());
}

// The one way from a RoomEdits result to the drawings. A refusal goes to the status line and
// returns false, which callers take as the sign to reset their fields.
bool PiantaPage::apply(const RoomEdits::Result& result) {
    if (!result.ok()) {
        emit status(result.problem);
        return false;
    }
    // Nothing to change is still a success: no step on the stack, no changed() signal, and no
    // reset of the fields by the caller.
    if (result.edit.isEmpty())
        return true;
    // The push makes the edit through redo(), so the page is already redrawn when it returns. The
    // callback serves later undos and redos too, which may concern a room other than the one
    // shown; chooseRoom() then switches and redraws.
    m_undo->push(new EditCommand(&m_drawings, result.edit, [this](int room) {
        if (room != m_room)
            chooseRoom(room);
        else
            redraw();
    }));
    emit status(result.edit.text + QLatin1Char('.'));
    emit changed();
    return true;
}

// The chosen table of the list, where it does not lie over what is drawn already.
void PiantaPage::cmdCollocaClick() {
    const RoomDrawing::Room* room = currentRoom();
    const QListWidgetItem* item = m_notPlaced->currentItem();
    if (!room || !item)
        return;
    const QString name = item->text();
    // Used when the name is not among the configured tables, so that a size can still be tried.
    int seats = 4;
    for (const Settings::Table& t : m_tables.tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            seats = t.seatsMax;
    // A trial table that is moved about to test positions and then thrown away. The real one is
    // made by RoomEdits::place() from the name and the position.
    RoomDrawing::PlacedTable probe;
    probe.shape = RoomDrawing::shapeFor(seats);
    probe.box = RoomDrawing::sizeFor(probe.shape, seats);
    // Candidates lie on multiples of the grid, but at least 10 cm apart, so a fine grid does not
    // multiply the tries.
    const int step = std::max(room->frame.grid, 10);
    // The middle of the room is the fallback when no free place is found; apply() then reports if
    // the table cannot go there.
    int x = room->frame.width / 2, y = room->frame.depth / 2;
    bool found = false;
    // Tries row after row, left to right, starting one step in: with a step of 25 and a width of
    // 100, cx takes 25, 50 and 75. Setting found ends both loops, so the first free place wins.
    for (int cy = step; !found && cy < room->frame.depth; cy += step)
        for (int cx = step; !found && cx < room->frame.width; cx += step) {
            probe.box.x = cx;
            probe.box.y = cy;
            if (!RoomDrawing::inside(probe.box, probe.shape == TableShape::Round, room->frame))
                continue;
            // Clear of the others by a little, so the chairs fit.
            QPainterPathStroker around;
            // A stroke is centred on its line, so a width of 40 reaches 20 cm beyond the table's
            // edge. The outline is added to it because the stroke alone is a ring, and something
            // lying in its middle would be missed.
            around.setWidth(40);
            const QPainterPath here = RoomPainter::outline(probe) + around.createStroke(RoomPainter::outline(probe));
            bool free = true;
            for (const RoomDrawing::PlacedTable& t : room->tables)
                free = free && !here.intersects(RoomPainter::outline(t));
            // Labels are skipped: words on the floor plan do not take up room, so a table may lie
            // over them.
            for (const RoomDrawing::Shape& s : room->shapes)
                free = free && (s.kind == ShapeKind::Label || !here.intersects(RoomPainter::outline(s)));
            if (free) {
                x = cx;
                y = cy;
                found = true;
            }
        }
    if (apply(RoomEdits::place(m_drawings, m_tables, m_room, name, x, y))) {
        m_view->setSelection({Item{Item::Kind::Table, int(currentRoom()->tables.size()) - 1}});
        // By now the list has been refilled and another table is current, so pressing Enter again
        // places the next one.
        m_notPlaced->setFocus();
    }
}

// Puts a new shape in the middle of the room at a usual size, cut down to the room where that is
// smaller: in a room 200 cm wide a wall starts 200 long instead of 300.
void PiantaPage::addShape(ShapeKind kind) {
    const RoomDrawing::Room* room = currentRoom();
    if (!room)
        return;
    RoomDrawing::Shape shape;
    shape.kind = kind;
    const int w = room->frame.width, d = room->frame.depth;
    switch (kind) {
    case ShapeKind::Wall:
        shape.box = {w / 2, d / 2, std::min(300, w), std::min(15, d)};
        break;
    case ShapeKind::Bar:
        shape.box = {w / 2, d / 2, std::min(250, w), std::min(70, d)};
        shape.text = QStringLiteral("Bancone");
        break;
    case ShapeKind::Door:
        shape.box = {w / 2, d / 2, std::min(90, w), std::min(15, d)};
        break;
    case ShapeKind::Label:
        shape.box = {w / 2, d / 2, std::min(200, w), std::min(50, d)};
        shape.text = QStringLiteral("Scritta");
        break;
    }
    if (apply(RoomEdits::addShape(m_drawings, m_room, shape))) {
        // Taken to be the last shape of the list, as the one just added. It must be selected
        // before the focus moves below, because showChosen() enables the text field only for a
        // single chosen shape, and a disabled field takes no focus.
        m_view->setSelection({Item{Item::Kind::Shape, int(currentRoom()->shapes.size()) - 1}});
        if (kind == ShapeKind::Label) {
            m_text->setFocus();
            // The starting word is selected whole, so typing replaces it.
            m_text->selectAll();
        }
    }
}
