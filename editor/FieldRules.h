// The input rules of the editor's fields.
#pragma once
#include <QObject>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace Ui {
class TfrmArchivio_Scadenze;
}

// The input rules of the editor's fields: which keys each field takes, what leaving a field does,
// and the Enter key walking the fields in a fixed ring. The editor creates it over its controls.
class FieldRules : public QObject {
    Q_OBJECT
public:
    FieldRules(Ui::TfrmArchivio_Scadenze* ui, std::function<void()> openDateDialog, QObject* parent);

    // Applies the leave rule of a field (the save does so itself where Qt would not tell the field).
    void leaveField(QWidget* field);

    // Clears the list selection of a combo edit without touching its text.
    static void clearSelection(QComboBox* combo);

    // The most characters that can be typed into an edit. It bounds typing only: a longer text put
    // there by the program (a stored card) is shown whole, and typing never lengthens it further.
    static void setTypingLimit(QLineEdit* edit, int limit);
    // Puts a text into an edit or a combo edit whole, showing its beginning.
    static void showText(QWidget* field, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Key handlers return true when the key is used up (discarded or acted on).
    bool txtDataKeyDown(QKeyEvent* key);
    bool txtTimeKeyDown(QWidget* field, QKeyEvent* key);                  // txtOreApp, txtMinutiApp
    bool txtDigitsKeyDown(QWidget* field, QKeyEvent* key, bool commaToo); // txtAvviso, txtCel, txtImporto
    bool txtTextKeyDown(QWidget* field, QKeyEvent* key);                  // the free-text fields
    void txtOreAppExit();
    void txtMinutiAppExit();
    void txtImportoExit();
    void txtTipologiaCanFocus();
    void txtEmailTyping();
    void moveOn(QWidget* from);
    void showCurrentTime(QComboBox* combo);
    bool timeListKeyDown(QComboBox* combo, QKeyEvent* key);

    Ui::TfrmArchivio_Scadenze* ui;
    std::function<void()> m_openDateDialog;
    std::vector<std::pair<const QObject*, QComboBox*>> m_timeLists; // each time list and its field
};
