// The editor's controls as a card: which control holds which field, how much it takes, the card they make.
#pragma once
#include "archive/TScheda.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

class QLineEdit;
class QWidget;

namespace Ui {
class TfrmArchivio_Scadenze;
}

namespace CardControls {

using Fields = std::array<std::pair<Campo, QWidget*>, 15>;
// Every text field of the card with its control, in record order (the time's lblOra among them).
Fields fields(const Ui::TfrmArchivio_Scadenze* ui);

// The most characters that can be typed into each field's edit.
std::array<std::pair<QLineEdit*, int>, 14> typingLimits(const Ui::TfrmArchivio_Scadenze* ui);

// What a field control holds: an edit's or a label's text, a combo's current text.
QString textOf(const QWidget* control);

// The card as a save would store it: every text trimmed, single-byte and cut to its field's width.
TScheda card(const Ui::TfrmArchivio_Scadenze* ui);

// What the user sees of the card: every field as a save would store it (not lblOra, which each save
// composes afresh), and the box.
QStringList shown(const Ui::TfrmArchivio_Scadenze* ui);

// Each field's caption, as the window shows it.
QHash<Campo, QString> captions(const QWidget* window, const Ui::TfrmArchivio_Scadenze* ui);

// The first control of checks whose text, trimmed, is empty gets its warning and the focus; true
// when every one is filled.
bool requireFilled(QWidget* parent, const QList<std::pair<QWidget*, QString>>& checks);

} // namespace CardControls
