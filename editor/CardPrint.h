// The printed card "Scheda Prenotazione".
#pragma once
// The printed card: the template "Scheda Prenotazione" (one A4 portrait sheet, objects placed
// directly on the page), its filling from the editor's controls, and the part the two card print
// windows share (design, background, "Annulla", filling before the output).
#include "platform/Form.h"
#include "platform/report/Template.h"

#include <QTime>

#include <memory>

class QPushButton;

namespace CardPrint {

// The template as designed. The value objects and the footer carry the names the filling looks for:
// txtData, txtOra, txtTipologia, txtCausale, txtDettagli, txtContatto, txtTel, txtCel, txtEmail,
// txtLuogo, txtImporto, txtNote, txtOttemperata and txtCalce.
std::unique_ptr<Report::Template> makeTemplate();

// Fills the template from the editor's controls as they stand (an unsaved card prints as typed; the
// archive is not read; a control that is not there reads as empty) and prepares it afresh. The
// footer says when: today in the short date format, and the given time in the host's long time
// format.
void fill(Report::Template& report, const QWidget* editor, QTime now = QTime::currentTime());

// The host's long time format, without a time-zone name (as the footer shows it, e.g. 20:30:15).
QString longTimeFormat();

} // namespace CardPrint

// TfrmStampaScadenza and TfrmStartup: the same window with a different caption, action button and
// output. Each use fills the template afresh from the program's editor.
class CardPrintForm : public ModalForm {
    Q_OBJECT
public:
    // The window's template repDocumento, with the pages of its last filling.
    const Report::Template& repDocumento() const { return *m_repDocumento; }

protected:
    explicit CardPrintForm(QWidget* owner);
    ~CardPrintForm() override;

    // Call at the end of the derived constructor, once the design is set up.
    void connectButtons(QPushButton* btnAnnulla, QPushButton* btnStampa);
    // Sends the prepared template out; returns whether the window may close.
    virtual bool output(const Report::Template& report) = 0;

    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();
    void btnStampaClick();
    void btnAnnullaClick();

    std::unique_ptr<Report::Template> m_repDocumento;
};
