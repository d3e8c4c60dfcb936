// The drop-down list under a field, shared by the name and tables fields.
#pragma once
// The drop-down list under a field that the name and tables fields offer their choices in.
#include <QObject>
#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;
class QWidget;

// The list lies on the window under the field and never takes the keyboard: while it is open, Up
// and Down move the choice, Enter or a click takes it and Esc closes the list, before any shortcut
// of the window; Enter with nothing chosen closes the list and stays the field's own. It closes when
// the field loses the keyboard or the window is hidden.
class DropDownList : public QObject {
public:
    struct Calls {
        std::function<void(int row)> choose; // a line taken
        std::function<void()> closed;        // the list closed and emptied
        std::function<void()> focusIn;       // the field has the keyboard again (may be empty)
    };
    // objectName also names the list's look; accessibleName is what a screen reader calls it.
    DropDownList(QLineEdit* field, QWidget* window, const QString& objectName, const QString& accessibleName,
                 Calls calls, QObject* parent);

    // Shows these lines under the field, none chosen.
    void show(const QStringList& lines);
    void close();
    QListWidget* list() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveChoice(int step);

    QLineEdit* m_field;
    QWidget* m_window;
    QListWidget* m_list;
    Calls m_calls;
};
