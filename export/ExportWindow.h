// The one design of the four export windows.
#pragma once
#include "archive/Rules.h"
#include "help/HelpTopics.h"
#include "platform/Form.h"

#include <QDate>
#include <QList>

#include <memory>
#include <optional>

namespace Ui {
class TfrmExport;
}
class TScheda;

// What sets one export window apart from the others; the design is the same in all four.
struct ExportWindowKind {
    enum class Selection {
        Archive,  // every card, in archive order, numbered by position
        Imminent, // the imminent cards
        Day,      // the cards of the day chosen in the startup screen's calendar
        Month,    // the cards of that day's month
    };

    QString caption;
    QString logo; // the heading picture
    Selection selection;
    HelpTopic topic;
    QString fileName; // in the program's folder
    QString sheetName;
    QList<int> editableColumns;
    int oraWidth = 100; // screen width of "Ora arrivo"
    bool daySheet = false; // offers the day sheet of the chosen day
};

// An export window: the chosen cards in the export grid, read afresh each time the window is shown,
// and the commands to write them to a spreadsheet file, read the help and leave.
class ExportWindow : public ModalForm {
    Q_OBJECT
public:
    ExportWindow(QWidget* owner, const char* className, ExportWindowKind kind);
    ~ExportWindow() override;

    void FormShow();
    void cmdEsportaClick();
    void cmdSalvaComeClick();
    void cmdFoglioSalaClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void cmdEsportaMouseMove();
    void cmdSalvaComeMouseMove();
    void cmdFoglioSalaMouseMove();
    void cmdGuidaMouseMove();
    void cmdEsciMouseMove();
    void FormMouseMove();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool archiveOrder() const { return m_kind.selection == ExportWindowKind::Selection::Archive; }
    int lastColumn() const;
    bool selects(const TScheda& card) const;

    std::unique_ptr<Ui::TfrmExport> ui;
    ExportWindowKind m_kind;
    QDate m_today;  // for the imminent rule
    QDate m_chosen; // the calendar's date, for the day and month rules
    std::optional<Rules::Month> m_month; // the month rule for that date, set when the grid fills
};
