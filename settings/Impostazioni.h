// The settings window "Impostazioni".
#pragma once
#include "platform/Form.h"
#include "service/Settings.h"

#include <array>
#include <memory>

namespace Ui {
class TfrmImpostazioni;
}
class QTableWidget;
class MailboxPage;
class TagsPage;
class DepositsPage;
class EventsPage;
class MessagesPage;
class PiantaPage;

// The settings window: the restaurant's details, rooms and tables, meals and hours, closures and how
// long a table is held, one section per tab. Salva saves the section on display as a whole, after
// its rules are checked: bad input is refused at its field with a sentence that says what to
// change, and nothing is saved. Esporta and Importa carry every saved setting in a JSON file.
class TfrmImpostazioni : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmImpostazioni(QWidget* owner);
    ~TfrmImpostazioni() override;

    void FormShow();
    void cmdSalvaClick();
    void cmdEsportaClick();
    void cmdImportaClick();
    void cmdProponiClick();
    void cmdGuidaClick();
    void cmdEsciClick();

    // The section on display.
    Settings::Section section() const;
    const Settings::All& saved() const { return m_saved; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpCommands();
    void setUpGrids();
    void showSettings(const Settings::All& settings);
    void showSection(Settings::Section section, const Settings::All& settings);
    // The section as the fields hold it, into settings; a problem at a field when it breaks a rule.
    std::optional<Settings::Problem> readSection(Settings::Section section, Settings::All& settings) const;
    void refuse(const Settings::Problem& problem);
    void markChanged(Settings::Section section);
    void addRow(QTableWidget* grid);
    void removeRow(QTableWidget* grid);
    QString chooseFile(bool saving);
    // The section was saved (or theirs taken): the window shows and compares with the store's copy.
    void sectionFromStore(Settings::Section section, const Settings::All& stored);

    std::unique_ptr<Ui::TfrmImpostazioni> ui;
    Settings::All m_saved;
    // Each section as the store had it when its fields were last filled: a save compares the store
    // with it, so that what another computer saved meanwhile is never silently replaced.
    Settings::All m_shown;
    std::array<bool, Settings::SectionCount> m_changed{};
    bool m_canSave = true;
    bool m_showing = false; // filling the fields from the settings is no change
    QString m_problem;
    MailboxPage* m_mailbox; // the Richieste tab, saved on its own
    TagsPage* m_tags;       // the Etichette tab
    DepositsPage* m_deposits; // the Caparre tab
    EventsPage* m_events;
    MessagesPage* m_messages;
    PiantaPage* m_pianta;   // the Pianta tab
};
