// The working area the summaries and the search's results share.
#pragma once
#include <QWidget>

#include <memory>

class QKeyEvent;
class QLineEdit;
class SummaryList;

namespace Ui {
class SummaryPanel;
}

// The working area that the three status summaries and the search's results page share: the
// heading, the find-next row, the list of summary lines, printing and "Chiudi". The window that
// holds it fills the list and loads the chosen card; the panel tells it when a line is chosen.
class SummaryPanel : public QWidget {
    Q_OBJECT
public:
    explicit SummaryPanel(QWidget* parent = nullptr);
    ~SummaryPanel() override;

    // The window's title (heading and print-out), its heading picture and the last search text of the
    // window's class (one per class, not per window).
    void setup(const QString& title, const QString& headingPicture, QString* lastSearch);

    SummaryList* list() const;
    QLineEdit* searchText() const;

    // The start of each showing: the class's last search text cleared, txtTrova emptied.
    void resetSearch();

    void btnTrovaClick();
    void btnStampaClick();

signals:
    // A double-click in the list (on a line or beside the lines), or Enter on a line.
    void lineChosen();
    void closeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool txtTrovaKeyDown(QKeyEvent* key);

    std::unique_ptr<Ui::SummaryPanel> ui;
    QString m_title;
    QString* m_lastSearch = nullptr;
    QString m_ownLastSearch; // until setup() names the class's
};
