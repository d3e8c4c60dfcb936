// Anonymising the old cards on a worker thread, with its progress.
#include "privacy/AnonymiseRun.h"

#include "backup/Backup.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {
std::function<void(int)> g_probe;

QString cards(int n) {
    return n == 1 ? QStringLiteral("1 scheda") : QStringLiteral("%1 schede").arg(n);
}
} // namespace

void AnonymiseRun::setProbe(std::function<void(int handled)> probe) {
    g_probe = std::move(probe);
}

AnonymiseRun::AnonymiseRun(QWidget* owner) : m_owner(owner) {}

void AnonymiseRun::onWorker(const QString& text, const std::function<void()>& work,
                            const std::function<void(QProgressDialog&)>& update) {
    m_stop = false;
    QWidget* const focused = QApplication::focusWidget();
    QProgressDialog dialog(text, QStringLiteral("Annulla"), 0, 0, m_owner);
    dialog.setObjectName(QStringLiteral("dlgAvanzamento"));
    dialog.setWindowTitle(QStringLiteral("Dati personali"));
    dialog.setAccessibleName(QStringLiteral("Avanzamento della cancellazione dei dati personali"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    dialog.setMinimumWidth(460);
    // Annulla (or Esc): the worker stops before its next card. The window stays (the dialog's own
    // cancel has hidden it) until the worker has ended, so nothing else can be started meanwhile.
    QObject::connect(&dialog, &QProgressDialog::canceled, [this, &dialog] {
        stop();
        dialog.setLabelText(QString::fromUtf8("Interruzione in corso…"));
        if (auto* button = dialog.findChild<QPushButton*>())
            button->setEnabled(false);
        dialog.show();
    });

    std::unique_ptr<QThread> worker(QThread::create(work));
    // The program closing ends every event loop, this one too: the worker is then stopped and waited
    // for below.
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
        if (!m_stop && update)
            update(dialog);
    });
    tick.start(100);
    dialog.show();
    worker->start();
    if (!worker->isFinished())
        loop.exec();
    stop(); // when the loop ended for another reason than the worker's end
    worker->wait();
    // The window that opened the progress window is the active one again, its control focused.
    dialog.hide();
    if (m_owner && m_owner->isVisible()) {
        QApplication::setActiveWindow(m_owner->window());
        if (focused && focused->isVisible())
            focused->setFocus(Qt::ActiveWindowFocusReason);
    }
}

bool AnonymiseRun::list(const QString& folder, QDate today, int months, std::vector<PersonalData::Listed>& old) {
    m_failure.clear();
    bool stopped = false;
    onWorker(QString::fromUtf8("Ricerca delle prenotazioni più vecchie di %1 mesi…").arg(months),
             [&] {
                 try {
                     old = PersonalData::olderThan(folder, today, months, &m_stop);
                 } catch (const ArchiveError& e) {
                     m_failure = e.message();
                 } catch (const Backup::Cancelled&) {
                     stopped = true;
                 }
             },
             {});
    if (stopped || !m_failure.isEmpty())
        old.clear();
    return !stopped && m_failure.isEmpty();
}

void AnonymiseRun::exec(const QString& folder, const std::vector<PersonalData::Listed>& listed, const QDateTime& now) {
    m_handled = -1;
    m_outcome = PersonalData::Outcome();
    m_failure.clear();
    m_backupFailed = false;
    const int total = int(listed.size());
    const PersonalData::Progress progress = [this](int handled) {
        m_handled = handled;
        if (g_probe)
            g_probe(handled);
        return !m_stop;
    };
    onWorker(
        QString::fromUtf8("Copia di sicurezza dell'archivio in corso…"),
        [&] {
            try {
                PersonalData::eraseAfterBackup(folder, listed, now, m_outcome, progress, &m_stop,
                                               PersonalData::Keep::Indexes);
            } catch (const PersonalData::BackupFailed& e) {
                m_failure = e.message();
                m_backupFailed = true;
            } catch (const ArchiveError& e) {
                m_failure = e.message();
            } catch (const Backup::Cancelled&) {
                m_outcome.stopped = true; // stopped during the backup: no card touched
            }
        },
        [&](QProgressDialog& dialog) {
            const int handled = m_handled;
            if (handled < 0)
                return; // the backup: the bar keeps showing that work goes on
            if (dialog.maximum() != total)
                dialog.setRange(0, total);
            dialog.setLabelText(
                QString::fromUtf8("Cancellazione dei dati personali: %1 di %2…").arg(handled).arg(cards(total)));
            dialog.setValue(handled);
        });
}
