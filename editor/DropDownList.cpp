// The drop-down list under the name and tables fields.
#include "editor/DropDownList.h"

#include "platform/Look.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The open list's keys, read by the field's filter; true when the event was the list's.
template <typename Move, typename Choose, typename Close>
bool popupListKey(QEvent* event, const QListWidget* list, Move move, Choose choose, Close close) {
    // With the list hidden every key passes through, so the field behaves as if there were no
    // list.
    if (!list->isVisible() || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Qt sends ShortcutOverride before it tries shortcuts; accepting it makes the key arrive as an
    // ordinary KeyPress, which the code below then handles.
    if (event->type() == QEvent::ShortcutOverride) {
        if (key == Qt::Key_Escape || key == Qt::Key_Up || key == Qt::Key_Down || enter) {
            event->accept();
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        move(key == Qt::Key_Down ? 1 : -1);
        return true;
    }
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (enter) {
        if (list->currentRow() >= 0) {
            choose(list->currentRow());
            return true;
        }
        // Enter with no line chosen closes the list but falls through to false, so the field still
        // receives the key.
        close();
    }
    return false;
}

} // namespace

DropDownList::DropDownList(QLineEdit* field, QWidget* window, const QString& objectName, const QString& accessibleName,
                           Calls calls, QObject* parent)
    : QObject(parent), m_field(field), m_window(window), m_list(new QListWidget(window)), m_calls(std::move(calls)) {
    // The style sheet below selects the list by this name, so both must use the same objectName.
    m_list->setObjectName(objectName);
    m_list->setAccessibleName(accessibleName);
    m_list->setFocusPolicy(Qt::NoFocus); // the field keeps the keyboard
    // Without mouse tracking itemEntered would fire only with a button held down, and the choice
    // would not follow the pointer.
    m_list->setMouseTracking(true);
    m_list->viewport()->setMouseTracking(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFont(Look::font(QStringLiteral("Verdana"), 12, false, QFont::SansSerif));
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->setStyleSheet(QStringLiteral("QListWidget#%1 { background: #ffffff; border: 1px solid #4682b4; }"
                                         "QListWidget#%1::item { padding: 2px 4px; color: #1b365d; }"
                                         "QListWidget#%1::item:selected { background: #1b365d; color: #ffffff; }")
                              .arg(objectName));
    m_list->hide();
    connect(m_list, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) { m_list->setCurrentItem(item); });
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_calls.choose(m_list->row(item)); });
    // On the application, not the field: installed after the window's shortcuts, it sees the field's
    // keys before they do, so Esc and Enter close or choose in an open list and go no further.
    qApp->installEventFilter(this);
    m_window->installEventFilter(this);
}

void DropDownList::show(const QStringList& lines) {
    m_list->clear();
    for (const QString& line : lines)
        m_list->addItem(line);
    // No line is chosen at first, so Enter keeps its usual meaning until the user picks one.
    m_list->setCurrentRow(-1);
    // geometry() is relative to the field's parent while the list is placed in the window, so the
    // two agree only if the parent's origin is the window's. A field at y 100 and 30 high has its
    // bottom at 129, which puts the list at 130.
    const QRect field = m_field->geometry();
    m_list->setGeometry(field.x(), field.bottom() + 1, field.width(),
                        int(lines.size()) * m_list->sizeHintForRow(0) + 2 * m_list->frameWidth());
    m_list->show();
    m_list->raise();
}

// The closed callback runs even if the list was already hidden, so it must bear repeated calls. It
// may also drop the data behind the lines, so a choose handler copies its entry before closing.
void DropDownList::close() {
    m_list->hide();
    m_list->clear();
    m_calls.closed();
}

// Row -1 stands for the typed text. With 3 lines, Up from -1 goes to 2, Up from 0 returns to -1,
// and Down from 2 stays there.
void DropDownList::moveChoice(int step) {
    const int rows = m_list->count();
    int row = m_list->currentRow() + step;
    if (row < -1)
        row = rows - 1; // up from the typed text: the last line
    if (row >= rows)
        row = rows - 1;
    m_list->setCurrentRow(row);
}

bool DropDownList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        if (event->type() == QEvent::Hide)
            close();
        return false;
    }
    // The filter sits on the whole application, so events of other objects are let through here.
    if (watched != m_field)
        return false;
    if (popupListKey(
            event, m_list, [this](int step) { moveChoice(step); }, [this](int row) { m_calls.choose(row); },
            [this] { close(); }))
        return true;
    // Only focusIn may be left empty; choose and closed are called without a check. A click on the
    // list does not cause a FocusOut, because the list takes no focus, so its lines are still
    // there when the click is handled.
    if (event->type() == QEvent::FocusIn && m_calls.focusIn)
        m_calls.focusIn();
    else if (event->type() == QEvent::FocusOut)
        close();
    return false;
}
