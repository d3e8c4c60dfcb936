// The reservation editor: one card at a time.
#pragma once
#include "archive/TScheda.h"
#include "store/Requests.h"
#include "store/WaitingList.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class CardOutcomes;
class DepositLine;
class EditorCustomers;
class EditorStatusLine;
class EditorStore;
class EditorTags;
class EventLine;
class FieldRules;
class FiledCard;
class UnsavedTyping;
class WaitingHandOver;
class RequestHandOver;

namespace Ui {
class TfrmArchivio_Scadenze;
}

// The reservation editor: one card at a time, with navigation, saving and the working windows.
//
// The card on screen is either new (lblPosizione empty: a save appends it) or the filed card at the
// position lblPosizione shows (a save rewrites that record). The summary and search windows load a
// card through MostraScheda; the date dialog writes txtData; the print windows read the controls by
// their object names.
class TfrmArchivio_Scadenze : public QWidget {
    Q_OBJECT
public:
    explicit TfrmArchivio_Scadenze(QWidget* parent = nullptr);
    ~TfrmArchivio_Scadenze() override;

    // Puts a card and its 1-based position into the controls (used by the summary and search windows).
    void MostraScheda(const TScheda& card, int position);

    // Before the card on screen is replaced: when it holds typing that was not saved, asks whether to
    // save it first (Yes saves, No drops it, Cancel stays). True when the caller may go on. Asks
    // nothing when the card is as it was last loaded or saved. asker owns the question's box.
    bool mayReplaceCard(QWidget* asker = nullptr);

    void cmdEsciClick();
    // A new card, as cmdNuovo prepares it, with these fields written (the plan's empty cell); the
    // card on screen must have been let go first (mayReplaceCard).
    void NuovaSchedaCon(const QList<std::pair<Campo, QString>>& fields);
    // The dining room plan of the card's day (of today for a card without a date).
    void cmdPianoSalaClick();
    QHash<Campo, QString> captions() const; // each field's caption, as the window shows it

    // A new card for someone on the waiting list: day, meal, arrival, persons, name and telephone
    // filled, nothing saved. The save closes the entry. Asks first about unsaved typing, as Nuovo does.
    void prepareFromWaitingList(const WaitingList::Entry& entry, int arrival);
    // The same for a booking request accepted in Richieste: its save links the request to the card.
    void prepareFromRequest(const Requests::Entry& entry, const QString& meal);

    // A card made elsewhere (a walk-in) saved as a new card by the same steps as Salva: the same
    // checks, question and bytes. The card takes the editor's screen. Returns its position, or 0
    // when nothing was written (unsaved typing kept, a check or the question said no, an error).
    // seated: its party sits at its table now (see SaveGuard::mayWrite).
    int saveNewCard(const TScheda& fields, bool seated = false);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormMouseMove();
    void resetBlankCard();

    // Commands
    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    bool saveCard(bool seated = false); // the save; true when the card is in the archive
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdTrovaClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdAssoltiClick();
    void cmdDaAssolvereClick();
    void cmdScadutiClick();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void btnEmailClick();
    void btnWhatsAppClick();
    void btnFocusClick();
    void impDataClick();
    void cmdStoricoClick();

    // Helpers
    QString position() const; // lblPosizione trimmed
    void setStatus(const QString& text);
    void rememberShownCard();
    // The card as it is now in the archive, after the line said another copy changed it.
    void reloadFiled();

    std::unique_ptr<Ui::TfrmArchivio_Scadenze> ui;
    EditorStatusLine* m_status = nullptr; // what the line says over a command or a decoration
    FieldRules* m_rules = nullptr;
    std::unique_ptr<UnsavedTyping> m_typing; // the card as last loaded, saved, prepared or reset
    // The record as read from (or last written to) the archive, and its position.
    std::unique_ptr<FiledCard> m_filed;
    std::unique_ptr<EditorCustomers> m_customers; // the customers of the archive, for the name field
    std::unique_ptr<EditorStore> m_store;         // outcomes, histories and profiles beside the archive
    CardOutcomes* m_outcomes = nullptr;
    EditorTags* m_tags = nullptr;
    DepositLine* m_deposit = nullptr;
    EventLine* m_eventLine = nullptr; // the event the card belongs to, and its menu choices
    std::unique_ptr<WaitingHandOver> m_waiting; // the waiting list's request this new card is made from
    std::unique_ptr<RequestHandOver> m_request; // the booking request this new card is made from
};
