// Impostazioni → Messaggi: the messages a guest reads, one text per kind and language.
#include "settings/MessagesPage.h"

#include "platform/Look.h"
#include "settings/PageHints.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
using Languages::Language;
using Messages::Kind;

// An empty string comes back as it is; the test keeps text[0] from reaching past its end.
QString capitalised(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// "La conferma per e-mail" → "Conferma per e-mail": the list names each message without its article.
QString listed(Kind kind) {
    // kindName gives the name with its article, as it stands inside a sentence. Both articles are
    // three characters long with their space, so mid(3) cuts either one; a name without them keeps
    // its words and just gets the capital.
    QString name = Messages::kindName(kind);
    for (const char* article : {"la ", "il "})
        if (name.startsWith(QLatin1String(article)))
            name = name.mid(3);
    return capitalised(name);
}

} // namespace

// Builds the tab with its texts still empty; show() fills it. From then on m_texts holds the
// working copy of the texts, m_shown says which of them is in the text field, and m_filling is
// true while code rather than the user changes the fields, so that changed() is emitted for edits
// alone.
MessagesPage::MessagesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabMessaggi"));
    setFont(Look::font(QStringLiteral("Tahoma"), 12));
    m_hints = new PageHints(this, [this](const QString& text) { emit status(text); });

    // The caption comes before the boxes, so it has no buddy yet; it gets one below.
    auto* offered = PageHints::caption(this, QStringLiteral("Lingue dei messaggi:"), QRect(16, 12, 180, 28), nullptr);
    int x = 200;
    for (Language l : Languages::all()) {
        auto* box = new QCheckBox(Languages::nativeName(l), this);
        box->setObjectName(QStringLiteral("chkLingua_") + Languages::code(l));
        box->setGeometry(x, 12, 124, 28);
        // 128 a step for boxes 124 wide leaves a gap of 4 between them.
        x += 128;
        m_offered[l] = box;
        m_hints->add(box, QStringLiteral("Messaggi in %1").arg(Languages::italianName(l)),
                     l == Language::Italian
                         ? QStringLiteral("L'italiano resta sempre: è la lingua di chi non ne ha un'altra.")
                         : QStringLiteral("I clienti di lingua %1 ricevono i messaggi in %1; tolta, li ricevono in "
                                          "italiano.")
                               .arg(Languages::italianName(l)));
        connect(box, &QCheckBox::toggled, this, &MessagesPage::edited);
    }
    // Italian can't be unticked. A disabled box can't take the focus either, so the caption's
    // buddy is the English one.
    m_offered[Language::Italian]->setEnabled(false);
    offered->setBuddy(m_offered[Language::English]);

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cboMessaggio"));
    m_kind->setGeometry(200, 52, 340, 28);
    // The position in the list is cast back to a Kind in shownKey(), and focus() uses it the same
    // way, so kinds() must give the kinds in the order of their enum values, from 0. The same
    // holds for Languages::all() and the language list below.
    for (Kind k : Messages::kinds())
        m_kind->addItem(listed(k));
    PageHints::caption(this, QStringLiteral("Messaggio:"), QRect(16, 52, 180, 28), m_kind);
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("cboLinguaMessaggio"));
    m_language->setGeometry(644, 52, 200, 28);
    for (Language l : Languages::all())
        m_language->addItem(Languages::nativeName(l));
    PageHints::caption(this, QStringLiteral("Lingua:"), QRect(560, 52, 80, 28), m_language);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtMessaggio"));
    m_text->setGeometry(16, 92, 828, 196);
    // Tab moves to the next field instead of typing a tab into the message.
    m_text->setTabChangesFocus(true);
    m_text->setStyleSheet(QStringLiteral("#txtMessaggio:read-only { background: #F0F0F0; }"));
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            edited();
    });
    m_default = new QPushButton(QStringLiteral("Testo predefinito"), this);
    m_default->setObjectName(QStringLiteral("cmdTestoPredefinito"));
    m_default->setGeometry(16, 298, 170, 30);
    Look::styleButton(m_default);
    // Puts the default text in for the pair on display. m_filling is false here, so the
    // replacement counts as an edit like typing; it reaches m_texts at the next keepText().
    connect(m_default, &QPushButton::clicked, this, [this] {
        m_text->setPlainText(Messages::defaultText(m_shown.first, m_shown.second));
        m_text->setFocus();
    });
    m_whose = new QLabel(this);
    m_whose->setObjectName(QStringLiteral("lblMessaggioNota"));
    m_whose->setGeometry(200, 294, 644, 96);
    m_whose->setWordWrap(true);
    m_whose->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_whose->setFont(Look::font(QStringLiteral("Tahoma"), 10));

    m_hints->add(m_kind, {}, QStringLiteral("Il messaggio di cui vedere e cambiare il testo."));
    m_hints->add(m_language, {}, QStringLiteral("La lingua del testo mostrato."));
    m_hints->add(m_text, QStringLiteral("Testo del messaggio"),
                 QStringLiteral("Il testo del messaggio in questa lingua, con i segnaposto fra graffe."));
    m_hints->add(m_default, m_default->text(),
                 QStringLiteral("Rimette il nostro testo per questo messaggio in questa lingua."));

    // Connected after the lists have their items and the other fields exist: the first addItem
    // already changes the current index, and showText() needs the text, the button and the note.
    // keepText() must come before showText(), which overwrites the field and moves m_shown on.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        keepText();
        showText();
    });
    connect(m_language, &QComboBox::currentIndexChanged, this, [this] {
        keepText();
        showText();
    });
}

// A list with nothing selected has index -1; qMax turns that into the first entry.
MessagesPage::Key MessagesPage::shownKey() const {
    return {Kind(qMax(0, m_kind->currentIndex())), Language(qMax(0, m_language->currentIndex()))};
}

// Replaces the working copy with the settings given. Typing not yet read() is dropped, while the
// message and language chosen in the lists stay. The old value of m_filling is put back at the
// end, because showText() sets and restores it too and must not end the filling early.
void MessagesPage::show(const Settings::All& settings) {
    const bool wasFilling = m_filling;
    m_filling = true;
    m_texts.clear();
    for (Kind k : Messages::kinds())
        for (Language l : Languages::all())
            m_texts[{k, l}] = Messages::textOf(settings, k, l);
    // Kept apart from m_texts, since this text belongs to another section and showText() takes it
    // from here.
    m_italianReminder = settings.restaurant.reminder;
    for (const auto& [language, box] : m_offered) {
        const QSignalBlocker quiet(box);
        // Italian is ticked whatever the settings say, because its box is disabled and the user
        // could not tick it.
        box->setChecked(language == Language::Italian || settings.messages.offers(language));
    }
    showText();
    m_filling = wasFilling;
}

// The Italian reminder is Il ristorante's: shown, never kept from here.
void MessagesPage::keepText() {
    if (m_shown.first == Kind::Reminder && m_shown.second == Language::Italian)
        return;
    // Stored under m_shown, not shownKey(): when a list has changed, its index already names the
    // new pair while the field still holds the text of the old one.
    m_texts[m_shown] = m_text->toPlainText();
}

// Fills the field for the pair chosen in the lists and records it in m_shown. The Italian reminder
// is read-only and has no default to go back to here. Changing the pair is no edit, hence
// m_filling around setPlainText.
void MessagesPage::showText() {
    const bool wasFilling = m_filling;
    m_filling = true;
    m_shown = shownKey();
    const bool italianReminder = m_shown.first == Kind::Reminder && m_shown.second == Language::Italian;
    m_text->setPlainText(italianReminder ? m_italianReminder : m_texts[m_shown]);
    m_text->setReadOnly(italianReminder);
    m_default->setEnabled(!italianReminder);
    const QString placeholders =
        QStringLiteral("Segnaposto: {nome}, {data}, {ora}, {persone}, {ristorante}, {telefono}. Fra parentesi "
                       "quadre le parole da lasciar fuori quando il loro segnaposto è vuoto, per esempio "
                       "[ o chiamate il {telefono}].");
    m_whose->setText(italianReminder ? QStringLiteral("Il promemoria in italiano si scrive nella sezione Il "
                                                      "ristorante, insieme al nome e al telefono.\n") +
                                           placeholders
                                     : placeholders);
    m_filling = wasFilling;
}

void MessagesPage::edited() {
    if (m_filling)
        return;
    emit changed();
}

// Not const, because the text still in the field has to be put into m_texts first; without that
// the last edit would be missing from the result.
Messages::Texts MessagesPage::read() {
    keepText();
    Messages::Texts texts;
    texts.offered.clear();
    for (Language l : Languages::all())
        if (m_offered[l]->isChecked())
            texts.offered.push_back(l);
    // Texts of unticked languages are returned as well, so taking a language off does not drop its
    // wording from the result. The Italian reminder is left out, as Il ristorante saves it.
    for (const auto& [key, text] : m_texts) {
        if (key.first == Kind::Reminder && key.second == Language::Italian)
            continue;
        const QString typed = text.trimmed();
        // Compared after trimming, so blanks or line ends added around the default text do not
        // make it the restaurant's own.
        if (typed != Messages::defaultText(key.first, key.second))
            texts.own[key] = typed;
    }
    return texts;
}

void MessagesPage::focus(const Settings::Problem& problem) {
    const auto language = Languages::fromCode(problem.field);
    // A problem's field is a language code and its row the index of the message. A negative row
    // means the problem is about the languages offered, so the focus goes to a box and not to the
    // text.
    if (problem.row < 0) {
        if (language)
            m_offered[*language]->setFocus();
        return;
    }
    // Changing the index runs the slots connected in the constructor, so the text on display is
    // kept before the one with the problem is shown. If the index is already right nothing runs,
    // and the right text is there.
    m_kind->setCurrentIndex(problem.row);
    if (language)
        m_language->setCurrentIndex(int(*language));
    m_text->setFocus();
}
