// Impostazioni's Serate and Messaggi pages on the real window (offscreen): an event typed in its
// fields and saved whole, bad input refused at its field with nothing saved, the message texts per
// language kept only where the restaurant changed ours, the languages offered, and what is wrong with
// a text refused at the text.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "settings/Impostazioni.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <functional>

using Languages::Language;
using Messages::Kind;

namespace {
// Searches all descendants of the window by object name and by type, so a widget of another class
// under the same name counts as not found. A miss ends the whole program through qFatal, which is
// why callers use the pointer without testing it. The default QWidget is enough where a widget is
// only clicked or given focus.
template <typename T = QWidget> T* child(QWidget* window, const QString& name) {
    T* w = window->findChild<T*>(name);
    if (!w)
        qFatal("no %s", qPrintable(name));
    return w;
}

// Opens the settings window by a click on the start window and runs fn inside it. The handler has
// to be registered before the click, because the dialog is met while the click is being handled.
// Callers first set up a ProgramSandbox and a WindowSetGuard. A failed check inside fn leaves only
// fn, and the test function goes on after this call.
void withWindow(const std::function<void(TfrmImpostazioni*)>& fn) {
    bool ran = false;
    Modal::onNext([&](QDialog* dialog) {
        auto* window = qobject_cast<TfrmImpostazioni*>(dialog);
        QVERIFY(window);
        QApplication::setActiveWindow(window);
        // Focus checks need this: QApplication::focusWidget() reports a widget only in the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Set only once the dialog is the expected one and active, so the check after the click
        // fails if no dialog came, another one did, or activation timed out.
        ran = true;
        fn(window);
    });
    QTest::mouseClick(child(frmAvvio, QStringLiteral("imgImpostazioni")), Qt::LeftButton);
    QVERIFY(ran);
}

// The page by its title, as the owner finds it.
void showPage(TfrmImpostazioni* w, const QString& title, Settings::Section expected) {
    // Tabs are matched by title and not by index, so moving a page does not disturb the callers.
    // With no match the current tab stays and the comparison below reports both titles. The
    // section check then ties the title to the enum value the window itself reports.
    auto* tabs = child<QTabWidget>(w, QStringLiteral("tabSezioni"));
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == title)
            tabs->setCurrentIndex(i);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), title);
    QCOMPARE(w->section(), expected);
}

void type(QWidget* w, const char* name, const QString& text) {
    auto* edit = child<QLineEdit>(w, QString::fromLatin1(name));
    // With everything selected, the first key replaces the old content. An empty text sends no key
    // and so leaves the field as it was; a test that wants an empty field must clear it itself.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Hands over the box texts and clears the record, so a second call returns only boxes shown since
// the first. An empty list means that no box appeared.
QStringList boxTexts() {
    QStringList texts;
    for (const Dialogs::Shown& s : Dialogs::shown())
        texts << s.text;
    Dialogs::clearShown();
    return texts;
}

// Loads the settings from the sandbox folder afresh, so the checks see what was written and not
// what the window holds in memory.
Settings::All stored(const ProgramSandbox& sandbox) {
    return SettingsStore::loadFrom(sandbox.folder()).settings;
}

// San Valentino at dinner, as the owner types it.
void typeValentine(TfrmImpostazioni* w) {
    // The event is added first, since the fields filled below are those of this new event.
    QTest::mouseClick(child(w, QStringLiteral("cmdAggiungiSerata")), Qt::LeftButton);
    type(w, "txtSerataNome", QStringLiteral("San Valentino"));
    type(w, "txtSerataData", QStringLiteral("14/02/2022"));
    child<QComboBox>(w, QStringLiteral("cboSerataPasto"))->setEditText(QStringLiteral("Cena"));
    type(w, "txtSerataDalle", QStringLiteral("20:00"));
    // The dot is deliberate: 23.30 must be read as an hour like 23:30, saved as 1410 minutes and
    // shown again with a colon.
    type(w, "txtSerataAlle", QStringLiteral("23.30"));
    type(w, "txtSerataCoperti", QStringLiteral("40"));
    type(w, "txtSerataPrezzo", QStringLiteral("45,50"));
    auto* menu = child<QPlainTextEdit>(w, QStringLiteral("txtSerataMenu"));
    menu->setFocus();
    QTest::keyClicks(menu, QStringLiteral("Antipasto: tartare"));
    QTest::keyClick(menu, Qt::Key_Return);
    // The two spaces before pesce are deliberate: the saved choice must be trimmed, and the menu
    // shown on reopening has a single space.
    QTest::keyClicks(menu, QStringLiteral("Secondo: carne,  pesce"));
    QTest::keyClick(menu, Qt::Key_Return);
    // A line without a colon gives a course whose only choice has the course's own name, here
    // Dolce with the choice Dolce.
    QTest::keyClicks(menu, QStringLiteral("Dolce"));
}
} // namespace

// QtTest runs the private slots as tests, with a slot ending in _data supplying the rows for its
// namesake. Each test makes its own sandbox and then its own window guard; being declared second,
// the guard is destroyed first, so the sandbox outlasts it.
class OccasionPagesTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so no tellings remembered by
    // Store pass from one to the next.
    void init() { Store::forgetTellings(); }

    // The pages stand after Telefono and before Richieste.
    void pagesInTheirPlace() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        withWindow([](TfrmImpostazioni* w) {
            auto* tabs = child<QTabWidget>(w, QStringLiteral("tabSezioni"));
            QStringList titles;
            for (int i = 0; i < tabs->count(); ++i)
                titles << tabs->tabText(i);
            // Compares from Telefono to the end: a page added after it must be entered here, while
            // the pages before it are not looked at.
            QCOMPARE(titles.mid(titles.indexOf(QStringLiteral("Telefono"))),
                     (QStringList{"Telefono", "Pianta", "Caparre", "Etichette", "Serate", "Messaggi", "Richieste"}));
            // A change not saved is asked about by the page's title.
            showPage(w, QStringLiteral("Serate"), Settings::Section::Events);
            // Adding an event, with no field filled, is already enough to count as an unsaved
            // change.
            QTest::mouseClick(child(w, QStringLiteral("cmdAggiungiSerata")), Qt::LeftButton);
            // The answer is queued before the click, because the question is asked while the click
            // on cmdEsci is being handled.
            Dialogs::queueAnswer(Dialogs::No);
            QTest::mouseClick(child(w, QStringLiteral("cmdEsci")), Qt::LeftButton);
            QCOMPARE(boxTexts(), QStringList{"Le modifiche alla sezione \"Serate\" non sono salvate. Uscire senza "
                                             "salvarle?"});
        });
    }

    // Typed in the fields, the event is saved whole; reopened, the fields show it as saved.
    void anEventIsSavedAndShownAgain() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        withWindow([&](TfrmImpostazioni* w) {
            showPage(w, QStringLiteral("Serate"), Settings::Section::Events);
            typeValentine(w);
            child<QCheckBox>(w, QStringLiteral("chkSerataCaparra"))->setChecked(true);
            QTest::mouseClick(child(w, QStringLiteral("cmdSalva")), Qt::LeftButton);
            // A successful save raises no box; it is reported in the panInfo label instead.
            QCOMPARE(boxTexts(), QStringList{});
            QCOMPARE(child<QLabel>(w, QStringLiteral("panInfo"))->text(),
                     QStringLiteral("Serate: impostazioni salvate."));
        });
        const Settings::All all = stored(sandbox);
        QCOMPARE(int(all.events.size()), 1);
        const Settings::Event& e = all.events[0];
        QCOMPARE(e.name, QStringLiteral("San Valentino"));
        QCOMPARE(e.date, QDate(2022, 2, 14));
        QCOMPARE(e.meal, QStringLiteral("Cena"));
        // Hours are kept as minutes from midnight: 20:00 is 1200 and 23:30 is 1410.
        QCOMPARE(e.starts, 20 * 60);
        QCOMPARE(e.ends, 23 * 60 + 30);
        QCOMPARE(e.coversLimit, std::optional<int>(40));
        // The price is kept in whole cents, so 45,50 becomes 4550. The qint64 is there because
        // QCOMPARE wants the same type on both sides.
        QCOMPARE(e.priceCents, qint64(4550));
        // The ticked box is stored as a name, not as a yes or no.
        QCOMPARE(e.deposit, QStringLiteral("Caparre"));
        // One course for each typed line: the part before the colon is its name, the part after it
        // is split at the commas into choices.
        const std::vector<Settings::Course> menu = {{QStringLiteral("Antipasto"), {QStringLiteral("tartare")}},
                                                    {QStringLiteral("Secondo"), {"carne", "pesce"}},
                                                    {QStringLiteral("Dolce"), {QStringLiteral("Dolce")}}};
        QCOMPARE(e.menu, menu);

        // A second window, filled from the saved settings. The fields are read without choosing a
        // row first, so the first event must already be shown on opening.
        withWindow([](TfrmImpostazioni* w) {
            auto* list = child<QListWidget>(w, QStringLiteral("lstSerate"));
            QCOMPARE(list->count(), 1);
            QCOMPARE(list->item(0)->text(), QStringLiteral("14/02/2022 Cena · San Valentino"));
            QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtSerataPrezzo"))->text(), QStringLiteral("45,50"));
            QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtSerataAlle"))->text(), QStringLiteral("23:30"));
            QCOMPARE(child<QPlainTextEdit>(w, QStringLiteral("txtSerataMenu"))->toPlainText(),
                     QStringLiteral("Antipasto: tartare\nSecondo: carne, pesce\nDolce"));
            // Taken away and saved: no event is left.
            showPage(w, QStringLiteral("Serate"), Settings::Section::Events);
            // No row is clicked here either: the button takes away the event that is current on
            // opening.
            QTest::mouseClick(child(w, QStringLiteral("cmdTogliSerata")), Qt::LeftButton);
            QTest::mouseClick(child(w, QStringLiteral("cmdSalva")), Qt::LeftButton);
        });
        QVERIFY(stored(sandbox).events.empty());
    }

    // What cannot be read, or breaks a rule, is refused at its field and nothing is saved.
    void badInputIsRefusedAtItsField_data() {
        // Each row spoils one field of the otherwise valid San Valentino event, so the message can
        // come only from that field. Column names must match those fetched in the test below.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Well formed, but February has no 31st: the calendar is checked and not just the pattern.
        QTest::newRow("date") << "txtSerataData"
                              << "31/02/2022"
                              << "La data della serata «San Valentino» non è valida: scrivetela come 14/02/2026.";
        QTest::newRow("hour") << "txtSerataDalle"
                              << "25:00"
                              << "L'ora d'inizio della serata «San Valentino» non è valida: scrivetela come 20:00.";
        QTest::newRow("limit") << "txtSerataCoperti"
                               << "quaranta"
                               << "Il limite di coperti della serata «San Valentino» non è un numero: scrivete "
                                  "quanti coperti prende, o lasciatelo vuoto.";
        // Zero can be read as a number, so it gets another message than quaranta. An empty field
        // is the way to say there is no limit.
        QTest::newRow("zero limit") << "txtSerataCoperti"
                                    << "0"
                                    << "Il limite di coperti della serata «San Valentino» deve essere almeno 1: "
                                       "lasciatelo vuoto per non avere limiti.";
        // Three decimals would make 4550.5 cents, which whole cents cannot hold, so the price is
        // refused and not rounded.
        QTest::newRow("price") << "txtSerataPrezzo"
                               << "45,505"
                               << "Il prezzo a persona della serata «San Valentino» non si legge: scrivetelo in "
                                  "euro, per esempio 35 o 35,50.";
        // Without a name to quote, the message points to the event by its row, counted from 1.
        QTest::newRow("no name") << "txtSerataNome"
                                 << ""
                                 << "La serata della riga 1 non ha nome: scrivete come la chiamate (per esempio "
                                    "San Valentino).";
        // An empty date is told apart from one that cannot be read: this message asks for the day,
        // the one for 31/02/2022 shows how to write it.
        QTest::newRow("no date") << "txtSerataData"
                                 << ""
                                 << "La serata «San Valentino» non ha una data valida: indicate il giorno della "
                                    "serata.";
    }
    void badInputIsRefusedAtItsField() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        withWindow([&](TfrmImpostazioni* w) {
            showPage(w, QStringLiteral("Serate"), Settings::Section::Events);
            typeValentine(w);
            auto* edit = child<QLineEdit>(w, field);
            // Cleared explicitly, so that the rows with an empty text really leave the field
            // empty.
            edit->clear();
            QTest::keyClicks(edit, text);
            // Focus is moved away first, so that finding it on the field afterwards shows that the
            // refusal put it there.
            child(w, QStringLiteral("lstSerate"))->setFocus();
            QTest::mouseClick(child(w, QStringLiteral("cmdSalva")), Qt::LeftButton);
            QCOMPARE(boxTexts(), QStringList{message});
            QCOMPARE(QApplication::focusWidget(), edit);
        });
        // The sandbox starts without a store file, so its absence shows that not even part of the
        // settings was written.
        QVERIFY(!QFile::exists(Store::pathIn(sandbox.folder())));
    }

    // A choice with a number in it would be counted as one: refused at the menu.
    void aChoiceWithDigitsIsRefusedAtTheMenu() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        withWindow([&](TfrmImpostazioni* w) {
            showPage(w, QStringLiteral("Serate"), Settings::Section::Events);
            typeValentine(w);
            auto* menu = child<QPlainTextEdit>(w, QStringLiteral("txtSerataMenu"));
            // Replaces the whole typed menu. Only the second choice breaks the rule, and the
            // message must quote that one and not carne.
            menu->setPlainText(QStringLiteral("Secondo: carne, 2 pesce"));
            child(w, QStringLiteral("lstSerate"))->setFocus();
            QTest::mouseClick(child(w, QStringLiteral("cmdSalva")), Qt::LeftButton);
            const QStringList texts = boxTexts();
            QCOMPARE(texts.size(), 1);
            // Only the start is compared, which names the choice and the event; on a failure the
            // full text is printed.
            QVERIFY2(texts[0].startsWith(QStringLiteral("La scelta «2 pesce» della serata «San Valentino»")),
                     qPrintable(texts[0]));
            QCOMPARE(QApplication::focusWidget(), menu);
        });
    }

    // Our texts are shown; only a text the owner changed is kept as theirs; a language taken away is
    // no longer offered; Italian cannot be.
    void messageTextsAndLanguages() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        withWindow([&](TfrmImpostazioni* w) {
            showPage(w, QStringLiteral("Messaggi"), Settings::Section::Messages);
            QVERIFY(!child<QCheckBox>(w, QStringLiteral("chkLingua_it"))->isEnabled());
            auto* kind = child<QComboBox>(w, QStringLiteral("cboMessaggio"));
            auto* language = child<QComboBox>(w, QStringLiteral("cboLinguaMessaggio"));
            auto* text = child<QPlainTextEdit>(w, QStringLiteral("txtMessaggio"));
            // The position in this list is used as the Kind value throughout, so the items must
            // stay in the order of the enum. The same holds for the language list and Language.
            QCOMPARE(kind->itemText(0), QStringLiteral("Conferma per e-mail"));
            QCOMPARE(kind->itemText(3), QStringLiteral("Richiesta di caparra"));
            language->setCurrentIndex(int(Language::English));
            QVERIFY(text->toPlainText().startsWith(QStringLiteral("Dear Guest, we are pleased")));
            // The kind is still at position 0, so this changes the English confirmation e-mail.
            // The edit has to survive the moves to other kinds and languages below, as Salva is
            // pressed only at the end.
            text->setPlainText(QStringLiteral("Dear {nome}, see you on {data} at {ora}."));
            // Looked at and left as it is: the German reminder stays ours.
            kind->setCurrentIndex(int(Kind::Reminder));
            language->setCurrentIndex(int(Language::German));
            QVERIFY(text->toPlainText().startsWith(QStringLiteral("Guten Tag {nome}")));
            // The Italian reminder is Il ristorante's, to read here.
            language->setCurrentIndex(int(Language::Italian));
            // This one text belongs to another page's setting, so it is shown from there and
            // cannot be edited here.
            QVERIFY(text->isReadOnly());
            QCOMPARE(text->toPlainText(), Settings::defaultReminder());
            child<QCheckBox>(w, QStringLiteral("chkLingua_es"))->setChecked(false);
            QTest::mouseClick(child(w, QStringLiteral("cmdSalva")), Qt::LeftButton);
            QCOMPARE(boxTexts(), QStringList{});
        });
        const Messages::Texts texts = stored(sandbox).messages;
        // Spanish, unticked above, is gone, and the others keep their order.
        QCOMPARE(texts.offered,
                 (std::vector<Language>{Language::Italian, Language::English, Language::German, Language::French}));
        // Several texts were shown but one was changed, so there is a single entry, under its kind
        // and language.
        QCOMPARE(int(texts.own.size()), 1);
        QCOMPARE(texts.own.at({Kind::ConfirmationEmail, Language::English}),
                 QStringLiteral("Dear {nome}, see you on {data} at {ora}."));

        // Reopened: the changed text shows, Testo predefinito puts ours back, and saving drops theirs.
        withWindow([&](TfrmImpostazioni* w) {
            showPage(w, QStringLiteral("Messaggi"), Settings::Section::Messages);
            QVERIFY(!child<QCheckBox>(w, QStringLiteral("chkLingua_es"))->isChecked());
            child<QComboBox>(w, QStringLiteral("cboLinguaMessaggio"))->setCurrentIndex(int(Language::English));
            auto* text = child<QPlainTextEdit>(w, QStringLiteral("txtMessaggio"));
            QCOMPARE(text->toPlainText(), QStringLiteral("Dear {nome}, see you on {data} at {ora}."));
            // The button only puts the default back in the field; the stored text goes when Salva
            // finds it equal to the default, as the empty list at the end shows.
            QTest::mouseClick(child(w, QStringLiteral("cmdTestoPredefinito")), Qt::LeftButton);
            QCOMPARE(text->toPlainText(), Messages::defaultText(Kind::ConfirmationEmail, Language::English));
            QTest::mouseClick(child(w, QStringLiteral("cmdSalva")), Qt::LeftButton);
        });
        QVERIFY(stored(sandbox).messages.own.empty());
    }

    // A placeholder that does not exist is refused at its text, which is shown.
    void aBadTextIsRefusedAtTheText() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        withWindow([&](TfrmImpostazioni* w) {
            showPage(w, QStringLiteral("Messaggi"), Settings::Section::Messages);
            auto* kind = child<QComboBox>(w, QStringLiteral("cboMessaggio"));
            auto* language = child<QComboBox>(w, QStringLiteral("cboLinguaMessaggio"));
            auto* text = child<QPlainTextEdit>(w, QStringLiteral("txtMessaggio"));
            kind->setCurrentIndex(int(Kind::RequestDeclined));
            language->setCurrentIndex(int(Language::French));
            // The French text uses {prenom}, which is not among the known placeholders; the name
            // is written {nome} in every language.
            text->setPlainText(QStringLiteral("Bonjour {prenom}"));
            kind->setCurrentIndex(0); // elsewhere when Salva is pressed
            language->setCurrentIndex(0);
            QTest::mouseClick(child(w, QStringLiteral("cmdSalva")), Qt::LeftButton);
            const QStringList texts = boxTexts();
            QCOMPARE(texts.size(), 1);
            // The message names kind and language in words, since the text at fault is not the one
            // on screen when Salva is pressed.
            QVERIFY2(texts[0].startsWith(QStringLiteral("Il segnaposto {prenom} del testo della risposta che "
                                                        "rifiuta una richiesta in francese non esiste")),
                     qPrintable(texts[0]));
            // The refusal has to move both lists back from position 0 to the faulty text before
            // giving it the focus; otherwise the owner would be looking at a text with nothing
            // wrong.
            QCOMPARE(kind->currentIndex(), int(Kind::RequestDeclined));
            QCOMPARE(language->currentIndex(), int(Language::French));
            QCOMPARE(QApplication::focusWidget(), text);
        });
        QVERIFY(!QFile::exists(Store::pathIn(sandbox.folder())));
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// the class because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(OccasionPagesTest)
#include "OccasionPages.moc"
