// "Salva come…" of the export windows: xlsx, CSV or the .xls page.
#include "export/SaveAs.h"

#include "export/ExportGrid.h"
#include "export/ExportGridView.h"
#include "export/SheetFiles.h"
#include "help/OpenURL.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/NameCheck.h"
#include "platform/ToolkitTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <memory>

namespace SaveAsTexts {
QString title() {
    return QStringLiteral("Salva come");
}
QString xlsxFilter() {
    return QStringLiteral("Cartella di lavoro Excel (*.xlsx)");
}
QString csvFilter() {
    return QStringLiteral("Testo CSV (*.csv)");
}
QString xlsFilter() {
    return QStringLiteral("Pagina Excel 97 (*.xls)");
}
QString askReplace(const QString& fileName) {
    return QStringLiteral("Il file \"%1\" esiste già.\r\n\r\nSi vuole sostituirlo?").arg(fileName);
}
QString progress(const QString& fileName) {
    return QStringLiteral("Salvataggio delle schede in \"%1\"…").arg(fileName);
}
QString compressing(const QString& fileName) {
    return QStringLiteral("Compressione della cartella di lavoro \"%1\"…").arg(fileName);
}
} // namespace SaveAsTexts

namespace {
int g_progressDelayMs = 500;

enum class Format { Xlsx, Csv, Xls };

struct FormatInfo {
    Format format;
    const char* suffix;
    QString (*filter)();
};
const FormatInfo kFormats[] = {
    {Format::Xlsx, "xlsx", SaveAsTexts::xlsxFilter},
    {Format::Csv, "csv", SaveAsTexts::csvFilter},
    {Format::Xls, "xls", SaveAsTexts::xlsFilter},
};

const FormatInfo& formatOfFilter(const QString& filter) {
    for (const FormatInfo& f : kFormats)
        if (f.filter() == filter)
            return f;
    return kFormats[0];
}

const FormatInfo* formatOfSuffix(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    for (const FormatInfo& f : kFormats)
        if (suffix.compare(QLatin1String(f.suffix), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// The name with its extension replaced by (or, when it has none we know, followed by) the format's.
QString withSuffix(const QString& name, const FormatInfo& format) {
    QString base = name;
    if (formatOfSuffix(name))
        base.chop(QFileInfo(name).suffix().size() + 1);
    return base + QLatin1Char('.') + QLatin1String(format.suffix);
}

// The progress of a long write: nothing for the first half second (the user interface simply waits,
// as for the export), then a modal window with a bar and "Annulla", through which the events flow.
class WriteProgress {
public:
    WriteProgress(QWidget* owner, int rows, QString fileName)
        : m_owner(owner), m_rows(rows), m_fileName(std::move(fileName)) {
        m_clock.start();
    }

    bool step(int done) {
        if (!m_dialog && m_clock.elapsed() < g_progressDelayMs)
            return true;
        show();
        m_dialog->setValue(done); // modal: lets the events through, the window's own input excepted
        return !m_dialog->wasCanceled();
    }

    // The workbook's compression cannot be stopped part way: it runs on a thread of its own while the
    // window keeps painting, without taking input.
    void finish(const std::function<void()>& work) {
        std::unique_ptr<QThread> thread(QThread::create(work));
        QEventLoop loop;
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
        QTimer later;
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, [this] { showCompressing(); });
        thread->start();
        if (m_dialog)
            showCompressing();
        else
            later.start(int(std::max<qint64>(0, g_progressDelayMs - m_clock.elapsed())));
        if (!thread->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        thread->wait();
    }

private:
    void show() {
        if (m_dialog)
            return;
        m_dialog = std::make_unique<QProgressDialog>(SaveAsTexts::progress(m_fileName), QStringLiteral("Annulla"), 0,
                                                     std::max(m_rows, 1), m_owner);
        m_dialog->setObjectName(QStringLiteral("dlgAvanzamento"));
        m_dialog->setWindowTitle(SaveAsTexts::title());
        m_dialog->setAccessibleName(SaveAsTexts::progress(m_fileName));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setMinimumWidth(420);
        m_dialog->show();
    }
    void showCompressing() {
        show();
        m_dialog->setLabelText(SaveAsTexts::compressing(m_fileName));
        m_dialog->setCancelButton(nullptr);
        m_dialog->setRange(0, 0); // busy: no measure of how far the compression is
    }

    QWidget* m_owner;
    int m_rows;
    QString m_fileName;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};

void writeFile(Format format, const QString& path, const SheetContent& sheet, WriteProgress& progress) {
    FileReplacement file(path);
    const SheetProgress step = [&](int done) { return progress.step(done); };
    if (format == Format::Xlsx) {
        SheetFiles::writeXlsx(file.temporaryPath(), sheet, step,
                              [&](const std::function<void()>& work) { progress.finish(work); });
    } else {
        file.write([&](QIODevice& out) {
            if (format == Format::Csv)
                SheetFiles::writeCsv(out, sheet, step);
            else
                SheetFiles::writeXls(out, sheet, step);
        });
    }
    file.commit();
}
} // namespace

void setProgressDelay(int milliseconds) {
    g_progressDelayMs = milliseconds;
}

void SaveGridAs(QWidget* owner, ExportGridView* grid, const QString& fileName, const QString& sheetName,
                int lastColumn) {
    grid->finishEditing(); // what a cell still being typed shows is saved

    QFileDialog dialog(owner, SaveAsTexts::title(), AppEnv::dataFolder());
    dialog.setObjectName(QStringLiteral("dlgSalvaCome"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // the same dialog everywhere
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked below, as the program's own question
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    ToolkitTexts::fitFileDialog(dialog); // Italian dates and sizes, room for the Italian words
    QStringList filters;
    for (const FormatInfo& f : kFormats)
        filters << f.filter();
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(kFormats[0].filter());
    dialog.setDefaultSuffix(QLatin1String(kFormats[0].suffix));
    dialog.selectFile(withSuffix(fileName, kFormats[0]));
    // Another type keeps the name typed so far and gives it that type's extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &fileName](const QString& filter) {
        const FormatInfo& format = formatOfFilter(filter);
        dialog.setDefaultSuffix(QLatin1String(format.suffix));
        const auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString name = typed && !typed->text().trimmed().isEmpty() ? typed->text().trimmed() : fileName;
        dialog.selectFile(withSuffix(name, format));
    });
    if (Modal::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    // The extension typed decides when it is one of the three; otherwise the type chosen, whose
    // extension is added.
    QString path = dialog.selectedFiles().first();
    const FormatInfo* format = formatOfSuffix(path);
    if (!format) {
        format = &formatOfFilter(dialog.selectedNameFilter());
        path += QLatin1Char('.') + QLatin1String(format->suffix);
    }
    const QString shownName = QFileInfo(path).fileName();
    if (NameCheck::refused(owner, path))
        return;
    if (QFileInfo::exists(path) && Dialogs::show(owner, Dialogs::Kind::Confirmation, SaveAsTexts::askReplace(shownName),
                                                 Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;

    bool written = false;
    QString reason; // what went wrong, when the export's text alone does not say it
    {
        const ExportGridModel& model = *grid->grid();
        WriteProgress progress(owner, model.rowCount(), shownName);
        try {
            writeFile(format->format, path, {model, sheetName, lastColumn}, progress);
            written = true;
        } catch (const SheetCancelled&) {
            return; // stopped by the user: nothing written, nothing to say
        } catch (const TargetNotWritable&) {
            // A read-only file, as one a spreadsheet holds open: the export's text says it all.
        } catch (const std::exception& e) {
            reason = QString::fromStdString(e.what());
        }
    } // the progress window closes before any question
    if (!written) {
        Dialogs::plain(owner, reason.isEmpty() ? ExportTexts::failure()
                                               : ExportTexts::failure() + QStringLiteral("\n\n") + reason);
        return;
    }
    if (Dialogs::show(owner, Dialogs::Kind::Confirmation, ExportTexts::askOpen(), Dialogs::Yes | Dialogs::No) !=
        Dialogs::No)
        TMisc::Open(QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"'));
}
