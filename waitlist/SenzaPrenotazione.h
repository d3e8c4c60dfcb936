// The walk-in window: guests seated without a booking.
#pragma once
#include "platform/Form.h"
#include "service/Availability.h"
#include "service/Settings.h"
#include "store/SettingsStore.h"

#include <QDateTime>
#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class TfrmSenzaPrenotazione;
}

// Guests who walk in without a booking: how many, which table (the tables free now that seat them
// are offered), a name if they give one. Fai accomodare saves a card for the moment of the save
// through the editor's save (the same checks, question and bytes as Salva): date and time then, the
// meal of that hour, 0 days of notice, "Senza prenotazione" or the name, the persons and the table;
// its outcome is Arrivata.
class TfrmSenzaPrenotazione : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmSenzaPrenotazione(QWidget* owner);
    ~TfrmSenzaPrenotazione() override;

    static constexpr const char* NoName = "Senza prenotazione";

    void FormShow();
    void cmdSalvaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

    // The position of the card saved, 0 while none is.
    int saved() const { return m_saved; }
    // The table written in before the window is shown (Sala's free table); not counted as typed.
    void fillTable(const QString& table);
    // Where "now" comes from (the clock; tests set a fixed instant).
    static void setClock(std::function<QDateTime()> clock);

    // The meal written when no meal's hours hold the moment.
    static constexpr const char* NoMeal = "Fuori orario";
    // The meal of the hour: the meal whose hours hold it (of the meals saved, or of those a new
    // restaurant starts from while none are), else NoMeal.
    static QString mealFor(const Settings::All& settings, int minutes);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void offerTables();

    std::unique_ptr<Ui::TfrmSenzaPrenotazione> ui;
    SettingsStore::Loaded m_loaded; // as read: the meals that name the hour
    Settings::All m_settings;       // what the offers go by
    QDateTime m_now;
    std::vector<Availability::Held> m_held;
    int m_saved = 0;
    int m_startPersons = 0; // as the window opens: anything else was typed
    QString m_startTable;   // written in by the window that opened this one
    QHash<QObject*, QString> m_hints;
};
