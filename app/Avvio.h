// The startup screen, the program's main window.
#pragma once
#include "app/SenzaEsito.h"
#include "service/DayIndex.h"
#include "service/Settings.h"
#include "store/Outcomes.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <vector>

namespace Ui {
class TfrmAvvio;
}
class AlertPlayer;
class AutoBackup;
class ClickablePicture;
class CallsNotice;
class DepositsNotice;
class LateNotice;
class ClickablePicture;
class QPushButton;
class WrappingCommand;
class QTimer;
class MailboxTimer;

// The startup screen: the program's main window. Each time it is shown it lists the imminent
// reservations, shows by its pictures whether there are any and plays the alert when there are.
// From here the user opens the editor, the day, month and imminent exports, the printed summary,
// help, information and credits.
class TfrmAvvio : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget* parent = nullptr);
    ~TfrmAvvio() override;

    // The date chosen in the calendar; the day and month exports read it.
    QDate selectedDate() const;

    void btnCaricaListaClick();
    void appApriArchivioClick();
    void btnGiornoClick();
    void btnFoglioSalaClick();
    void btnPianoSalaClick();
    void btnMeseClick();
    void btnExcelClick();
    void btnStampaClick();
    void imgGuidaClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void imgQuilmarSoftwareClick();
    void imgEsciClick();
    void imgCopieClick();
    void imgDatiClick();
    void imgImpostazioniClick();
    void imgPromemoriaClick();
    void lblPromemoriaDomaniClick();
    void imgStatisticheClick();
    void btnListaAttesaClick();
    void btnSenzaPrenotazioneClick();
    void btnRichiesteClick();
    // The restaurant's settings as read when the screen was last shown.
    const Settings::All& settings() const { return m_settings; }
    AutoBackup* backups() const { return m_backups; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    // Counts the imminent cards again and sets pictures and sound accordingly.
    void giveAlert();
    void showImminentState(bool any);
    void styleCalendar();
    // The backups icon, and the notice of a start-of-day copy that failed.
    void showBackupState();
    void showBackupNotice(const QString& text, const QString& detail);
    void setUpKeyboard();
    void showAfterServiceNotice();
    void afterServiceClick();
    // Another copy of the program (here or on another computer) changed the archive: the list, its
    // pictures and the calendar follow, keeping the selected line and the scrolling; no sound.
    void followArchive(qint64 previousSize, qint64 newSize);
    void readNewCards(); // only the records after those already read
    // A data folder where two computers could overwrite each other's work is told in the strip, for
    // the whole run; a failed copy's notice, while shown, takes the place.
    void showFolderNotice(const QString& text);
    void placeNotices();
    // Reads the settings; the icon shows a mark and the reason when the settings file cannot be used.
    void loadSettings();
    // From noon, when tomorrow has reminders still to send, the bottom strip says how many.
    void showReminderNote(const std::vector<DayCard>& tomorrow);
    void refreshReminderNote();
    // The waiting list's open entries by day, for the calendar's tooltips.
    void loadWaiting();
    // The booking requests still to read, for the strip's notice; the mailbox's last check in its hover text.
    void showRequestsNotice();

    std::unique_ptr<Ui::TfrmAvvio> ui;
    AlertPlayer* MediaPlayer;
    AutoBackup* m_backups;
    Settings::All m_settings;
    // The imminent cards the last filling of the list counted; -1 when it ended on an archive error.
    int m_imminentCount = -1;
    std::shared_ptr<const Outcomes::LeftOut>
        m_leftOut; // the cancelled and no-show bookings when the list was last filled
    std::vector<AfterService::Pending> m_withoutOutcome; // the last days' bookings without an outcome
    QDate m_withoutOutcomeOn;                            // the day they were gathered for
    WrappingCommand* m_afterService = nullptr;           // the strip's notice of them
    CallsNotice* m_calls = nullptr;                      // calls to call back, a phone not connected
    LateNotice* m_late = nullptr;                        // the parties late today
    ClickablePicture* m_callsCommand = nullptr;          // CHIAMATE, under RICHIESTE
    bool m_backupNotice = false; // a failed copy or the clock, told in the strip until the icon is clicked
    int m_remindersToSend = 0;   // tomorrow's, from noon
    QTimer* m_noon;
    int m_readRecords = 0; // records of the archive read by the last filling of the list
    bool m_folderChecked = false;
    WrappingCommand* m_requests = nullptr; // the strip's notice of the requests to read
    DepositsNotice* m_deposits = nullptr;  // the strip's notice of late deposits
    ClickablePicture* m_sala = nullptr;    // Sala: the rooms as they are now
    MailboxTimer* m_mailbox = nullptr;     // the mailbox looked at every few minutes
};
