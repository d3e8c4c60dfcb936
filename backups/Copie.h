// The backups window.
#pragma once
#include "backup/Backup.h"
#include "platform/Form.h"

#include <QHash>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace Ui {
class TfrmCopie;
}
class AutoBackup;
class QTreeWidgetItem;

// The backups window: the copies in the Backup folder, newest first, with their cards, size and
// state; commands to make one now, put one back as the archive, write one to another folder (a USB
// stick), open the folder, read the help and leave. The copies not yet read through in this run are
// checked on a worker thread after the window appears, their rows filled in as each is done.
class TfrmCopie : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmCopie(QWidget* owner, const AutoBackup* automatic = nullptr);
    ~TfrmCopie() override;

    void FormShow();
    void cmdCreaOraClick();
    void cmdRipristinaClick();
    void cmdCopiaSuClick();
    void cmdApriCartellaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

    // Waits until every copy listed has been checked (tests).
    void waitForChecks();
    // Waits until the command under way is done and its message shown, then for the checks (tests).
    void waitForWork();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What a command done on the worker thread tells: its message (or, when it failed, what could
    // not be done and why), and the copy to select in the list afterwards.
    struct Outcome {
        bool failed = false;
        QString text;
        QString select;
    };
    // working: the status line meanwhile; failure: the first line of the message when work throws.
    void runInBackground(const QString& working, const QString& failure, std::function<Outcome()> work);
    void workDone(const Outcome& outcome);
    void fillList(const QString& select = QString());
    void showEntry(QTreeWidgetItem* row, const Backup::Entry& entry);
    void checked(const Backup::Entry& entry);
    void stopChecks();
    void showOutcome();
    QDateTime now() const;
    std::optional<Backup::Entry> chosen();
    bool sharesItsMinute(const Backup::Entry& copy) const;

    std::unique_ptr<Ui::TfrmCopie> ui;
    const AutoBackup* m_automatic;
    QHash<QString, QTreeWidgetItem*> m_rows; // by path
    std::thread m_checker;
    std::thread m_work;
    std::atomic<bool> m_stop{false};
    QHash<QObject*, QString> m_hints;
};
