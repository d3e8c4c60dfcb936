#include "platform/report/Preview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace Report {

PreviewWindow::PreviewWindow(const Prepared& report, QString documentName, Prepared::PreviewActions actions,
                             QWidget* owner)
    : QDialog(owner), m_report(report), m_name(std::move(documentName)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral(" Anteprima di stampa - %1").arg(m_name));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(1000, 720);

    m_printer->setFullPage(true);
    m_printer->setDocName(m_name);
    if (report.pageCount() > 0)
        m_printer->setPageLayout(report.pages.front().layout);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("preview"));
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::paintRequested);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::updatePageLabel);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    if (actions & Prepared::PreviewThumbnails) {
        m_thumbnails = new QListWidget(this);
        m_thumbnails->setObjectName(QStringLiteral("thumbnails"));
        m_thumbnails->setViewMode(QListView::IconMode);
        m_thumbnails->setFlow(QListView::TopToBottom);
        m_thumbnails->setWrapping(false);
        m_thumbnails->setMovement(QListView::Static);
        m_thumbnails->setIconSize(QSize(150, 150));
        m_thumbnails->setSpacing(8);
        m_thumbnails->setFixedWidth(190);
        m_thumbnails->setAccessibleName(QStringLiteral("Miniature delle pagine"));
        m_thumbnails->hide();
        connect(m_thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0)
                m_preview->setCurrentPage(row + 1);
        });
        body->addWidget(m_thumbnails);
    }
    body->addWidget(m_preview, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addLayout(body, 1);

    if (actions & Prepared::PreviewPrint) {
        connect(addCommand(QStringLiteral("actPrint"), QStringLiteral("Stampa"), QStringLiteral("Stampa il documento")),
                &QAction::triggered, this, [this] { m_report.print(this, m_name); });
        m_toolBar->addSeparator();
    }
    if (actions & Prepared::PreviewZoom) {
        connect(addCommand(QStringLiteral("actZoomIn"), QStringLiteral("Ingrandisci"), QStringLiteral("Ingrandisci")),
                &QAction::triggered, m_preview, [this] { m_preview->zoomIn(1.25); });
        connect(addCommand(QStringLiteral("actZoomOut"), QStringLiteral("Riduci"), QStringLiteral("Riduci")),
                &QAction::triggered, m_preview, [this] { m_preview->zoomOut(1.25); });
        connect(addCommand(QStringLiteral("actFitWidth"), QStringLiteral("Larghezza pagina"),
                           QStringLiteral("Adatta alla larghezza della pagina")),
                &QAction::triggered, m_preview, &QPrintPreviewWidget::fitToWidth);
        connect(addCommand(QStringLiteral("actFitPage"), QStringLiteral("Pagina intera"),
                           QStringLiteral("Mostra la pagina intera")),
                &QAction::triggered, m_preview, &QPrintPreviewWidget::fitInView);
        m_toolBar->addSeparator();
    }
    if (actions & Prepared::PreviewNavigation) {
        connect(addCommand(QStringLiteral("actFirstPage"), QStringLiteral("Prima"), QStringLiteral("Prima pagina")),
                &QAction::triggered, m_preview, [this] { m_preview->setCurrentPage(1); });
        connect(addCommand(QStringLiteral("actPreviousPage"), QStringLiteral("Precedente"),
                           QStringLiteral("Pagina precedente")),
                &QAction::triggered, m_preview, [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
        m_pageLabel = new QLabel(this);
        m_pageLabel->setObjectName(QStringLiteral("lblPagina"));
        m_pageLabel->setContentsMargins(8, 0, 8, 0);
        m_toolBar->addWidget(m_pageLabel);
        connect(addCommand(QStringLiteral("actNextPage"), QStringLiteral("Successiva"),
                           QStringLiteral("Pagina successiva")),
                &QAction::triggered, m_preview, [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
        connect(addCommand(QStringLiteral("actLastPage"), QStringLiteral("Ultima"), QStringLiteral("Ultima pagina")),
                &QAction::triggered, m_preview, [this] { m_preview->setCurrentPage(m_preview->pageCount()); });
        m_toolBar->addSeparator();
    }
    if (actions & Prepared::PreviewFullScreen) {
        QAction* full = addCommand(QStringLiteral("actFullScreen"), QStringLiteral("Schermo intero"),
                                   QStringLiteral("Schermo intero (Esc per uscire)"));
        full->setCheckable(true);
        connect(full, &QAction::triggered, this, &PreviewWindow::toggleFullScreen);
    }
    if (m_thumbnails) {
        QAction* thumbs = addCommand(QStringLiteral("actThumbnails"), QStringLiteral("Miniature"),
                                     QStringLiteral("Mostra le miniature delle pagine"));
        thumbs->setCheckable(true);
        connect(thumbs, &QAction::toggled, this, &PreviewWindow::toggleThumbnails);
    }
    if (actions & Prepared::PreviewClose) {
        m_toolBar->addSeparator();
        connect(addCommand(QStringLiteral("actClose"), QStringLiteral("Chiudi"), QStringLiteral("Chiudi l'anteprima")),
                &QAction::triggered, this, &QDialog::accept);
    }
    updatePageLabel();
}

PreviewWindow::~PreviewWindow() = default;

QAction* PreviewWindow::addCommand(const QString& objectName, const QString& text, const QString& toolTip) {
    QAction* action = m_toolBar->addAction(text);
    action->setObjectName(objectName);
    action->setToolTip(toolTip);
    return action;
}

QList<QAction*> PreviewWindow::offeredActions() const {
    QList<QAction*> out;
    for (QAction* a : m_toolBar->actions())
        if (!a->isSeparator() && !a->objectName().isEmpty())
            out << a;
    return out;
}

void PreviewWindow::paintRequested(QPrinter* printer) {
    m_report.paintOn(printer);
}

void PreviewWindow::toggleFullScreen() {
    if (isFullScreen())
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else
        setWindowState(windowState() | Qt::WindowFullScreen);
    if (auto* full = findChild<QAction*>(QStringLiteral("actFullScreen")))
        full->setChecked(isFullScreen());
}

void PreviewWindow::toggleThumbnails(bool shown) {
    if (!m_thumbnails)
        return;
    if (shown && !m_thumbnailsFilled) {
        m_thumbnailsFilled = true;
        for (int i = 0; i < m_report.pageCount(); ++i) {
            const QImage page = m_report.image(i, 18);
            auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(page)), QString::number(i + 1), m_thumbnails);
            item->setTextAlignment(Qt::AlignHCenter);
        }
    }
    m_thumbnails->setVisible(shown);
}

void PreviewWindow::updatePageLabel() {
    if (m_pageLabel)
        m_pageLabel->setText(
            QStringLiteral("Pagina %1 di %2").arg(m_preview->currentPage()).arg(std::max(1, m_preview->pageCount())));
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        toggleFullScreen();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Report
