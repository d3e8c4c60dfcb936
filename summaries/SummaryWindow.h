// The one design of the three status summaries.
#pragma once
#include "archive/TScheda.h"
#include "platform/Form.h"

#include <QDate>

#include <functional>
#include <memory>

class SummaryPanel;

namespace Ui {
class SummaryWindow;
}

// The one design of the three status summaries. A summary lists the cards that pass its selection
// test, one summary line each in chronological order; the user finds lines by text, prints the list
// and double-clicks a line to load that card into the editor. The three windows differ only in the
// parameters below.
class SummaryWindow : public ModalForm {
    Q_OBJECT
public:
    struct Design {
        QString caption; // the window's title bar
        // Which cards are listed; today is read once for each filling.
        std::function<bool(const TScheda&, QDate today)> selects;
        QString printTitle; // heading and print-out
    };

    ~SummaryWindow() override;

    SummaryPanel* panel() const;

protected:
    // lastSearch: the last search text of the derived class (one per class).
    SummaryWindow(QWidget* owner, Design design, QString& lastSearch);

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormShow();
    // Another copy changed the archive: the list follows, keeping the selected line and the scrolling.
    void followArchive(qint64 previousSize, qint64 newSize);
    void FormClose();
    void lstRecordsDblClick();
    void btnChiudiClick();

    std::unique_ptr<Ui::SummaryWindow> ui;
    Design m_design;
    int m_readRecords = 0; // records of the archive read for the list
};
