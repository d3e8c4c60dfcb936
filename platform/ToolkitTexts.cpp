// The toolkit's own texts in Italian.
#include "platform/ToolkitTexts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QListView>
#include <QLocale>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

namespace {

QLocale italian() {
    return QLocale(QLocale::Italian, QLocale::Italy);
}

// What the toolkit's Italian file leaves in English: the texts of classes it has since renamed.
class MissingTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        struct Text {
            const char* context;
            const char* source;
            const char* italian;
        };
        static const Text texts[] = {
            {"QAbstractFileIconProvider", "Folder", "Cartella"},
            {"QAbstractFileIconProvider", "Drive", "Unità"},
            {"QAbstractFileIconProvider", "Shortcut", "Collegamento"},
            {"QAbstractFileIconProvider", "Unknown", "Sconosciuto"},
            {"QFileSystemModel", "Computer", "Questo computer"},
        };
        for (const Text& t : texts)
            if (qstrcmp(context, t.context) == 0 && qstrcmp(source, t.source) == 0)
                return QString::fromUtf8(t.italian);
        return {};
    }
};

// The file list's sizes and dates, which the toolkit writes in the host's regional format.
class ItalianColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != kSize && index.column() != kDate))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kDate)
            return italian().toString(files->lastModified(source), QLocale::ShortFormat);
        if (files->isDir(source))
            return QString();
        return italian().formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
    }

private:
    static constexpr int kSize = 1;
    static constexpr int kDate = 3;
};

} // namespace

namespace ToolkitTexts {

bool install() {
    QLocale::setDefault(italian());
    auto* toolkit = new QTranslator(qApp);
    const bool found = toolkit->load(italian(), QStringLiteral("qtbase"), QStringLiteral("_"),
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (found)
        QCoreApplication::installTranslator(toolkit);
    // Installed last, asked first: only the texts it knows, the rest falls through to the toolkit's.
    QCoreApplication::installTranslator(new MissingTexts(qApp));
    return found;
}

void fitFileDialog(QFileDialog& dialog) {
    dialog.setProxyModel(new ItalianColumns(&dialog));
    // Room for the four columns' Italian words and figures side by side.
    dialog.resize(qMax(dialog.width(), 900), qMax(dialog.height(), 480));
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        for (int column = 1; column < header->count(); ++column)
            header->resizeSection(column, qMax(header->sectionSize(column), header->sectionSizeHint(column)));
        // The kinds ("Foglio di calcolo Excel 2007") whole too, once a folder's files are in.
        if (auto* files = dialog.findChild<QFileSystemModel*>())
            QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] {
                constexpr int kKind = 2;
                const int wanted = qMin(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(kKind), 240);
                if (wanted > view->columnWidth(kKind))
                    view->setColumnWidth(kKind, wanted);
            });
    }
    // The places on the left whole ("Questo computer" is longer than the English word), once the
    // dialog is on screen and its parts have their sizes.
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!places || !splitter || splitter->count() != 2)
        return;
    QTimer::singleShot(0, splitter, [places, splitter] {
        const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                           places->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, places) + 8;
        const QList<int> sizes = splitter->sizes();
        const int total = sizes[0] + sizes[1];
        if (sizes[0] < wanted && total > 2 * wanted)
            splitter->setSizes({wanted, total - wanted});
    });
}

} // namespace ToolkitTexts
