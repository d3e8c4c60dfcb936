// What the editor's commands say on the status line and to screen readers, and the line's reset.
#include "editor/EditorStatusLine.h"
#include "ui_Archivio_Scadenze.h"

#include <QMouseEvent>

// Shows a hint on the status line for the control under the mouse. The watch methods fill one hash
// from control to text and install this object as event filter; eventFilter then looks up the
// control that the mouse moves over and writes its text. An empty text clears the line. The form's
// widgets must exist before the watch calls, and after forget has emptied the hash, moves leave
// the line untouched.
EditorStatusLine::EditorStatusLine(QLabel* line, QObject* parent) : QObject(parent), m_line(line) {}

void EditorStatusLine::watchCommands(const Ui::TfrmArchivio_Scadenze* ui) {
    // A name for screen readers and the status-line text.
    struct Command {
        ClickablePicture* picture;
        const char* name;
        const char* status;
    };
    const Command commands[] = {
        {ui->cmdNuovo, "Nuovo", "Prepara la schermata per la registrazione di una nuova scheda."},
        {ui->cmdDuplica, "Duplica",
         "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
        {ui->cmdSalva, "Salva", "Salva la scheda corrente in archivio."},
        {ui->cmdTrova, "Trova", "Trova una scheda in archivio."},
        {ui->cmdAnteprima, "Anteprima", "Visualizza l'anteprima di stampa della scheda corrente."},
        {ui->cmdStampa, "Stampa", "Stampa la scheda corrente."},
        {ui->cmdAssolti, "Assolti", "Visualizza il riepilogo degli impegni assolti."},
        {ui->cmdDaAssolvere, "Da assolvere",
         "Visualizza il riepilogo degli impegni da assolvere, sia scaduti che non."},
        {ui->cmdScaduti, "Scaduti", "Visualizza il riepilogo degli impegni scaduti e non assolti."},
        {ui->cmdEsporta, "Esporta", "Esporta l'archivio in un file di Excel."},
        {ui->cmdGuida, "Guida", "Visualizza la guida in linea."},
        {ui->cmdEsci, "Esci", "Esci da questa schermata di lavoro."},
        {ui->cmdPrimo, "Prima scheda", "Visualizza la prima scheda in archivio."},
        {ui->cmdIndietro, "Scheda precedente", "Visualizza la scheda precedente in archivio."},
        {ui->cmdAvanti, "Scheda successiva", "Visualizza la scheda successiva in archivio."},
        {ui->cmdUltimo, "Ultima scheda", "Visualizza l'ultima scheda in archivio."},
        {ui->impData, "Calendario", "Importa la data dal calendario."},
        {ui->btnEmail, "E-mail di conferma", "Invia al cliente una e-mail di conferma prenotazione."},
        {ui->btnWhatsApp, "WhatsApp di conferma", "Invia al cliente un messaggio WhatsApp di conferma prenotazione."},
    };
    // The same status text serves twice: as the accessible description and as the hint that
    // eventFilter finds under the picture's address.
    for (const Command& c : commands) {
        c.picture->setAccessibleName(QString::fromUtf8(c.name));
        c.picture->setAccessibleDescription(QString::fromUtf8(c.status));
        c.picture->installEventFilter(this);
        m_texts.insert(c.picture, QString::fromUtf8(c.status));
    }
}

void EditorStatusLine::watchStoreControls(const Ui::TfrmArchivio_Scadenze* ui) {
    const std::pair<QWidget*, const char*> controls[] = {
        {ui->cboEsito, "Indica l'esito della prenotazione: confermata, arrivata, non presentata o annullata."},
        {ui->cmdStorico, "Visualizza lo storico delle modifiche della scheda corrente."},
        {ui->cmdProfilo,
         "Visualizza e modifica il profilo del cliente: allergie, cliente VIP, da non accettare, note."},
    };
    for (const auto& [control, status] : controls)
        watch(control, QString::fromUtf8(status));
    ui->cmdStorico->setAccessibleName(QStringLiteral("Storico"));
    // Read back from m_texts, so this must come after the loop that fills it; earlier, value would
    // return an empty string.
    ui->cmdStorico->setAccessibleDescription(m_texts.value(ui->cmdStorico));
}

void EditorStatusLine::watchBox(QCheckBox* box) {
    // eventFilter compares against m_box to let drags through; while it is null, no control gets
    // that exception.
    m_box = box;
    watch(box, QString::fromUtf8("Spunta questa casella per indicare che l'impegno è stato assolto."));
}

void EditorStatusLine::watchDecoration(const QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Decoration is told by object name, so a new widget whose name starts with one of these
        // prefixes falls silent without further code. A control that has a text of its own must
        // not be named so: registered before this runs, its text would be replaced by the empty
        // one.
        if (name.startsWith(QLatin1String("shp")) || name.startsWith(QLatin1String("bkg")) ||
            name.startsWith(QLatin1String("ico")) || name.startsWith(QLatin1String("rec")) ||
            name == QLatin1String("panControlli") || name == QLatin1String("lblPosizione"))
            watch(w, QString());
    }
}

void EditorStatusLine::watch(QWidget* control, const QString& text) {
    // Without tracking, Qt sends move events only while a button is held, and plain hovering would
    // show nothing.
    control->setMouseTracking(true);
    control->installEventFilter(this);
    m_texts.insert(control, text);
}

bool EditorStatusLine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (auto it = m_texts.constFind(watched); it != m_texts.cend()) {
            // A control that cannot do its work now says why (the outcome when the store cannot be written).
            const auto* control = qobject_cast<const QWidget*>(watched);
            m_line->setText(control && !control->statusTip().isEmpty() ? control->statusTip() : *it);
            // True ends the event here. For the box with no button held the second test is true,
            // so the move is used up; with the left button held buttons() is not NoButton, the
            // result is false and the box gets the move.
            return watched != m_box || static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
        }
    }
    return QObject::eventFilter(watched, event);
}
