// The customer profile window "Profilo del cliente".
#include "editor/ProfileWindow.h"
#include "editor/RowQuestion.h"

#include "archive/Text.h"
#include "customers/CustomerKey.h"
#include "editor/GuestLanguage.h"
#include "help/HelpTopics.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "store/CardTags.h"
#include "store/SettingsCache.h"
#include "store/GuestFacts.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "tags/ChipField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

namespace {
// The label is a child of parent, which deletes it, so callers can ignore the returned pointer.
QLabel* caption(QWidget* parent, const QString& text, const QRect& where, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setFont(Look::font(QStringLiteral("Verdana"), 11, true));
    label->setStyleSheet(QStringLiteral("color: #1b365d;"));
    label->setBuddy(buddy);
    return label;
}
} // namespace

// Builds the controls and fills those of the profile. Tags and language come afterwards through
// showTags and setLanguage, which also record the values leave() compares with, so both are called
// before the window is run.
TfrmProfilo::TfrmProfilo(QWidget* owner, const QString& customer, const CustomerProfile& profile, bool canSave)
    : ModalForm(owner, Placement::Owner), m_customer(customer) {
    setWindowTitle(QStringLiteral("Profilo del cliente"));
    resize(520, 450);
    const QFont field = Look::font(QStringLiteral("Verdana"), 12, true);
    auto* name = new QLabel(customer, this);
    name->setObjectName(QStringLiteral("lblNomeCliente"));
    name->setGeometry(20, 12, 480, 26);
    name->setFont(Look::font(QStringLiteral("Verdana"), 15, true));
    name->setStyleSheet(QStringLiteral("color: #1b365d;"));

    m_allergies = new QPlainTextEdit(profile.allergies, this);
    m_allergies->setObjectName(QStringLiteral("txtAllergie"));
    m_allergies->setGeometry(20, 66, 480, 56);
    m_allergies->setFont(field);
    // Without this, Tab would be typed into the text instead of moving on to the VIP box.
    m_allergies->setTabChangesFocus(true);
    caption(this, QStringLiteral("Allergie e intolleranze:"), QRect(20, 46, 480, 18), m_allergies);
    m_allergies->setAccessibleName(QStringLiteral("Allergie e intolleranze:"));

    m_vip = new QCheckBox(QStringLiteral("Cliente VIP"), this);
    m_vip->setObjectName(QStringLiteral("chkVip"));
    m_vip->setGeometry(20, 132, 200, 24);
    m_vip->setChecked(profile.vip);
    m_refuse = new QCheckBox(QStringLiteral("Da non accettare"), this);
    m_refuse->setObjectName(QStringLiteral("chkDaNonAccettare"));
    m_refuse->setGeometry(20, 162, 200, 24);
    m_refuse->setChecked(profile.refuse);
    for (QCheckBox* box : {m_vip, m_refuse}) {
        box->setFont(field);
        box->setCursor(Qt::PointingHandCursor);
    }
    m_refuseNote = new QLineEdit(profile.refuseNote, this);
    m_refuseNote->setObjectName(QStringLiteral("txtMotivoRifiuto"));
    m_refuseNote->setGeometry(20, 210, 480, 30);
    m_refuseNote->setFont(field);
    m_refuseNote->setMaxLength(200);
    caption(this, QStringLiteral("Perché non accettarlo:"), QRect(20, 190, 480, 18), m_refuseNote);
    m_note = new QLineEdit(profile.note, this);
    m_note->setObjectName(QStringLiteral("txtNoteCliente"));
    m_note->setGeometry(20, 270, 480, 30);
    m_note->setFont(field);
    m_note->setMaxLength(250);
    caption(this, QStringLiteral("Note sul cliente:"), QRect(20, 250, 480, 18), m_note);
    m_tags = new ChipField(this, QStringLiteral("txtEtichetteCliente"), true);
    m_tags->setGeometry(20, 330, 480, 30);
    caption(this, QStringLiteral("Etichette del cliente:"), QRect(20, 310, 480, 18), m_tags->edit());
    {
        // The settings may not be available at this moment; the chip field then gets the default
        // tags instead of no list.
        const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250);
        m_tags->setList(settings ? settings->tags : Settings::defaultTags());
    }
    auto* line = new QLabel(this);
    line->setObjectName(QStringLiteral("panInfo"));
    line->setGeometry(20, 368, 480, 18);
    line->setFont(Look::font(QStringLiteral("Tahoma"), 10));
    line->setStyleSheet(QStringLiteral("color: #1b365d;"));
    line->setAccessibleName(QStringLiteral("Riga di stato"));
    connect(m_tags, &ChipField::status, line, &QLabel::setText);

    auto* save = new QPushButton(QStringLiteral("Salva"), this);
    save->setObjectName(QStringLiteral("btnSalva"));
    save->setGeometry(280, 396, 106, 32);
    save->setEnabled(canSave);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    cancel->setGeometry(394, 396, 106, 32);
    for (QPushButton* b : {save, cancel}) {
        b->setFont(field);
        Look::styleButton(b);
    }
    // Escape goes to Annulla, and so through leave() and its question about unsaved changes,
    // instead of closing the dialog directly.
    Keyboard::bind(cancel, QKeySequence(Qt::Key_Escape));
    // Salva writes nothing here: it only ends the dialog as accepted, and ProfileWindow::edit then
    // reads the fields and does the writing.
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TfrmProfilo::leave);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowHelp(this, HelpTopic::Archivio); });
    setTabOrder(m_allergies, m_vip);
    setTabOrder(m_vip, m_refuse);
    setTabOrder(m_refuse, m_refuseNote);
    setTabOrder(m_refuseNote, m_note);
    setTabOrder(m_note, m_tags->edit());
    setTabOrder(m_tags->edit(), save);
    setTabOrder(save, cancel);
    // Called once both buttons exist, because it finds btnSalva by its object name and takes its
    // own position from it.
    addLanguageRow();
    fixFrame();
    // Read back from the fields, not copied from the argument: profile() trims the texts, so a
    // stored note with a trailing space would otherwise look edited in a window nobody touched.
    m_opened = this->profile();
}

// What leave() compares with is read back from the chip field, so any change the field itself
// makes to the list does not count as an edit.
void TfrmProfilo::showTags(const QStringList& tags) {
    m_tags->setTags(tags);
    m_openedTags = m_tags->tags();
}

QStringList TfrmProfilo::tags() const {
    return m_tags->tags();
}

// The language, in a row of its own under the notes: the commands move down to make room.
void TfrmProfilo::addLanguageRow() {
    constexpr int kRow = 64;
    // Taken before the buttons move: Salva stands at 396, so the row starts at 378, with the combo
    // at 398. The buttons then go down by 64 to 460 and the window grows from 450 to 514.
    const int top = findChild<QPushButton*>(QStringLiteral("btnSalva"))->y() - 18;
    for (QPushButton* b : findChildren<QPushButton*>())
        b->move(b->x(), b->y() + kRow);
    resize(width(), height() + kRow);
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("cboLingua"));
    m_language->setGeometry(20, top + 20, 220, 30);
    m_language->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    // Entry 0 means no language of their own. The languages follow it, so each index is one more
    // than the enum value; this holds only while Languages::all() lists them in enum order from 0.
    m_language->addItem(QString::fromUtf8("— (come sempre, in italiano)"));
    for (Languages::Language l : Languages::all())
        m_language->addItem(Languages::nativeName(l));
    caption(this, QStringLiteral("Lingua dei messaggi:"), QRect(20, top, 480, 18), m_language);
    m_language->setAccessibleName(QStringLiteral("Lingua dei messaggi:"));
    m_language->setToolTip(QStringLiteral("La lingua della conferma, del promemoria, della richiesta di caparra e "
                                          "delle risposte a questo cliente."));
    m_languageNote = new QLabel(this);
    m_languageNote->setObjectName(QStringLiteral("lblLinguaProposta"));
    m_languageNote->setGeometry(252, top + 20, 248, 30);
    m_languageNote->setWordWrap(true);
    m_languageNote->setFont(Look::font(QStringLiteral("Verdana"), 10));
    m_languageNote->setStyleSheet(QStringLiteral("color: #1b365d;"));
    // Puts the combo between the tags and Salva, which the constructor had chained directly.
    setTabOrder(m_tags->edit(), m_language);
    setTabOrder(m_language, findChild<QPushButton*>(QStringLiteral("btnSalva")));
    // activated comes only from a choice by the user, not from setCurrentIndex, so the note
    // written by setLanguage stays until somebody picks an entry.
    connect(m_language, &QComboBox::activated, m_languageNote, &QLabel::clear);
}

// A stored language wins over the guess. The guess is shown only when nothing is stored, and
// m_openedLanguage keeps the stored value, so a proposal on show counts as a change to be saved.
void TfrmProfilo::setLanguage(std::optional<Languages::Language> stored, const QString& guessedFrom,
                              std::optional<Languages::Language> guess) {
    m_openedLanguage = stored;
    const auto shown = stored ? stored : guess;
    // The enum value 2 is shown at index 3, and language() turns index 3 back into 2; none is
    // index 0.
    m_language->setCurrentIndex(shown ? int(*shown) + 1 : 0);
    m_languageNote->setText(!stored && guess ? QStringLiteral("Proposta %1: Salva la tiene.").arg(guessedFrom)
                                             : QString());
}

// Index 0, and the -1 of a combo without a selection, both give none.
std::optional<Languages::Language> TfrmProfilo::language() const {
    const int i = m_language->currentIndex();
    return i > 0 ? std::optional<Languages::Language>(Languages::Language(i - 1)) : std::nullopt;
}

// Asks only when a field differs from what the window opened with. No is the default answer, and
// anything but Yes keeps the window open with its entries.
void TfrmProfilo::leave() {
    if ((profile() != m_opened || tags() != m_openedTags || language() != m_openedLanguage) &&
        Dialogs::show(
            this, Dialogs::Kind::Confirmation,
            QStringLiteral("Le modifiche al profilo di %1 non sono salvate. Uscire senza salvarle?").arg(m_customer),
            Dialogs::Buttons(Dialogs::Yes) | Dialogs::No, Dialogs::No) != Dialogs::Yes)
        return;
    reject();
}

// The values are given by position, so their order must follow CustomerProfile. The two check
// boxes are both bool: swapping them would still compile and would exchange VIP and refused.
CustomerProfile TfrmProfilo::profile() const {
    return {m_allergies->toPlainText().trimmed(), m_vip->isChecked(), m_refuse->isChecked(),
            Trimmed(m_refuseNote->text()), Trimmed(m_note->text())};
}

void TfrmProfilo::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, Look::steelBlue(), Qt::white);
}

namespace {
// Each pair goes in with the stored value first and the one from the window second. The two flags
// are turned into words so that they can stand in the same kind of line as the texts.
SaveGuard::StaleChoice askProfile(QWidget* owner, const QString& name, const CustomerProfile& theirs,
                                  const CustomerProfile& ours) {
    const auto yesNo = [](bool on) { return on ? QStringLiteral("s\u00ec") : QStringLiteral("no"); };
    QStringList lines;
    RowQuestion::addLine(lines, QStringLiteral("Allergie e intolleranze"), theirs.allergies, ours.allergies);
    RowQuestion::addLine(lines, QStringLiteral("Cliente VIP"), yesNo(theirs.vip), yesNo(ours.vip));
    RowQuestion::addLine(lines, QStringLiteral("Da non accettare"), yesNo(theirs.refuse), yesNo(ours.refuse));
    RowQuestion::addLine(lines, QString::fromUtf8("Perché non accettarlo"), theirs.refuseNote, ours.refuseNote);
    RowQuestion::addLine(lines, QStringLiteral("Note sul cliente"), theirs.note, ours.note);
    return RowQuestion::ask(owner,
                            QString::fromUtf8("Il profilo di %1 è stato modificato su un altro computer dopo che "
                                              "l'avete aperto.")
                                .arg(name),
                            lines);
}
} // namespace

// Reads the customer's rows, then shows the window until it is left or its entries are settled. A
// save has three steps in this order: tags, language, profile. Each compares with what was loaded,
// and a conflict in the tags or the profile can bring the window back. Returns true when something
// was written, or when values from elsewhere replaced the loaded ones.
bool ProfileWindow::edit(QWidget* owner, const QString& customer, const QString& telephone) {
    // The same simplification as in GuestLanguage::of, so that both reach the same key: outer
    // spaces go and inner runs become one space.
    const QString name = customer.simplified();
    const QByteArray key = CustomerKey::ofCustomer(name);
    if (key.isEmpty()) {
        Dialogs::warning(owner, QStringLiteral("Attenzione: per il profilo del cliente è necessario indicare il nome "
                                               "del cliente."));
        return false;
    }
    const QString folder = AppEnv::dataFolder();
    CustomerProfile profile;
    QStringList tags;
    std::optional<Languages::Language> language;
    bool canSave = true;
    {
        // The block closes this store before the window opens, so it is not held while the user is
        // typing.
        Store store(folder, Store::Need::Read);
        if (!store.problem().isEmpty() && Store::firstTelling(store.problem()))
            Dialogs::warning(owner, store.problem());
        // A store that does not exist yet is no obstacle to saving; one that exists must be
        // writable.
        canSave = store.state() == Store::State::Absent || store.canWrite();
        try {
            if (store.canRead()) {
                profile = Profiles::get(store.db(), key);
                tags = CustomerTags::get(store.db(), key);
                language = CustomerLanguage::get(store.db(), key);
            }
        } catch (const StoreError&) {
            // Fields that could not be read show as blank or unticked. With Salva disabled those
            // blanks cannot be written over the real profile.
            canSave = false;
        }
    }
    // loaded: the profile as the store had it when the window was filled; a save compares with it, so
    // that what another computer saved meanwhile is never silently replaced.
    CustomerProfile loaded = profile;
    // What the next window is filled with. It equals loaded at first, and parts from it when the
    // user goes back to unsaved entries after a question.
    CustomerProfile shown = profile;
    QStringList loadedTags = tags;
    QStringList shownTags = tags;
    // Once true it stays true, so leaving a later window without saving still reports what an
    // earlier pass did.
    bool changed = false;
    const auto guess = GuestLanguage::guess(telephone);
    for (;;) {
        TfrmProfilo window(owner, name, shown, canSave);
        window.showTags(shownTags);
        window.setLanguage(language, guess ? guess->from : QString(),
                           guess ? std::optional(guess->language) : std::nullopt);
        // Ends here when the window was left, or accepted with nothing different from the store's
        // values. A proposed language still on show differs from a stored none, so Salva goes on
        // and writes it.
        if (Modal::exec(&window) != QDialog::Accepted ||
            (window.profile() == loaded && window.tags() == loadedTags && window.language() == language))
            return changed;
        const CustomerProfile ours = window.profile();
        const QStringList ourTags = window.tags();
        // Opened anew for each attempt, after the window has closed.
        Store store(folder, Store::Need::Write);
        if (!store.canWrite()) {
            Dialogs::error(owner, store.problem());
            return changed;
        }
        try {
            // The tags are rows of their own: written, or asked about, before the rest of the profile.
            if (ourTags != loadedTags) {
                // Gives nothing when the tags were written, else the tags found in the store. With
                // loaded "a", ours "a, b" and "a, c" found there, the question sets "a, c" against
                // "a, b".
                if (const auto theirTags = CustomerTags::setIfUnchanged(store.db(), key, loadedTags, ourTags)) {
                    QStringList lines;
                    RowQuestion::addLine(lines, QStringLiteral("Etichette"), theirTags->join(QStringLiteral(", ")),
                                         ourTags.join(QStringLiteral(", ")));
                    switch (RowQuestion::ask(owner,
                                             QString::fromUtf8("Le etichette di %1 sono state modificate su un altro "
                                                               "computer dopo che avete aperto il profilo.")
                                                 .arg(name),
                                             lines)) {
                    case SaveGuard::StaleChoice::Overwrite:
                        CustomerTags::set(store.db(), key, ourTags);
                        break;
                    case SaveGuard::StaleChoice::Reload:
                        // Their tags become both the shown ones and the basis of the next
                        // comparison, while the rest of what was typed is kept for the next
                        // window.
                        loadedTags = shownTags = *theirTags;
                        shown = ours;
                        changed = true;
                        // Goes on with the outer loop, not the switch: the window opens again and
                        // the profile step below is not reached.
                        continue;
                    case SaveGuard::StaleChoice::Cancel:
                        // loadedTags stays as it was, so saving again meets the same difference
                        // and asks again, unless the store has the loaded tags back.
                        shown = ours;
                        shownTags = ourTags;
                        continue;
                    }
                }
                // The basis moves on to what was just written. If the profile step brings the
                // window back, the next save would otherwise take these tags for a change made
                // elsewhere.
                loadedTags = shownTags = ourTags;
                changed = true;
            }
            // The language on its own row: one changed meanwhile elsewhere is told, and stays theirs.
            if (window.language() != language) {
                // There are two levels of none here: an empty result means the choice was written,
                // while a result holding no language means that it was removed elsewhere.
                const auto theirs = CustomerLanguage::setIfUnchanged(store.db(), key, language, window.language());
                if (theirs)
                    Dialogs::warning(owner, QStringLiteral("La lingua dei messaggi di %1 è stata cambiata su un altro "
                                                           "computer (ora: %2): la vostra scelta non è stata salvata.")
                                                .arg(name, theirs->language ? Languages::nativeName(*theirs->language)
                                                                            : QStringLiteral("nessuna")));
                // Either way this is now the store's value, which the next window shows and the
                // next save compares with.
                language = theirs ? theirs->language : window.language();
                changed = true;
            }
            // Only the tags or the language differed, so there is no profile to write and no
            // question to ask.
            if (ours == loaded)
                return changed;
            // Nothing comes back when the store still had loaded and ours was written; otherwise
            // the profile found there, for the question below.
            const auto theirs = Profiles::setIfUnchanged(store.db(), key, loaded, ours);
            if (!theirs)
                return true;
            switch (askProfile(owner, name, *theirs, ours)) {
            case SaveGuard::StaleChoice::Overwrite:
                Profiles::set(store.db(), key, ours);
                return true;
            case SaveGuard::StaleChoice::Reload: // the window again, with theirs
                // What was typed in the profile fields is dropped here; their version is shown and
                // becomes the basis of the next save.
                loaded = shown = *theirs;
                changed = true;
                break;
            case SaveGuard::StaleChoice::Cancel: // the window again, with ours, nothing written
                // loaded is left alone, so the next save compares with the old profile and asks
                // again while the store's differs from it.
                shown = ours;
                shownTags = ourTags;
                break;
            }
        } catch (const StoreError& e) {
            // Can come from any of the three steps. The window does not open again, and changed
            // tells the caller whether an earlier step had already gone through.
            Dialogs::error(owner, Store::failureText(e));
            return changed;
        }
    }
}
