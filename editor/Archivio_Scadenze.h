#pragma once
#include "archive/TScheda.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TfrmArchivio_Scadenze;
}

// The reservation editor: one card at a time, with navigation, saving and the working windows.
class TfrmArchivio_Scadenze : public QWidget {
    Q_OBJECT
public:
    explicit TfrmArchivio_Scadenze(QWidget* parent = nullptr);
    ~TfrmArchivio_Scadenze() override;

    // Puts a card and its 1-based position into the controls (used by the summary and search windows).
    void MostraScheda(const TScheda& card, int position);

    void cmdEsciClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void resetBlankCard();

    std::unique_ptr<Ui::TfrmArchivio_Scadenze> ui;
};
