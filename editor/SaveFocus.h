// Where the keyboard waits while the editor saves: on the hidden btnFocus, then back in the field it left.
#pragma once
#include <QPointer>
#include <QWidget>

class FieldRules;

// Made when a save starts: the field being edited is left first, so that its leave rule has run on
// what is saved. In a window that is not active Qt moves the focus without telling the field, so the
// rule is applied here. When the save is over the keyboard is back where it was, unless a check sent
// it to a field to fill.
class SaveFocus {
public:
    SaveFocus(QWidget* window, QWidget* park, FieldRules* rules);
    ~SaveFocus();
    SaveFocus(const SaveFocus&) = delete;
    SaveFocus& operator=(const SaveFocus&) = delete;

private:
    QWidget* m_window;
    QWidget* m_park;
    QPointer<QWidget> m_left;
};
