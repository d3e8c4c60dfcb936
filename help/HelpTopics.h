// The help topics of the windows that have help.
#pragma once
#include <QString>

class QWidget;

// The help topics of the windows that have a help command.
enum class HelpTopic {
    Avvio,           // the startup screen
    Archivio,        // the editor
    ExpScadenzario,  // the export of the whole archive
    Visualizzazione, // the imminent, day and month exports
    Copie,           // the backups window
    Dati,            // the personal data window
    Impostazioni,    // the settings window
    PianoSala,       // the dining room plan
    Promemoria,      // the reminders window
    Statistiche,     // the statistics window
    ListaAttesa,     // the waiting list
    WalkIn,          // a table for guests without a booking
    Richieste,       // the booking requests
    Telefono,        // the caller's pop-up and the calls
    Sala,            // the rooms as they are now
};

struct HelpText {
    QString title;
    QString text; // paragraphs joined by CR LF CR LF
};

HelpText helpText(HelpTopic topic);

// Opens a new help window owned by owner on the topic, modally; it is destroyed when it closes.
void ShowHelp(QWidget* owner, const QString& title, const QString& text);
void ShowHelp(QWidget* owner, HelpTopic topic);
