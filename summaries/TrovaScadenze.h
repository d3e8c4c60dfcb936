// The advanced search window.
#pragma once
#include "archive/TScheda.h"
#include "platform/Form.h"

#include <array>
#include <memory>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class TagChoice;

namespace Ui {
class TfrmTrovaScadenze;
}

// The advanced search: up to ten criteria, one per card field, on the criteria page; "Cerca" lists
// every card in which each filled-in criterion occurs, and the results page then works as a status
// summary (find-next, print, double-click to load). Each opening runs one search: the results page
// replaces the criteria page for good.
class TfrmTrovaScadenze : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmTrovaScadenze(QWidget* owner);
    ~TfrmTrovaScadenze() override;

    // The hidden caller marker: "scadenze" when the editor opened the search. Only then does a
    // double-click load the card into the editor.
    QLabel* lblMemory() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Criterion {
        QLineEdit* edit;
        Campo field;
        QFrame* frame; // the highlight frame behind the edit
    };

    void FormShow();
    void FormClose();
    void txtCampoEnter(const Criterion& criterion);  // txtDataEnter … txtNoteEnter
    void txtCampoExit(const Criterion& criterion);   // txtDataExit … txtNoteExit
    bool txtCampoKeyDown(int index, QKeyEvent* key); // txtDataKeyDown … txtNoteKeyDown
    void btnCercaMouseDown();
    void btnCercaClick();
    void btnAnnullaClick();
    void lstRecordsDblClick();
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmTrovaScadenze> ui;
    std::array<Criterion, 10> m_criteria; // in the order of the Enter key
    // One more, left empty by default: the cards with a tag.
    std::unique_ptr<TagChoice> m_tag;
    static QString s_lastSearch;          // the find-next's last search text, one for the class
};
