#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class TfrmAvvio;
}

// The startup screen: the program's main window. Lists the imminent reservations each time it is
// shown, and leads to the editor, the exports, help and information.
class TfrmAvvio : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget* parent = nullptr);
    ~TfrmAvvio() override;

    // The date chosen in the calendar; the day and month exports read it.
    QDate selectedDate() const;

    void btnCaricaListaClick();
    void appApriArchivioClick();
    void imgEsciClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();

    std::unique_ptr<Ui::TfrmAvvio> ui;
};
