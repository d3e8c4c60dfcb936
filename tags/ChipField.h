// The tags of a booking or a customer as coloured chips, given with a few keystrokes.
#pragma once
#include "service/Occasions.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QCompleter;
class QLineEdit;
class QStringListModel;
class TagChip;

// A row of chips followed by a short edit. Typing offers the list's names (Impostazioni → Etichette,
// those of the kind the field is for); Enter or a comma adds the name typed, or the first of the list
// that starts so; Backspace in the empty edit takes the last chip away, and so does a click on a chip's
// ×. A name that is not in the list is not added: the status line says where to add it. Each chip has
// its tag's colour, an accessible name and a text for the status line.
class ChipField : public QWidget {
    Q_OBJECT
public:
    // editName: the edit's object name; forCustomer: the tags the list puts on the customer (else
    // those on the booking).
    ChipField(QWidget* parent, const QString& editName, bool forCustomer);

    void setList(const std::vector<Settings::Tag>& list);
    void setTags(const QStringList& names); // no changed() signal
    QStringList tags() const { return m_names; }
    QLineEdit* edit() const { return m_edit; }
    // Adds what is typed; true when a chip was added.
    bool addTyped();
    void removeLast();

signals:
    void changed();
    // A sentence for the window's status line.
    void status(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void layoutChips();
    void remove(int index);
    QString hint() const;

    bool m_forCustomer;
    std::vector<Settings::Tag> m_list;
    QStringList m_names;
    QList<TagChip*> m_chips;
    QLineEdit* m_edit;
    QCompleter* m_completer;
    QStringListModel* m_offered;
};
