// The tags of a booking or a customer as coloured chips.
#include "tags/ChipField.h"

#include "platform/Look.h"
#include "service/Tags.h"
#include "tags/TagLook.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStringListModel>

// One chip: its name in its colour, and a × that takes it away.
class TagChip : public QWidget {
public:
    TagChip(ChipField* field, const Tags::Chip& chip, bool onCustomer)
        : QWidget(field), m_chip(chip), m_font(TagLook::chipFont()) {
        setObjectName(QStringLiteral("chpEtichetta"));
        // Without tracking, moves arrive only while a button is down, and eventFilter could not
        // show the chip's status on hovering.
        setMouseTracking(true);
        setAccessibleName(QStringLiteral("Etichetta %1").arg(chip.name));
        m_status =
            QStringLiteral("Etichetta «%1» %2: un clic sulla × la toglie, come Backspace nel campo.")
                .arg(chip.name, onCustomer ? QStringLiteral("del cliente") : QStringLiteral("della prenotazione"));
        setAccessibleDescription(m_status);
        setToolTip(m_status);
        // Measured with the same suffix that paintEvent adds; change both together, or the × is
        // cut off or misses the area onCross tests.
        resize(TagLook::chipWidth(chip.name + QStringLiteral("  ×"), m_font), 20);
    }
    const QString& status() const { return m_status; }
    // Whether a click at x (in the chip) is on its ×.
    bool onCross(int x) const { return x >= width() - 18; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Tags::Chip shown = m_chip;
        shown.name += QStringLiteral("  ×");
        TagLook::paintChip(p, rect(), shown, m_font);
    }

private:
    Tags::Chip m_chip;
    QFont m_font;
    QString m_status;
};

ChipField::ChipField(QWidget* parent, const QString& editName, bool forCustomer)
    : QWidget(parent), m_forCustomer(forCustomer) {
    setObjectName(editName + QStringLiteral("Chips"));
    setMouseTracking(true);
    setAttribute(Qt::WA_StyledBackground, false);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(editName);
    m_edit->setFrame(false);
    m_edit->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    m_edit->setMaxLength(Tags::LongestName);
    // Keys, focus changes and moves of the edit reach eventFilter first, which handles the comma,
    // Enter and Backspace.
    m_edit->installEventFilter(this);
    m_offered = new QStringListModel(this);
    m_completer = new QCompleter(m_offered, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->popup()->setFont(m_edit->font());
    m_edit->setCompleter(m_completer);
    // eventFilter takes Enter on typed text before the edit sees it, so that key press does not
    // run addTyped twice.
    connect(m_edit, &QLineEdit::returnPressed, this, &ChipField::addTyped);
    // A name picked in the list's pop-up goes in at once.
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, [this] { addTyped(); });
    setFocusProxy(m_edit);
}

QString ChipField::hint() const {
    return m_forCustomer
               ? QStringLiteral("Etichette del cliente: scrivete le prime lettere, Invio o la virgola aggiungono, "
                                "Backspace toglie l'ultima.")
               : QStringLiteral("Etichette della prenotazione: scrivete le prime lettere, Invio o la virgola "
                                "aggiungono, Backspace toglie l'ultima.");
}

void ChipField::setList(const std::vector<Settings::Tag>& list) {
    // Tags of both kinds are kept, though only this field's kind is offered below: addTyped needs
    // the others to say where such a tag belongs.
    m_list = list;
    QStringList offered;
    for (const Settings::Tag& t : list)
        if (t.onCustomer == m_forCustomer)
            offered << t.name;
    m_offered->setStringList(offered);
    m_edit->setAccessibleDescription(hint());
    // The chips are made anew from the new list; the names held stay as they are, and changed is
    // not emitted.
    rebuild();
}

// The names are tidied against the list held now, so setList comes first. Text half typed is
// dropped, and changed is not emitted: it stands for the user's own edits.
void ChipField::setTags(const QStringList& names) {
    m_names = Tags::tidy(m_list, names);
    m_edit->clear();
    rebuild();
}

// True only when a tag was added; on every other way out m_names is unchanged.
bool ChipField::addTyped() {
    const QString typed = m_edit->text().simplified();
    if (typed.isEmpty())
        return false;
    QString name;
    // What Tags::find gives goes before the search by first letters, which takes the first match
    // in list order: with "Vegano" and "VIP" offered and no tag found for "v", typing "v" adds
    // "Vegano". A tag of the other kind does not end the search, as a name of this kind may begin
    // the same way.
    if (const Settings::Tag* known = Tags::find(m_list, typed); known && known->onCustomer == m_forCustomer)
        name = known->name;
    else
        for (const QString& offered : m_offered->stringList())
            if (offered.startsWith(typed, Qt::CaseInsensitive)) {
                name = offered;
                break;
            }
    if (name.isEmpty()) {
        // Looked up again only to choose the message. The text stays in the edit, so that it can
        // be corrected.
        const Settings::Tag* other = Tags::find(m_list, typed);
        emit status(
            other ? (other->onCustomer
                         ? QStringLiteral("«%1» è un'etichetta del cliente: si dà nel profilo del cliente.")
                         : QStringLiteral("«%1» è un'etichetta della prenotazione: si dà nella scheda, sotto "
                                          "le note."))
                        .arg(other->name)
                  : QStringLiteral("«%1» non è fra le etichette: aggiungetela in Impostazioni, Etichette.").arg(typed));
        return false;
    }
    m_edit->clear();
    m_completer->popup()->hide(); // the name is taken: nothing more to offer
    // A name that adds nothing is one already there: two names and a third that tidy to two mean a
    // duplicate. This counts on m_names being tidy already, as setTags leaves it.
    if (Tags::tidy(m_list, m_names + QStringList{name}).size() == m_names.size()) {
        emit status(QStringLiteral("L'etichetta «%1» c'è già.").arg(name));
        return false;
    }
    m_names << name;
    // The chips are rebuilt before the signals go out, so that whoever answers them finds the
    // field up to date.
    rebuild();
    emit status(QStringLiteral("Aggiunta l'etichetta «%1».").arg(name));
    emit changed();
    return true;
}

void ChipField::removeLast() {
    // Counts names, not visible chips: the last one goes even when its chip had no room to show.
    if (!m_names.isEmpty())
        remove(int(m_names.size()) - 1);
}

void ChipField::remove(int index) {
    // The index must be valid, as takeAt does not check it; both callers take it from the present
    // lists.
    const QString name = m_names.takeAt(index);
    rebuild();
    emit status(QStringLiteral("Tolta l'etichetta «%1».").arg(name));
    emit changed();
}

void ChipField::rebuild() {
    // Taken away later: rebuilding may be answering a click on one of them.
    for (TagChip* old : std::as_const(m_chips)) {
        // Until it is deleted the old chip is still a child of the field: it must send no more
        // clicks here, must not be seen, and must not be found by name in place of a new one.
        old->removeEventFilter(this);
        old->hide();
        old->setObjectName(QString());
        old->deleteLater();
    }
    m_chips.clear();
    for (const Tags::Chip& chip : Tags::chips(m_list, m_names)) {
        auto* c = new TagChip(this, chip, m_forCustomer);
        c->installEventFilter(this);
        // A child made after its parent is on the screen stays hidden until shown; layoutChips
        // then hides those without room.
        c->show();
        m_chips << c;
    }
    m_edit->setAccessibleName(m_names.isEmpty()
                                  ? QStringLiteral("Etichette:")
                                  : QStringLiteral("Etichette: %1").arg(m_names.join(QStringLiteral(", "))));
    setProperty("printed", Tags::words(Tags::chips(m_list, m_names, true))); // the printed card's line
    layoutChips();
}

// The chips from the left, the edit after them; chips that do not fit leave room for the edit and
// show only in its accessible name and the card's print.
void ChipField::layoutChips() {
    constexpr int gap = 4;
    constexpr int editRoom = 110;
    int x = 4;
    for (TagChip* c : std::as_const(m_chips)) {
        // In a field 300 wide, chips of 80 and 90 fit (4 + 80 + 110 = 194, then 88 + 90 + 110 =
        // 288), but a third of 60 does not (182 + 60 + 110 = 352), and the edit gets 300 - 182 - 4
        // = 114.
        const bool fits = x + c->width() + editRoom <= width();
        c->setVisible(fits);
        if (!fits)
            continue;
        c->move(x, (height() - c->height()) / 2);
        x += c->width() + gap;
    }
    // After a chip that fits, at least 102 is left, so the minimum of 40 matters only in a field
    // narrower than 48, where no chip shows.
    m_edit->setGeometry(x, 2, qMax(40, width() - x - 4), height() - 4);
}

void ChipField::resizeEvent(QResizeEvent*) {
    layoutChips();
}

void ChipField::paintEvent(QPaintEvent*) {
    // A field like the others: white, with a thin frame.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(hasFocus() || m_edit->hasFocus() ? QColor(0x46, 0x82, 0xb4) : QColor(0x7a, 0x93, 0xab));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle given; one less
    // keeps them inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ChipField::mouseMoveEvent(QMouseEvent* event) {
    emit status(hint()); // over the field itself; the move goes no further, to the window's background
    event->accept();
}

void ChipField::mousePressEvent(QMouseEvent* event) {
    // A click beside the edit, on the frame or between chips, puts the cursor in the edit.
    m_edit->setFocus(Qt::MouseFocusReason);
    event->accept();
}

bool ChipField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Comma) {
                // The comma is swallowed whether or not a tag was added, so typing one never puts
                // it in the text.
                addTyped();
                return true;
            }
            // Enter adds what is typed (in a dialog it would press the default button); with nothing
            // typed it does what it does elsewhere.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_edit->text().trimmed().isEmpty()) {
                addTyped();
                return true;
            }
            // Only in an empty edit; otherwise the key goes on to the edit and deletes text. A
            // lone space counts as text here, unlike for Enter above.
            if (key->key() == Qt::Key_Backspace && m_edit->text().isEmpty()) {
                removeLast();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            update(); // the frame follows the focus
        } else if (event->type() == QEvent::MouseMove) {
            emit status(hint());
        }
        return false;
    }
    // TagChip has no Q_OBJECT, so qobject_cast cannot pick it out.
    if (auto* chip = dynamic_cast<TagChip*>(watched)) {
        if (event->type() == QEvent::MouseMove) {
            emit status(chip->status());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // In a chip 80 wide the × answers from x = 62.
            if (mouse->button() == Qt::LeftButton && chip->onCross(mouse->position().toPoint().x())) {
                // The place among the chips serves as the place among the names, so Tags::chips
                // must give one chip for each name, in the same order. The call also replaces all
                // the chips: do not use chip after it.
                remove(int(m_chips.indexOf(chip)));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
