// A choice of one tag among those of the list, for the windows that filter by tag.
#pragma once
#include "store/CardTags.h"

#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QWidget;

// "Etichetta:" and a drop-down of the list's tags, "(qualsiasi)" first: left so, it filters nothing
// and the window works as it always has. Which cards carry the tag chosen (their own or their
// customer's) is read once for the pass over the archive.
class TagChoice {
public:
    TagChoice(QWidget* parent, const QRect& caption, const QRect& field, const QString& name);
    QComboBox* combo() const { return m_combo; }
    QLabel* caption() const { return m_caption; }
    // The tag chosen; empty for none.
    QString chosen() const;
    // Which cards carry it; none when no tag is chosen.
    std::optional<TagFilter> filter(const QString& folder) const;

private:
    QLabel* m_caption;
    QComboBox* m_combo;
};
