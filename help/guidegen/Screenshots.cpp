// The guide's pictures of the real windows, taken offscreen.
#include "help/guidegen/Screenshots.h"

#include "app/Avvio.h"
#include "backups/Copie.h"
#include "privacy/Dati.h"
#include "settings/Impostazioni.h"
#include "reminders/Promemoria.h"
#include "waitlist/ListaAttesa.h"
#include "requests/Richieste.h"
#include "store/Requests.h"
#include "waitlist/SenzaPrenotazione.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/TScheda.h"
#include "customers/CustomerBook.h"
#include "editor/Archivio_Scadenze.h"
#include "editor/Calendario.h"
#include "editor/StampaScadenza.h"
#include "editor/Startup.h"
#include "export/ExpGiornaliere.h"
#include "export/ExpImminenti.h"
#include "export/ExpMensili.h"
#include "export/ExpScadenzario.h"
#include "help/Guida.h"
#include "help/HelpTopics.h"
#include "help/Info.h"
#include "help/Splash.h"
#include "plan/PianoSala.h"
#include "room/Sala.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "store/Reminders.h"
#include "stats/Statistiche.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/WaitingList.h"
#include "summaries/Assolti.h"
#include "summaries/Confermati.h"
#include "summaries/Scaduti.h"
#include "summaries/TrovaScadenze.h"
#include "tags/ChipField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

// The day the pictures are taken on, so that they never change with the calendar.
const QDate kToday(2025, 5, 16);

// The text of one booking as the editor's controls would hold it. The rows of kSample fill the
// members by position, and since all of them have the same type, swapping two members would still
// compile and put values under the wrong heading. Several members go to archive fields with
// unrelated names: persone is stored as Campo::Cel, tavoli as Campo::Causale and menu as
// Campo::Luogo.
struct SampleCard {
    const char16_t *data, *ore, *minuti, *avviso, *pasto, *tavoli, *richieste, *cliente, *tel, *persone, *email, *menu,
        *prezzo, *note, *assolto;
};

// A small restaurant's week: some reservations coming up, one expired, some served.
const SampleCard kSample[] = {
    {u"16/05/2025", u"20", u"30", u"2", u"Cena", u"5 e 6", u"Tavolo vicino alla finestra, un seggiolone",
     u"Rossi Mario", u"333 1234567", u"6", u"mario.rossi@esempio.it", u"Menu degustazione di pesce", u"240,00",
     u"Compleanno della figlia: torta alle 22", u"No"},
    {u"17/05/2025", u"13", u"00", u"1", u"Pranzo", u"12", u"Una persona intollerante al glutine", u"Bianchi Lucia",
     u"348 7654321", u"4", u"lucia.bianchi@esempio.it", u"Menu del giorno", u"100,00", u"", u"No"},
    {u"10/05/2025", u"21", u"00", u"1", u"Cena", u"3", u"", u"Ferrari Paolo", u"340 1112223", u"3", u"", u"Alla carta",
     u"0,00", u"", u"Sì"},
    {u"24/05/2025", u"20", u"00", u"2", u"Cena", u"Sala grande", u"Festa di laurea, musica dalle 23", u"Esposito Anna",
     u"339 5556667", u"25", u"anna.esposito@esempio.it", u"Menu pizza e bevande", u"375,00",
     u"Acconto di 100,00 versato", u"No"},
    {u"18/05/2025", u"08", u"30", u"3", u"Colazione", u"2", u"", u"Verdi Giuseppe", u"320 9998887", u"2", u"",
     u"Colazione continentale", u"24,00", u"", u"No"},
    {u"12/05/2025", u"13", u"30", u"0", u"Pranzo", u"7", u"", u"Romano Giulia", u"347 2223334", u"5", u"",
     u"Menu del giorno", u"125,00", u"Non si sono presentati", u"No"},
    {u"31/05/2025", u"19", u"30", u"7", u"Cena", u"8 e 9", u"Due vegetariani", u"Colombo Luca", u"335 4445556", u"8",
     u"luca.colombo@esempio.it", u"Menu della tradizione", u"280,00", u"", u"No"},
    {u"03/05/2025", u"12", u"45", u"0", u"Pranzo", u"Sala grande", u"", u"Ricci Elena", u"328 6667778", u"10", u"",
     u"Menu comunione", u"450,00", u"", u"Sì"},
    {u"16/05/2025", u"13", u"15", u"0", u"Pranzo", u"4", u"", u"Marino Franco", u"331 7778889", u"2", u"",
     u"Alla carta", u"0,00", u"", u"No"},
};

// The sample restaurant's rooms, tables, meals and closures.
Settings::All sampleSettings() {
    // Whatever is not set below keeps its default. The lines on meals index entries 0, 1 and 2, so
    // the defaults must bring at least three meals.
    Settings::All s = Settings::defaults();
    s.restaurant = {QStringLiteral("Trattoria Da Gino"), QStringLiteral("Via Roma 1, Bologna"),
                    QStringLiteral("051 123456"), QStringLiteral("info@dagino.example"),
                    QStringLiteral("dagino.example")};
    s.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
    // The list inside each row names other tables, and the sample keeps these links mutual: 3
    // names 4 and 4 names 3, and the same holds for 5 with 6 and 8 with 9. Renaming a table here
    // means changing its partner's list too.
    s.tables.tables = {
        {QStringLiteral("2"), QStringLiteral("Sala"), 2, 2, {}, true},
        {QStringLiteral("3"), QStringLiteral("Sala"), 2, 4, {QStringLiteral("4")}, true},
        {QStringLiteral("4"), QStringLiteral("Sala"), 2, 4, {QStringLiteral("3")}, true},
        {QStringLiteral("5"), QStringLiteral("Sala"), 4, 6, {QStringLiteral("6")}, true},
        {QStringLiteral("6"), QStringLiteral("Sala"), 4, 6, {QStringLiteral("5")}, true},
        {QStringLiteral("7"), QStringLiteral("Veranda"), 4, 6, {}, true},
        {QStringLiteral("8"), QStringLiteral("Veranda"), 4, 6, {QStringLiteral("9")}, true},
        {QStringLiteral("9"), QStringLiteral("Veranda"), 4, 6, {QStringLiteral("8")}, true},
        {QStringLiteral("12"), QStringLiteral("Sala"), 2, 4, {}, true},
        {QStringLiteral("Sala grande"), QString(), 10, 30, {}, true},
    };
    // Days count from Monday at 0, so 6 is Sunday: the first meal is closed on Sundays and, a few
    // lines on, the second on Mondays.
    s.meals[0].days[6].open = false;
    // The third meal gets a limit of 60 covers from Monday to Thursday (0 to 3) and of 80 from
    // Friday to Sunday (4 to 6).
    for (int d = 0; d < 7; ++d)
        s.meals[2].days[size_t(d)].coversLimit = d >= 4 ? 80 : 60;
    s.meals[1].days[0].open = false;
    s.closures = {{QDate(2025, 8, 11), QDate(2025, 8, 24), QStringLiteral("Ferie estive")}};
    return s;
}

// Appends the cards in the order of kSample, so with an empty folder the first card of the archive
// is the one fillEditor shows as number 1.
void writeSampleArchive(const QString& folder) {
    for (const SampleCard& c : kSample) {
        TScheda card;
        const std::pair<Campo, const char16_t*> fields[] = {
            {Campo::Data, c.data},          {Campo::OreApp, c.ore},       {Campo::MinutiApp, c.minuti},
            {Campo::Avviso, c.avviso},      {Campo::Tipologia, c.pasto},  {Campo::Causale, c.tavoli},
            {Campo::Dettagli, c.richieste}, {Campo::Contatto, c.cliente}, {Campo::Tel, c.tel},
            {Campo::Cel, c.persone},        {Campo::Email, c.email},      {Campo::Luogo, c.menu},
            {Campo::Importo, c.prezzo},     {Campo::Note, c.note},        {Campo::Ottemperata, c.assolto},
        };
        for (const auto& [field, text] : fields)
            card.set(field, QStringView(text));
        // The hour is kept twice, in its two parts and joined: "20" and "30" also give "20:30".
        // The joined text has no member in SampleCard, so it is derived here and cannot disagree
        // with the parts.
        card.set(Campo::Ora, QString::fromUtf16(c.ore) + QLatin1Char(':') + QString::fromUtf16(c.minuti));
        Archivio::append(folder, card);
    }
}

// Puts the first sample card into the editor's controls by their names, as a user would have typed it.
// A control the editor does not have (yet) is simply left out.
void fillEditor(QWidget* editor) {
    // The same card that writeSampleArchive appends first, so what the editor shows agrees with
    // the archive behind it.
    const SampleCard& c = kSample[0];
    const std::pair<const char*, const char16_t*> fields[] = {
        {"txtData", c.data},       {"txtOreApp", c.ore},     {"txtMinutiApp", c.minuti},   {"txtAvviso", c.avviso},
        {"txtTipologia", c.pasto}, {"txtCausale", c.tavoli}, {"txtDettagli", c.richieste}, {"txtContatto", c.cliente},
        {"txtTel", c.tel},         {"txtCel", c.persone},    {"txtEmail", c.email},        {"txtLuogo", c.menu},
        {"txtImporto", c.prezzo},  {"txtNote", c.note},
    };
    // Each name is looked up first as a line edit, then as a combo box. Setting the text of a line
    // edit also clears its modified mark, so a second call undoes what was typed in between.
    for (const auto& [name, text] : fields) {
        const QString value = QString::fromUtf16(text);
        if (auto* edit = editor->findChild<QLineEdit*>(QLatin1String(name)))
            edit->setText(value);
        else if (auto* combo = editor->findChild<QComboBox*>(QLatin1String(name)))
            combo->setCurrentText(value);
    }
    // The position is only a label here: no card is loaded, and the number is written to match the
    // first card of the archive.
    if (auto* position = editor->findChild<QLabel*>(QStringLiteral("lblPosizione")))
        position->setText(QStringLiteral("1"));
}

// Replaces the whole text of the named field, and does nothing when the window has no line edit of
// that name. The picture is then still taken, with the field as it was.
void typeInto(QWidget* window, const char* name, const QString& text) {
    if (auto* edit = window->findChild<QLineEdit*>(QLatin1String(name)))
        edit->setText(text);
}

// Handling an event can post others, such as a layout followed by a repaint, hence several passes.
// This does not wait for work on other threads: callers that depend on it poll for its end
// themselves.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Any modal window that a window opens while it is photographed closes again at once: nobody is
// there to answer it.
struct NoModalWaits {
    // The handlers take the dialog and do nothing with it. They are registered before the window
    // is built, so they are in place for anything its constructor or show handler opens.
    NoModalWaits() {
        for (int i = 0; i < 8; ++i)
            Modal::onNext([](QDialog*) {});
    }
    // Acts on the state shared by all of Modal, not only on this object's handlers, so two of
    // these objects must not overlap. In takeScreenshots each lives in a scope of its own.
    ~NoModalWaits() { Modal::clear(); }
};

// The window as the user sees it: its client area under a title bar with its caption, and the
// minimise and close boxes on the two main windows.
QImage framed(QWidget* window, bool mainWindow) {
    // Grabbing a widget renders it without the system's frame, which is why the title bar is drawn
    // by hand below. The pixmap is measured in device pixels.
    const QPixmap client = window->grab();
    const qreal dpr = client.devicePixelRatio();
    // Back to the units the window is laid out in: at a scale of 2 a window of 400 by 300 is
    // grabbed as 800 by 600, and this gives 400 by 300 again.
    const QSize logical = (QSizeF(client.size()) / dpr).toSize();
    constexpr int bar = 28, border = 1;
    // The title bar already includes the top border, so the height adds the border once and the
    // width twice: 400 by 300 becomes 402 by 329, which at a scale of 2 is 804 by 658 pixels.
    QImage image(QSize(logical.width() + 2 * border, logical.height() + bar + border) * dpr, QImage::Format_RGB32);
    // With the ratio set before the painter is opened, all the drawing below can use logical units
    // and still fill every pixel.
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(0, 0, logical.width() + 2 * border, logical.height() + bar + border);
    // A new image has undefined contents, so everything is filled first. What the title strip and
    // the client area leave uncovered of this colour becomes the one-unit border.
    p.fillRect(whole, QColor(0x5a, 0x6b, 0x7c));
    QLinearGradient title(0, 0, 0, bar);
    title.setColorAt(0, QColor(0xf4, 0xf6, 0xf9));
    title.setColorAt(1, QColor(0xdc, 0xe3, 0xea));
    p.fillRect(QRectF(border, border, logical.width(), bar - border), title);
    QFont font(QStringLiteral("Arial"));
    // Lets Qt choose another sans-serif face where Arial is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(0x20, 0x20, 0x20));
    // The text must stop before the boxes: for a client 400 wide it is cut at 332, while the
    // minimise line starts at 339.
    p.drawText(QRectF(12, 0, logical.width() - 80, bar), Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
    if (mainWindow) {
        const qreal right = logical.width() + border;
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.4));
        p.drawLine(QPointF(right - 62, bar / 2.0 + 4), QPointF(right - 52, bar / 2.0 + 4)); // minimise
        p.drawLine(QPointF(right - 22, bar / 2.0 - 5), QPointF(right - 12, bar / 2.0 + 5)); // close
        p.drawLine(QPointF(right - 22, bar / 2.0 + 5), QPointF(right - 12, bar / 2.0 - 5));
    }
    // The pixmap carries its own pixel ratio, so it is drawn at its logical size and keeps its
    // full sharpness.
    p.drawPixmap(QPointF(border, bar), client);
    return image;
}

// Shows a window as its opener would (its show handler runs), photographs it and closes it.
template <typename Window> QImage shoot(QWidget* owner, const std::function<void(Window&)>& prepare = {}) {
    // Declared before the window so that it is destroyed after it, and dialogs opened while the
    // window closes are covered as well.
    NoModalWaits noWaits;
    Window window(owner);
    window.show();
    settle();
    // Runs only after the window has been shown and has settled, so its show handler cannot
    // overwrite what is typed or selected here. The second settling lets the results be painted.
    if (prepare) {
        prepare(window);
        settle();
    }
    // Taken while the window is still open, then the window is closed and the events of closing
    // are handled before the next one appears.
    QImage image = framed(&window, false);
    window.close();
    settle();
    return image;
}

} // namespace

// Needs a QApplication to exist already. The program folder, the day and the clocks of some
// windows are global settings, so the order of the steps matters: the archive is written before
// the windows are created, and data added for one picture stays for those after it unless it is
// put back.
QMap<QString, QImage> takeScreenshots() {
    QTemporaryDir folder;
    AppEnv::setProgramFolder(folder.path());
    AppEnv::setToday(kToday);
    Dialogs::setScripted(true); // a message box would only wait for nobody
    writeSampleArchive(folder.path());
    // A few days of copies, today's among them, so that the startup screen makes none of its own.
    for (int daysAgo = 3; daysAgo >= 0; --daysAgo)
        Backup::make(folder.path(), QDateTime(kToday.addDays(-daysAgo), QTime(8 + daysAgo, 30)));

    QMap<QString, QImage> shots;
    // The two global window pointers are used only between this call and WindowSet::destroy. Both
    // windows stay open in the meantime, because the other windows take one of them as owner.
    WindowSet::create();
    QWidget* editor = frmArchivio_Scadenze;
    {
        NoModalWaits noWaits;
        frmAvvio->show();
        settle();
        shots[QStringLiteral("avvio")] = framed(frmAvvio, true);

        editor->show();
        settle();
        // The customers are read on a worker thread: wait for them, so that every picture is the same.
        if (auto* customers = editor->findChild<CustomerBook*>()) {
            // Handling events in the loop lets results from the worker thread reach this one, and
            // the short sleep keeps the loop from using up the processor. The loop has no limit of
            // its own: main ends the whole program after fifteen minutes.
            while (customers->building()) {
                QThread::msleep(5);
                QApplication::processEvents();
            }
        }
        fillEditor(editor);
        settle();
        shots[QStringLiteral("archivio")] = framed(editor, true);

        // A name being typed, and the customers of past cards offered for it.
        if (auto* name = editor->findChild<QLineEdit*>(QStringLiteral("txtContatto"))) {
            // A widget gets the keyboard focus only while its window is the active one, and
            // offscreen nobody clicks on the window to activate it.
            QApplication::setActiveWindow(editor);
            name->setFocus(Qt::OtherFocusReason);
            // With the whole name selected, the insertion replaces it: "Rossi Mario" becomes "R"
            // and not "Rossi MarioR".
            name->selectAll();
            name->insert(QStringLiteral("R")); // as typed: the field is marked modified
            settle();
            shots[QStringLiteral("clienti")] = framed(editor, true);
            // Puts the full name back, so that the pictures that follow show the complete card.
            fillEditor(editor);
            settle();
        }
        // The booking's tags under the notes.
        if (auto* chips = editor->findChild<ChipField*>(QStringLiteral("txtEtichetteChips"))) {
            chips->setTags({QStringLiteral("compleanno"), QStringLiteral("celiaco")});
            settle();
            shots[QStringLiteral("archivio_etichette")] = framed(editor, true);
            // The tags are for one picture only, and the editor stays open behind the next
            // windows.
            chips->setTags({});
        }
    }

    shots[QStringLiteral("calendario")] = shoot<TfrmCalendario>(editor);
    shots[QStringLiteral("confermati")] = shoot<TfrmConfermati>(editor);
    shots[QStringLiteral("scaduti")] = shoot<TfrmScaduti>(editor);
    shots[QStringLiteral("assolti")] = shoot<TfrmAssolti>(editor);
    // Only types the word, to show the search before it is run. The next picture fills the same
    // field in a new window and also presses the button.
    shots[QStringLiteral("trova")] = shoot<TfrmTrovaScadenze>(
        editor, [](TfrmTrovaScadenze& w) { typeInto(&w, "txtTipologia", QStringLiteral("cena")); });
    shots[QStringLiteral("trova_risultati")] = shoot<TfrmTrovaScadenze>(editor, [](TfrmTrovaScadenze& w) {
        typeInto(&w, "txtTipologia", QStringLiteral("cena"));
        // A click made from code runs the connected handlers before it returns, so the search has
        // been started by the time shoot settles and takes the picture.
        if (auto* search = w.findChild<QAbstractButton*>(QStringLiteral("btnCerca")))
            search->click();
    });
    shots[QStringLiteral("stampa")] = shoot<TfrmStampaScadenza>(editor);
    shots[QStringLiteral("anteprima")] = shoot<TfrmStartup>(editor);
    shots[QStringLiteral("esportazione")] = shoot<TfrmExpScadenzario>(editor);
    shots[QStringLiteral("imminenti")] = shoot<TfrmExpImminenti>(frmAvvio);
    shots[QStringLiteral("giornaliere")] = shoot<TfrmExpGiornaliere>(frmAvvio);
    shots[QStringLiteral("mensili")] = shoot<TfrmExpMensili>(frmAvvio);
    shots[QStringLiteral("guida")] = shoot<TfrmGuida>(frmAvvio, [](TfrmGuida& w) {
        // The window is opened here without a caller to choose the topic, so the text of the
        // startup screen is set by hand.
        const HelpText topic = helpText(HelpTopic::Avvio);
        w.setTopic(topic.title, topic.text);
    });
    // The information window names the archive's folder: show a restaurant's, not the temporary one.
    AppEnv::setProgramFolder(QStringLiteral("/home/ristorante/Mensoria"));
    shots[QStringLiteral("info")] = shoot<TfrmInfo>(frmAvvio);
    // Must come before the next window opens: from here on the sample archive is needed again, and
    // the other folder was only there to be shown.
    AppEnv::setProgramFolder(folder.path());
    shots[QStringLiteral("crediti")] = shoot<TfrmSplash>(frmAvvio);
    shots[QStringLiteral("copie")] = shoot<TfrmCopie>(frmAvvio, [](TfrmCopie& w) { w.waitForChecks(); });
    // A customer found and listed, before the question.
    shots[QStringLiteral("dati")] = shoot<TfrmDati>(frmAvvio, [](TfrmDati& w) {
        // This window has a list of customers of its own, so waiting for the editor's was not
        // enough.
        while (w.customers()->building()) {
            QThread::msleep(5);
            QApplication::processEvents();
        }
        // Must be spelled as in kSample, or the search finds nobody to list.
        typeInto(&w, "txtCliente", QStringLiteral("Rossi Mario"));
        w.cmdCercaClick();
    });
    // The restaurant's settings, on its tables and on its meals.
    SettingsStore::saveAllTo(folder.path(), sampleSettings());
    // The settings were saved just above, so the pictures before this one were taken without them
    // and those after it see them. The page is chosen by its number: reordering the tabs would
    // change the picture without any error.
    shots[QStringLiteral("impostazioni")] = shoot<TfrmImpostazioni>(frmAvvio, [](TfrmImpostazioni& w) {
        if (auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("tabSezioni")))
            tabs->setCurrentIndex(1);
    });
    shots[QStringLiteral("impostazioni_pasti")] = shoot<TfrmImpostazioni>(frmAvvio, [](TfrmImpostazioni& w) {
        if (auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("tabSezioni")))
            tabs->setCurrentIndex(2);
    });
    shots[QStringLiteral("etichette")] = shoot<TfrmImpostazioni>(frmAvvio, [](TfrmImpostazioni& w) {
        auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("tabSezioni"));
        // Found by name, so the order of the tabs does not matter. If the tabs or the page are
        // missing, the window is photographed on the page it opened with.
        if (QWidget* page = w.findChild<QWidget*>(QStringLiteral("tabEtichette")); tabs && page)
            tabs->setCurrentWidget(page);
    });
    {
        // The deposits' rules, on their page; the other pictures go on without them.
        Settings::All withDeposits = sampleSettings();
        // Two separate cases: one sets only a number of persons, the other a meal and two periods.
        // What is not assigned keeps its default.
        Deposits::Case parties;
        parties.fromPersons = 8;
        Deposits::Case holidays;
        holidays.meals = {QStringLiteral("Cena")};
        // A period has a first and a last day; a single day, such as 31 December, is written with
        // the same date twice.
        holidays.periods = {{QDate(2025, 12, 24), QDate(2025, 12, 26), QStringLiteral("Natale")},
                            {QDate(2025, 12, 31), QDate(2025, 12, 31), QStringLiteral("Capodanno")}};
        withDeposits.deposits.cases = {parties, holidays};
        withDeposits.deposits.deadlineFrom = Deposits::DeadlineFrom::BeforeArrival;
        withDeposits.deposits.deadlineHours = 48;
        withDeposits.deposits.paymentLink = QStringLiteral("https://pagamenti.banca-esempio.it/dagino?importo={importo}");
        // The window receives nothing but its owner, so the settings have to be in the folder
        // before it is built.
        SettingsStore::saveAllTo(folder.path(), withDeposits);
        shots[QStringLiteral("impostazioni_caparre")] = shoot<TfrmImpostazioni>(frmAvvio, [](TfrmImpostazioni& w) {
            if (auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("tabSezioni")))
                tabs->setCurrentWidget(w.findChild<QWidget*>(QStringLiteral("tabCaparre")));
        });
        // Saves the whole sample again, which removes the deposits for the pictures that follow.
        SettingsStore::saveAllTo(folder.path(), sampleSettings());
    }
    // Tomorrow's reminders, on the restaurant's text: a few more bookings for the day (this is the
    // last picture, so the others do not see them), one already reminded.
    {
        // The values are hour, minutes, name, telephone, e-mail and persons, in the order the loop
        // unpacks them. The rows differ in how the customer can be reached: by telephone, by
        // e-mail only, and for the last a word in place of a number and no e-mail.
        const std::tuple<const char16_t*, const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                         const char16_t*>
            more[] = {{u"20", u"00", u"Conti Marco", u"347 1231231", u"", u"2"},
                      {u"20", u"30", u"Gallo Sara", u"", u"sara.gallo@esempio.it", u"3"},
                      {u"12", u"30", u"Fontana Piero", u"338 4564564", u"", u"6"},
                      {u"21", u"00", u"Greco Ida", u"casa", u"", u"2"}};
        int conti = 0; // the first of them, reminded at noon
        for (const auto& [hour, minutes, name, tel, email, persons] : more) {
            TScheda card;
            card.set(Campo::Data, QStringLiteral("17/05/2025"));
            card.set(Campo::OreApp, QString::fromUtf16(hour));
            card.set(Campo::MinutiApp, QString::fromUtf16(minutes));
            card.set(Campo::Tipologia, QStringLiteral("Cena"));
            card.set(Campo::Contatto, QString::fromUtf16(name));
            card.set(Campo::Tel, QString::fromUtf16(tel));
            card.set(Campo::Email, QString::fromUtf16(email));
            card.set(Campo::Cel, QString::fromUtf16(persons));
            card.set(Campo::Ottemperata, QStringLiteral("No"));
            const int position = Archivio::append(folder.path(), card);
            // 0 means not set yet, so the first position returned is kept: the first pass takes
            // that of Conti Marco and the other three leave it alone. This relies on append not
            // returning 0 for a card it has written.
            conti = conti == 0 ? position : conti;
        }
        // The store lives only in this block, so it is closed before the window of the reminders
        // opens.
        Store store(folder.path(), Store::Need::Write);
        // The card is read back from the archive by its position, so the reminder is recorded
        // against what was stored and not against the local copy.
        Reminders::record(store.db(), conti, Archivio::readAt(folder.path(), conti), ReminderChannel::WhatsApp,
                          QDateTime(QDate(2025, 5, 16), QTime(12, 5)));
    }
    shots[QStringLiteral("promemoria")] = shoot<TfrmPromemoria>(frmAvvio);

    // The plan of today's service, with the line of the time at a quarter past eight in the evening.
    {
        NoModalWaits noWaits;
        TfrmPianoSala::setNow(QTime(20, 15));
        // Built by hand because shoot passes only the owner, while this window also needs the day.
        // At 20:15 the booking of 20:30 is still a quarter of an hour away and the one of 13:15 is
        // long past.
        TfrmPianoSala window(frmAvvio, kToday);
        window.show();
        settle();
        shots[QStringLiteral("piano")] = framed(&window, false);
        window.close();
        settle();
        // The time is set on the class and would outlast this window; a null time takes the fixed
        // one away.
        TfrmPianoSala::setNow(QTime());
    }
    // Sala at the same minute: the tables as they are then.
    {
        NoModalWaits noWaits;
        TfrmSala::setNow(QTime(20, 15));
        TfrmSala window(frmAvvio, kToday);
        window.show();
        settle();
        shots[QStringLiteral("sala")] = framed(&window, false);
        window.close();
        settle();
        // As with the plan, the fixed time must not remain after the picture.
        TfrmSala::setNow(QTime());
    }
    // The statistics of the sample's month, once the archive has been read.
    shots[QStringLiteral("statistiche")] = shoot<TfrmStatistiche>(frmAvvio, [](TfrmStatistiche& w) {
        QElapsedTimer waited;
        waited.start();
        // Waits until the reading has ended and there are figures to draw, but for ten seconds at
        // most. After that the picture is taken with whatever the window shows.
        while ((w.reading() || !w.figures()) && waited.elapsed() < 10000) {
            QThread::msleep(5);
            QApplication::processEvents();
        }
    });
    // The waiting list, with two requests for the weekend; a walk-in at a quarter past eight.
    {
        Store store(folder.path(), Store::Need::Write);
        // Times are minutes from midnight and each request spans an hour: 20 * 60 is 1200, so the
        // first runs from 20:00 to 21:00, and the second, from 1230, until 21:30.
        const auto request = [&](QDate day, int from, int persons, const char* name, const char* phone) {
            WaitingList::Entry e;
            e.date = day;
            e.meal = QStringLiteral("Cena");
            e.from = from;
            e.to = from + 60;
            e.persons = persons;
            e.name = QString::fromUtf8(name);
            e.telephone = QString::fromUtf8(phone);
            e.taken = QDateTime(kToday, QTime(11, 20));
            WaitingList::add(store.db(), e);
        };
        // If the store cannot be written the requests are skipped, and the picture is still taken.
        if (store.canWrite()) {
            request(kToday.addDays(1), 20 * 60, 4, "Verdi Anna", "348 1112223");
            request(kToday.addDays(1), 20 * 60 + 30, 2, "Neri Lia", "320 5556666");
        }
    }
    shots[QStringLiteral("lista_attesa")] = shoot<TfrmListaAttesa>(frmAvvio);
    {
        Store store(folder.path(), Store::Need::Write);
        if (store.canWrite()) {
            Requests::Entry e;
            e.source = Requests::Source::Email;
            e.arrived = QDateTime(kToday, QTime(9, 5));
            e.senderName = QStringLiteral("Anna Verdi");
            e.senderAddress = QStringLiteral("anna.verdi@esempio.it");
            e.text = QStringLiteral("Buongiorno,\nvorremmo un tavolo per 4 domani sera alle 20:30, con un seggiolone."
                                    "\n\nGrazie,\nAnna Verdi");
            // The text says "domani", which is a date only in relation to a day: with kToday as
            // the day of arrival it means 17/05/2025. The sender is copied from the entry, so
            // those fields must be filled in first.
            RequestText::Context context;
            context.arrived = kToday;
            context.today = kToday;
            context.senderName = e.senderName;
            context.senderAddress = e.senderAddress;
            e.fields = RequestText::read(e.text, context);
            e.mailKey = QStringLiteral("<guida1@esempio.it>");
            Requests::add(store.db(), e);
        }
    }
    shots[QStringLiteral("richieste")] = shoot<TfrmRichieste>(frmAvvio);
    // Takes a function instead of a fixed value, and is set before the window is built. The empty
    // function passed after the picture removes it again.
    TfrmSenzaPrenotazione::setClock([] { return QDateTime(kToday, QTime(20, 15)); });
    shots[QStringLiteral("senza_prenotazione")] = shoot<TfrmSenzaPrenotazione>(frmAvvio);
    TfrmSenzaPrenotazione::setClock({});

    editor->hide();
    frmAvvio->hide();
    // From here on the editor and frmAvvio must not be used. The pictures are unaffected, since
    // each image holds its own pixels.
    WindowSet::destroy();
    // Cleared after the windows are gone and before the temporary folder is deleted on return, so
    // the program folder never points to a place that no longer exists.
    AppEnv::setProgramFolder(QString());
    AppEnv::setToday(QDate());
    return shots;
}
