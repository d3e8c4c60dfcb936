// The menu choices of one booking of an event: "3 carne, 1 pesce".
#include "editor/ChoicesDialog.h"

#include "help/HelpTopics.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "service/Events.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>

namespace {
// Parented to the dialog, the label is deleted with it; only a caller that needs it again, as for
// Altro's buddy, keeps the pointer.
QLabel* caption(QWidget* parent, const QString& text, const QRect& where) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setFont(Look::font(QStringLiteral("Verdana"), 11, true));
    label->setStyleSheet(QStringLiteral("color: #1b365d;"));
    return label;
}
} // namespace

// Lays the dialog out from top to bottom, with y as the running height, so a longer menu gives a
// taller window. The event is kept by reference in m_event and read again by note(), so it must
// outlive the dialog.
TfrmScelte::TfrmScelte(QWidget* owner, const Settings::Event& event, qint64 persons, const QString& note)
    : ModalForm(owner, Placement::Owner), m_event(event), m_persons(persons) {
    setWindowTitle(QStringLiteral("Scelte del menu"));
    const QFont field = Look::font(QStringLiteral("Verdana"), 12, true);
    auto* title = new QLabel(QStringLiteral("Serata «%1»: le scelte di %2 %3")
                                 .arg(event.name.simplified())
                                 .arg(persons)
                                 .arg(persons == 1 ? QStringLiteral("persona") : QStringLiteral("persone")),
                             this);
    title->setObjectName(QStringLiteral("lblSceltaSerata"));
    title->setGeometry(20, 12, 480, 26);
    title->setFont(Look::font(QStringLiteral("Verdana"), 13, true));
    title->setStyleSheet(QStringLiteral("color: #1b365d;"));

    // The note is split into a count for each choice, indexed by the menu's own course and choice
    // numbers, and the pieces that match no choice, which go to the Altro field below.
    const Events::Counted counted = Events::countChoices(event, note);
    int y = 48;
    QWidget* previous = nullptr;
    for (int c = 0; c < int(event.menu.size()); ++c) {
        const Settings::Course& course = event.menu[size_t(c)];
        // A skipped course still uses up its number c, so the indexes kept in m_choices and
        // m_courses are positions in event.menu and not positions on screen.
        if (course.choices.size() < 2)
            continue; // nothing to choose: everybody has it
        caption(this, course.name.simplified() + QLatin1Char(':'), QRect(20, y, 300, 20));
        auto* total = new QLabel(this);
        total->setObjectName(QStringLiteral("lblTotalePortata_%1").arg(c));
        total->setGeometry(320, y, 180, 20);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setFont(Look::font(QStringLiteral("Verdana"), 11));
        // These two lists grow together: countsChanged relies on entry i of both being about the
        // same course.
        m_courseTotals.push_back(total);
        m_courses.push_back(c);
        y += 24;
        for (int k = 0; k < int(course.choices.size()); ++k) {
            auto* box = new QSpinBox(this);
            box->setObjectName(QStringLiteral("spnScelta_%1_%2").arg(c).arg(k));
            // The range comes before the value, because a spin box starts with a maximum of 99 and
            // would cut a count of 120 down to that.
            box->setRange(0, 9999);
            box->setValue(counted.perCourse[size_t(c)][size_t(k)]);
            box->setGeometry(40, y, 80, 28);
            box->setFont(field);
            box->setAccessibleName(QStringLiteral("%1, %2").arg(course.name.simplified(), course.choices[k]));
            auto* name = new QLabel(course.choices[k], this);
            name->setGeometry(130, y, 370, 28);
            name->setFont(field);
            name->setBuddy(box);
            // Connected after setValue, so filling the boxes does not run countsChanged while
            // m_choices is still incomplete; the constructor calls it once at the end.
            connect(box, &QSpinBox::valueChanged, this, &TfrmScelte::countsChanged);
            if (previous)
                setTabOrder(previous, box);
            previous = box;
            m_choices.push_back({c, k, box});
            y += 32;
        }
        // A course with two choices takes 24 + 2 × 32 + 6 = 94 pixels, so after a first one at 48
        // the next heading stands at 142.
        y += 6;
    }
    m_other = new QLineEdit(counted.unknown.join(QStringLiteral(", ")), this);
    m_other->setObjectName(QStringLiteral("txtAltreScelte"));
    m_other->setGeometry(20, y + 20, 480, 30);
    m_other->setFont(field);
    m_other->setMaxLength(200);
    auto* other = caption(this, QStringLiteral("Altro:"), QRect(20, y, 480, 18));
    other->setBuddy(m_other);
    m_other->setAccessibleName(QStringLiteral("Altre scelte"));
    if (previous)
        setTabOrder(previous, m_other);
    y += 66;

    auto* save = new QPushButton(QStringLiteral("OK"), this);
    save->setObjectName(QStringLiteral("btnOK"));
    save->setGeometry(280, y, 106, 32);
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    cancel->setGeometry(394, y, 106, 32);
    for (QPushButton* b : {save, cancel}) {
        b->setFont(field);
        Look::styleButton(b);
    }
    setTabOrder(m_other, save);
    setTabOrder(save, cancel);
    Keyboard::bind(cancel, QKeySequence(Qt::Key_Escape));
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    // Annulla goes through leave, which may ask first, while OK accepts at once; the result is
    // then read with note().
    connect(cancel, &QPushButton::clicked, this, &TfrmScelte::leave);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowHelp(this, HelpTopic::Archivio); });
    resize(520, y + 52);
    fixFrame();
    // Needs m_choices and m_courses complete, and gives the totals their first text.
    countsChanged();
    // The starting point is the note as rebuilt from the boxes, not the parameter, whose wording
    // or order may differ; compared with that, leave could ask about changes nobody made. The
    // this-> is needed because the parameter hides the method.
    m_opened = this->note();
    // With no course offering two choices there are no boxes, and front() on an empty vector is
    // undefined.
    if (!m_choices.empty())
        m_choices.front().box->setFocus();
}

// "3 carne, 1 pesce, 4 tiramisù": each choice by its full name, what named none as it was.
QString TfrmScelte::note() const {
    // Pieces follow the menu's order, since m_choices was filled that way, and zero counts are
    // left out: boxes at 3, 0 and 1 give two pieces. With all boxes at zero and Altro blank the
    // note is empty.
    QStringList pieces;
    for (const Choice& c : m_choices)
        if (c.box->value() > 0)
            pieces << QStringLiteral("%1 %2").arg(c.box->value()).arg(m_event.menu[size_t(c.course)].choices[c.choice]);
    if (const QString other = m_other->text().simplified(); !other.isEmpty())
        pieces << other;
    return pieces.join(QStringLiteral(", "));
}

// Each course says how many of the party have chosen: "3 su 4", "5 su 4" when more were noted.
void TfrmScelte::countsChanged() {
    for (size_t i = 0; i < m_courses.size(); ++i) {
        qint64 noted = 0;
        // The boxes of all courses lie in one flat list, so each total picks out its own by course
        // number. Boxes at 3 and 2 for a party of 4 add up to 5, which turns the label red; too
        // few is not marked, and the empty style takes the red away again.
        for (const Choice& c : m_choices)
            if (c.course == m_courses[i])
                noted += c.box->value();
        m_courseTotals[i]->setText(QStringLiteral("%1 su %2").arg(noted).arg(m_persons));
        m_courseTotals[i]->setStyleSheet(noted > m_persons ? QStringLiteral("color: #b00020;") : QString());
    }
}

// Compares texts rather than tracking edits, so a count changed and put back leaves without a
// question. Any answer but Yes keeps the dialog open with its counts.
void TfrmScelte::leave() {
    if (note() != m_opened &&
        Dialogs::show(this, Dialogs::Kind::Confirmation,
                      QStringLiteral("Le scelte del menu non sono state registrate. Uscire senza registrarle?"),
                      Dialogs::Buttons(Dialogs::Yes) | Dialogs::No, Dialogs::No) != Dialogs::Yes)
        return;
    reject();
}

void TfrmScelte::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, Look::steelBlue(), Qt::white);
}
