// The backups window: list, make, restore and carry copies of the archive.
#include "backups/Copie.h"
#include "ui_Copie.h"

#include "app/AutoBackup.h"
#include "help/HelpTopics.h"
#include "help/OpenURL.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/FolderChoice.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QShowEvent>
#include <QTreeWidgetItem>

namespace {
// Column indexes of the list, in display order. showEntry colours a row by looping from Data to
// Stato, so a new column must lie between those two. The Data cell also carries the copy's path
// under Qt::UserRole, which chosen() reads back.
enum Column { Data, Ora, Schede, Dimensione, Stato };

// Counts and sizes follow Italian rules whatever the system's locale is: 12345 is written 12.345.
QLocale italian() {
    return QLocale(QLocale::Italian, QLocale::Italy);
}

QString number(qint64 n) {
    return italian().toString(n);
}

// The seconds are left out unless asked for: 08:05:09 reads "ore 08:05", or "ore 08:05:09" when
// another copy shares the minute.
QString dayAndHour(const QDateTime& when, bool seconds = false) {
    return QStringLiteral("%1 ore %2")
        .arg(when.toString(QStringLiteral("dd/MM/yyyy")),
             when.toString(seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm")));
}

// A wait cursor while a command works on the disk.
class Busy {
public:
    // Qt keeps override cursors on a stack, so each one set must be restored exactly once. Tying
    // the pair to a scope does this on an early return or an exception too.
    Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Busy() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// The automatic pointer may be null; showOutcome then shows the ordinary text. No list is read
// here: showEvent does that when the window appears.
TfrmCopie::TfrmCopie(QWidget* owner, const AutoBackup* automatic)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmCopie>()), m_automatic(automatic) {
    ui->setupUi(this);
    fixFrame();
    Look::fillLightGrey(this);

    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 12);
    ui->panInfo->setFont(tahoma);
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));
    ui->lblEsito->setFont(tahoma);
    ui->lstCopie->setFont(tahoma);
    ui->lstCopie->setAccessibleName(QStringLiteral("Elenco delle copie di sicurezza"));
    ui->lstCopie->header()->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lstCopie->header()->setSectionsMovable(false);
    Look::markFocus(ui->lstCopie);
    ui->lstCopie->setColumnWidth(Data, 120);
    ui->lstCopie->setColumnWidth(Ora, 80);
    ui->lstCopie->setColumnWidth(Schede, 110);
    ui->lstCopie->setColumnWidth(Dimensione, 120);
    ui->lstCopie->headerItem()->setTextAlignment(Schede, Qt::AlignRight | Qt::AlignVCenter);
    ui->lstCopie->headerItem()->setTextAlignment(Dimensione, Qt::AlignRight | Qt::AlignVCenter);

    const std::pair<ClickablePicture*, QString> commands[] = {
        {ui->cmdCreaOra, QStringLiteral("Crea ora")},  {ui->cmdRipristina, QStringLiteral("Ripristina")},
        {ui->cmdCopiaSu, QStringLiteral("Copia su…")}, {ui->cmdApriCartella, QStringLiteral("Apri cartella")},
        {ui->cmdGuida, QStringLiteral("Guida")},       {ui->cmdEsci, QStringLiteral("Esci")},
    };
    for (const auto& [command, name] : commands)
        command->setAccessibleName(name);
    m_hints = {
        {ui->cmdCreaOra, QStringLiteral("Salva subito una nuova copia di sicurezza dell'archivio.")},
        {ui->cmdRipristina, QStringLiteral("Sostituisce l'archivio con la copia scelta nell'elenco.")},
        {ui->cmdCopiaSu,
         QStringLiteral("Scrive una copia verificata in un'altra cartella, ad esempio su una chiavetta USB.")},
        {ui->cmdApriCartella, QStringLiteral("Mostra la cartella delle copie di sicurezza.")},
        {ui->cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
        {ui->cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")},
    };
    // The cast holds because each key put in m_hints above is a ClickablePicture; a widget of
    // another type added there would break it. The text is copied into the lambda, so the hint
    // does not depend on the map afterwards.
    for (auto it = m_hints.cbegin(); it != m_hints.cend(); ++it)
        connect(static_cast<ClickablePicture*>(it.key()), &ClickablePicture::hovered, this,
                [this, text = it.value()] { ui->panInfo->setText(text); });
    connect(ui->cmdCreaOra, &ClickablePicture::clicked, this, &TfrmCopie::cmdCreaOraClick);
    connect(ui->cmdRipristina, &ClickablePicture::clicked, this, &TfrmCopie::cmdRipristinaClick);
    connect(ui->cmdCopiaSu, &ClickablePicture::clicked, this, &TfrmCopie::cmdCopiaSuClick);
    connect(ui->cmdApriCartella, &ClickablePicture::clicked, this, &TfrmCopie::cmdApriCartellaClick);
    connect(ui->cmdGuida, &ClickablePicture::clicked, this, &TfrmCopie::cmdGuidaClick);
    connect(ui->cmdEsci, &ClickablePicture::clicked, this, &TfrmCopie::cmdEsciClick);
    connect(ui->imgLogo, &Picture::hovered, this, [this] { ui->panInfo->clear(); });
    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape)); // Esc leaves the window as Esci does
    Keyboard::tabOrder({ui->lstCopie, ui->cmdCreaOra, ui->cmdRipristina, ui->cmdCopiaSu, ui->cmdApriCartella,
                        ui->cmdGuida, ui->cmdEsci});
    ui->lstCopie->setFocus(Qt::OtherFocusReason); // the window opens on its list, not on a command
    // A hint stays until something replaces or clears it, so the areas around the commands clear
    // it. The list is given by its viewport because that is the widget which receives the mouse in
    // a scrolling view.
    clearStatusOver({this, ui->panContainer, ui->shpSfondo, ui->lblEsito, ui->lstCopie->viewport()},
                    [this] { ui->panInfo->clear(); });
}

// Both threads use this object's members, and destroying a std::thread that is still joinable ends
// the program, so both are joined here. Calls they have queued but not delivered are dropped by Qt
// together with the window.
TfrmCopie::~TfrmCopie() {
    if (m_work.joinable())
        m_work.join(); // a copy or a restore is finished, never cut off
    stopChecks();
}

void TfrmCopie::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; the list is not read again for those.
    if (!event->spontaneous())
        FormShow();
}

// The day comes from AppEnv and only the time from the clock, so the names of the copies follow
// the day the rest of the program works with.
QDateTime TfrmCopie::now() const {
    return QDateTime(AppEnv::today(), QTime::currentTime());
}

void TfrmCopie::FormShow() {
    fillList();
    showOutcome();
}

// What the last automatic copy said, and where the copies are.
void TfrmCopie::showOutcome() {
    const QString folder = QDir::toNativeSeparators(Backup::folderIn(AppEnv::dataFolder()));
    const QString failure = m_automatic ? m_automatic->lastFailure() : QString();
    if (!failure.isEmpty()) {
        ui->lblEsito->setStyleSheet(QStringLiteral(
            "#lblEsito { background-color: #FFF4E5; border: 1px solid #E0A050; border-radius: 4px; padding: 4px 8px; "
            "color: #8A2B0F; }"));
        ui->lblEsito->setText(QStringLiteral("L'ultima copia automatica non è riuscita. %1").arg(failure));
    } else {
        ui->lblEsito->setText(
            QStringLiteral("Una copia si fa da sola all'avvio, una volta al giorno, se l'archivio è cambiato. "
                           "Le copie stanno nella cartella Backup, accanto all'archivio."));
    }
    ui->lblEsito->setToolTip(folder);
}

// Rebuilds the list at once from what is already known, then leaves the unread copies to a thread.
// The old checker is stopped first: m_checker must not be joinable when a new thread is assigned
// to it below.
void TfrmCopie::fillList(const QString& select) {
    stopChecks();
    ui->lstCopie->clear();
    m_rows.clear();
    const std::vector<Backup::Entry> entries = Backup::listKnown(Backup::folderIn(AppEnv::dataFolder()));
    QStringList unchecked;
    for (const Backup::Entry& e : entries) {
        auto* row = new QTreeWidgetItem(ui->lstCopie);
        m_rows.insert(e.path, row);
        showEntry(row, e);
        if (!e.checked)
            unchecked << e.path;
        if (e.path == select)
            ui->lstCopie->setCurrentItem(row);
    }
    // When the requested path is not in the list, the first row is chosen, which is the newest
    // copy.
    if (!ui->lstCopie->currentItem() && ui->lstCopie->topLevelItemCount() > 0)
        ui->lstCopie->setCurrentItem(ui->lstCopie->topLevelItem(0));
    if (unchecked.isEmpty())
        return;
    // The flag is cleared only now, after stopChecks has joined the old thread; cleared earlier,
    // that thread could miss the request to stop.
    m_stop = false;
    m_checker = std::thread([this, unchecked] {
        try {
            for (const QString& path : unchecked) {
                if (m_stop)
                    return;
                // inspect remembers its result for an unchanged file, so a later fillList shows
                // this copy as checked without reading it again. The flag lets a long read be
                // abandoned midway.
                const Backup::Entry e = Backup::inspect(path, false, &m_stop);
                // Widgets may be touched only on the window's thread, so the result is copied into
                // a call queued there.
                QMetaObject::invokeMethod(
                    this, [this, e] { checked(e); }, Qt::QueuedConnection);
            }
        } catch (const Backup::Cancelled&) {
            // The window is closing or the list is being read again: a large copy stops mid-way.
        }
    });
}

// Used both to fill a new row and to refresh one once its check is done, so it sets every cell
// again. The number of cards stays blank unless the copy has been read and found good.
void TfrmCopie::showEntry(QTreeWidgetItem* row, const Backup::Entry& e) {
    row->setData(Data, Qt::UserRole, e.path);
    row->setText(Data, e.when.toString(QStringLiteral("dd/MM/yyyy")));
    row->setText(Ora, e.when.toString(QStringLiteral("HH:mm:ss")));
    row->setText(Schede, e.checked && e.good ? number(e.cards()) : QString());
    // The traditional format counts in steps of 1024: 1536 bytes appear as 1,5 kB.
    row->setText(Dimensione, italian().formattedDataSize(e.fileSize, 1, QLocale::DataSizeTraditionalFormat));
    row->setTextAlignment(Schede, Qt::AlignRight | Qt::AlignVCenter);
    row->setTextAlignment(Dimensione, Qt::AlignRight | Qt::AlignVCenter);
    QString state;
    // checked must be tested before good: a copy not yet read has good false as well, and would
    // otherwise be shown as damaged.
    if (!e.checked)
        state = QStringLiteral("in verifica…");
    else if (e.good)
        state = QStringLiteral("verificata");
    else
        state = QStringLiteral("⚠ DANNEGGIATA: %1").arg(e.problem);
    row->setText(Stato, state);
    row->setToolTip(Stato, state);
    const QColor ink = e.checked && !e.good ? QColor(0xB0, 0x3A, 0x2E) : QColor(0x1F, 0x3A, 0x5F);
    for (int c = Data; c <= Stato; ++c)
        row->setForeground(c, ink);
}

// A result queued by a checker that has since been stopped can still arrive after the list was
// rebuilt. Looking the row up by path, not keeping a pointer to it, finds the new row, or none if
// the copy is gone.
void TfrmCopie::checked(const Backup::Entry& entry) {
    if (QTreeWidgetItem* row = m_rows.value(entry.path))
        showEntry(row, entry);
}

// Blocks until the checker notices the flag, which inspect tests between blocks. The flag stays
// set until fillList starts another checker. With no thread running this does no harm.
void TfrmCopie::stopChecks() {
    m_stop = true;
    if (m_checker.joinable())
        m_checker.join();
}

// Unlike stopChecks, this lets the checks run to their end. The results are still queued at that
// point, so they are delivered here and the rows are up to date on return.
void TfrmCopie::waitForChecks() {
    if (m_checker.joinable())
        m_checker.join();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// Two copies of the same minute are told apart by their seconds, as the list shows them.
bool TfrmCopie::sharesItsMinute(const Backup::Entry& copy) const {
    // The moments are cut to the minute and compared as text: 08:05:09 and 08:05:41 both end in
    // 0805. The copy's own path is skipped, since it would always match itself.
    const auto minute = [](const QDateTime& when) { return when.toString(QStringLiteral("yyyyMMddHHmm")); };
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        if (it.key() != copy.path && minute(Backup::timeFromName(QFileInfo(it.key()).fileName())) == minute(copy.when))
            return true;
    return false;
}

std::optional<Backup::Entry> TfrmCopie::chosen() {
    QTreeWidgetItem* row = ui->lstCopie->currentItem();
    if (!row) {
        Dialogs::warning(this, QStringLiteral("Scegliere nell'elenco la copia da ripristinare."));
        return std::nullopt;
    }
    // Checked already in this run, as a rule; the restore reads it through once more anyway.
    Busy busy;
    // No cancel flag is passed, so this call cannot throw Cancelled; it runs on the window's
    // thread and returns when the copy has been read.
    return Backup::inspect(row->data(Data, Qt::UserRole).toString());
}

// The commands that write copies run on a worker thread: the window stays alive (its commands
// disabled) and the message box comes when the work is done.
void TfrmCopie::runInBackground(const QString& working, const QString& failure, std::function<Outcome()> work) {
    // Checks cut short here are taken up again by the fillList in workDone.
    stopChecks();
    // With the commands disabled no second job can be started from them while m_work is running;
    // assigning to a joinable thread would end the program.
    for (ClickablePicture* command :
         {ui->cmdCreaOra, ui->cmdRipristina, ui->cmdCopiaSu, ui->cmdApriCartella, ui->cmdGuida, ui->cmdEsci})
        command->setEnabled(false);
    setCursor(Qt::BusyCursor);
    ui->panInfo->setText(working);
    // work runs on the other thread, so it must not touch widgets; the callers hand it values
    // captured beforehand. It reports failure by throwing ArchiveError, in which case the Outcome
    // it was filling is lost, its select included, and the list falls back to the newest copy.
    m_work = std::thread([this, failure, work = std::move(work)] {
        Outcome outcome;
        try {
            outcome = work();
        } catch (const ArchiveError& e) {
            outcome.failed = true;
            outcome.text = failure + QLatin1Char('\n') + e.message();
        }
        QMetaObject::invokeMethod(
            this, [this, outcome] { workDone(outcome); }, Qt::QueuedConnection);
    });
}

// Runs on the window's thread. The worker queues this call as its last act, so the join is brief;
// waitForWork may have joined it already, hence the test. The list is refilled before the message,
// so a new copy is already visible behind it.
void TfrmCopie::workDone(const Outcome& outcome) {
    if (m_work.joinable())
        m_work.join();
    for (ClickablePicture* command :
         {ui->cmdCreaOra, ui->cmdRipristina, ui->cmdCopiaSu, ui->cmdApriCartella, ui->cmdGuida, ui->cmdEsci})
        command->setEnabled(true);
    unsetCursor();
    ui->panInfo->clear();
    fillList(outcome.select);
    if (outcome.failed)
        Dialogs::error(this, outcome.text);
    else
        Dialogs::information(this, outcome.text);
}

// The order matters: delivering the queued workDone refills the list and may start new checks,
// which are then waited for in their turn.
void TfrmCopie::waitForWork() {
    if (m_work.joinable())
        m_work.join();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    waitForChecks();
}

void TfrmCopie::cmdCreaOraClick() {
    // Folder and moment are read on the window's thread and captured by value; the copy is named
    // for the moment of the click, not for when the worker gets to it.
    const QString folder = AppEnv::dataFolder();
    const QDateTime when = now();
    runInBackground(
        QStringLiteral("Copia di sicurezza in corso…"),
        QStringLiteral("Non è stato possibile creare la copia di sicurezza."), [folder, when] {
            Outcome o;
            const Backup::Entry made = Backup::make(folder, when);
            o.select = made.path;
            o.text = QStringLiteral("Copia di sicurezza creata: %1 schede, verificata.").arg(number(made.cards()));
            return o;
        });
}

void TfrmCopie::cmdRipristinaClick() {
    const std::optional<Backup::Entry> copy = chosen();
    if (!copy)
        return;
    // The row may still say that the check is pending; it now shows what was just found, even if
    // the restore is then refused or declined.
    if (QTreeWidgetItem* row = m_rows.value(copy->path))
        showEntry(row, *copy);
    const QString named = dayAndHour(copy->when, sharesItsMinute(*copy));
    if (!copy->good) {
        Dialogs::error(this, QStringLiteral("La copia del %1 è danneggiata (%2) e non può essere ripristinata.")
                                 .arg(named, copy->problem));
        return;
    }
    const QString folder = AppEnv::dataFolder();
    const QString question =
        QStringLiteral("L'archivio attuale (%1 schede) sarà sostituito dalla copia del %2 (%3 schede). Prima del "
                       "ripristino l'archivio attuale viene salvato in una nuova copia. Procedere?")
            .arg(number(Backup::archiveCards(folder)), named, number(copy->cards()));
    // No is the default: Enter must never replace the archive.
    if (Dialogs::show(this, Dialogs::Kind::Confirmation, question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No,
                      Dialogs::No) != Dialogs::Yes)
        return;
    // Taken after the answer, so the copy of the current archive is named for when the restore
    // begins, however long the question stayed open.
    const QDateTime when = now();
    runInBackground(QStringLiteral("Ripristino in corso…"),
                    QStringLiteral("Il ripristino non è riuscito; l'archivio è rimasto com'era."),
                    [folder, when, named, copy = *copy] {
                        Outcome o;
                        o.select = copy.path;
                        // restore itself saves the current archive first and throws if any step
                        // fails, so the success text below is reached only when the archive has
                        // been replaced.
                        Backup::restore(folder, copy.path, when);
                        o.text = QStringLiteral(
                                     "Ripristino eseguito: l'archivio contiene ora le %1 schede della copia del %2.")
                                     .arg(number(copy.cards()), named);
                        return o;
                    });
}

void TfrmCopie::cmdCopiaSuClick() {
    const QString target = FolderChoice::choose(this, QStringLiteral("Copia su…"));
    if (target.isEmpty())
        return;
    const QString folder = AppEnv::dataFolder();
    const QDateTime when = now();
    runInBackground(
        QStringLiteral("Copia in corso…"),
        QStringLiteral("Non è stato possibile scrivere la copia in %1.").arg(QDir::toNativeSeparators(target)),
        [folder, target, when] {
            Outcome o;
            const Backup::Entry made = Backup::copyTo(folder, target, when);
            // select is left unset because this copy lies in the folder the user chose, not among
            // those the window lists.
            o.text = QStringLiteral("Copia verificata scritta in %1 (%2 schede): %3")
                         .arg(QDir::toNativeSeparators(target), number(made.cards()), QFileInfo(made.path).fileName());
            return o;
        });
}

void TfrmCopie::cmdApriCartellaClick() {
    const QString folder = Backup::folderIn(AppEnv::dataFolder());
    // A missing folder is created so that there is something to open even before the first copy. A
    // plain file of that name is not a directory and makes mkpath fail, which leads to the
    // message.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        Dialogs::error(this, QStringLiteral("La cartella %1 non si può aprire: esiste un file con lo stesso nome o "
                                            "la cartella dei dati non è scrivibile.")
                                 .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    TMisc::Open(folder);
}

void TfrmCopie::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::Copie);
}

void TfrmCopie::cmdEsciClick() {
    close();
}
