// The preview of prepared pages.
#include "platform/report/Preview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace Report {

// Shows prepared report pages in a dialog, with a tool bar built from the commands the caller's
// flags allow. The preview widget asks for its pages through a signal, and the report draws them
// onto the printer object the window owns. Zoom and page commands change the widget, then the
// indicators read page and zoom back from it, so the widget alone holds that state. The report is
// kept by reference and must outlive the window. Thumbnails are drawn on first use, and a resize
// chooses between words and bare icons on the bar.
PreviewWindow::PreviewWindow(const Prepared& report, QString documentName, Prepared::PreviewActions actions,
                             QWidget* owner)
    : QDialog(owner), m_report(report), m_name(std::move(documentName)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral(" Anteprima di stampa - %1").arg(m_name));
    // This call replaces the dialog's flags rather than adding to them, so each button and hint
    // the window needs must be listed here.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(1000, 720);

    // Report items are measured from the corner of the paper, so the printer's origin must be
    // there too and not at the corner of its margins.
    m_printer->setFullPage(true);
    m_printer->setDocName(m_name);
    // An empty report has no front page to read, so the printer then keeps its default layout.
    if (report.pageCount() > 0)
        m_printer->setPageLayout(report.pages.front().layout);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    // The widget draws through this printer without owning it; m_printer does.
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("preview"));
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::paintRequested);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::updateIndicators);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // Without this flag m_thumbnails stays null, and later code tests the pointer instead of the
    // flag.
    if (actions & Prepared::PreviewThumbnails) {
        m_thumbnails = new QListWidget(this);
        m_thumbnails->setObjectName(QStringLiteral("thumbnails"));
        // Icon mode by itself flows left to right, wraps, and lets items be dragged. The next
        // three settings turn it into a single fixed column.
        m_thumbnails->setViewMode(QListView::IconMode);
        m_thumbnails->setFlow(QListView::TopToBottom);
        m_thumbnails->setWrapping(false);
        m_thumbnails->setMovement(QListView::Static);
        m_thumbnails->setIconSize(QSize(150, 150));
        m_thumbnails->setSpacing(8);
        m_thumbnails->setFixedWidth(190);
        m_thumbnails->setAccessibleName(QStringLiteral("Miniature delle pagine"));
        m_thumbnails->hide();
        // Rows count from 0 and pages from 1, so row 0 shows page 1. Row -1 means no current row
        // and leaves the page alone. The link is one way: moving through the pages does not move
        // the selection in the list.
        connect(m_thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0)
                m_preview->setCurrentPage(row + 1);
            updateIndicators();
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
                &QAction::triggered, m_preview, [this] {
                    // The factor multiplies the current zoom, and zooming out divides by the same
                    // number: 100% goes to 125% and back to 100%.
                    m_preview->zoomIn(1.25);
                    updateIndicators();
                });
        connect(addCommand(QStringLiteral("actZoomOut"), QStringLiteral("Riduci"), QStringLiteral("Riduci")),
                &QAction::triggered, m_preview, [this] {
                    m_preview->zoomOut(1.25);
                    updateIndicators();
                });
        connect(addCommand(QStringLiteral("actFitWidth"), QStringLiteral("Larghezza pagina"),
                           QStringLiteral("Adatta alla larghezza della pagina")),
                &QAction::triggered, m_preview, [this] {
                    // Fitting is a mode that lasts, so the zoom keeps following the window's size
                    // until a zoom step sets a fixed factor.
                    m_preview->fitToWidth();
                    updateIndicators();
                });
        connect(addCommand(QStringLiteral("actFitPage"), QStringLiteral("Pagina intera"),
                           QStringLiteral("Mostra la pagina intera")),
                &QAction::triggered, m_preview, [this] {
                    m_preview->fitInView();
                    updateIndicators();
                });
        m_zoomLabel = addIndicator(QStringLiteral("lblZoom"), QStringLiteral("Ingrandimento"));
        m_toolBar->addSeparator();
    }
    if (actions & Prepared::PreviewNavigation) {
        connect(addCommand(QStringLiteral("actFirstPage"), QStringLiteral("Prima"), QStringLiteral("Prima pagina")),
                &QAction::triggered, m_preview, [this] {
                    m_preview->setCurrentPage(1);
                    updateIndicators();
                });
        connect(addCommand(QStringLiteral("actPreviousPage"), QStringLiteral("Precedente"),
                           QStringLiteral("Pagina precedente")),
                &QAction::triggered, m_preview, [this] {
                    // On page 1 this asks for page 0, which the widget ignores, so no range check
                    // is needed here. The next-page command relies on the same behaviour at the
                    // last page.
                    m_preview->setCurrentPage(m_preview->currentPage() - 1);
                    updateIndicators();
                });
        // Indicators stand where they are added, which puts the page number between the previous
        // and next commands.
        m_pageLabel = addIndicator(QStringLiteral("lblPagina"), QStringLiteral("Pagina"));
        connect(addCommand(QStringLiteral("actNextPage"), QStringLiteral("Successiva"),
                           QStringLiteral("Pagina successiva")),
                &QAction::triggered, m_preview, [this] {
                    m_preview->setCurrentPage(m_preview->currentPage() + 1);
                    updateIndicators();
                });
        connect(addCommand(QStringLiteral("actLastPage"), QStringLiteral("Ultima"), QStringLiteral("Ultima pagina")),
                &QAction::triggered, m_preview, [this] {
                    m_preview->setCurrentPage(m_preview->pageCount());
                    updateIndicators();
                });
        m_toolBar->addSeparator();
    }
    if (actions & Prepared::PreviewFullScreen) {
        QAction* full = addCommand(QStringLiteral("actFullScreen"), QStringLiteral("Schermo intero"),
                                   QStringLiteral("Schermo intero (Esc per uscire)"));
        full->setCheckable(true);
        // Connected to triggered, which setChecked does not emit. With toggled, the setChecked
        // call inside toggleFullScreen could call it again.
        connect(full, &QAction::triggered, this, &PreviewWindow::toggleFullScreen);
    }
    if (m_thumbnails) {
        QAction* thumbs = addCommand(QStringLiteral("actThumbnails"), QStringLiteral("Miniature"),
                                     QStringLiteral("Mostra le miniature delle pagine"));
        thumbs->setCheckable(true);
        // Here toggled fits, because the slot needs the new checked state and does not set it
        // itself.
        connect(thumbs, &QAction::toggled, this, &PreviewWindow::toggleThumbnails);
    }
    if (actions & Prepared::PreviewClose) {
        m_toolBar->addSeparator();
        connect(addCommand(QStringLiteral("actClose"), QStringLiteral("Chiudi"), QStringLiteral("Chiudi l'anteprima")),
                &QAction::triggered, this, &QDialog::accept);
    }
    if (!m_pageLabel) // without the page commands the page number still shows where the reader is
        m_pageLabel = addIndicator(QStringLiteral("lblPagina"), QStringLiteral("Pagina"));
    // The page label must exist by now, since updateIndicators uses it without a null test; the
    // zoom label may be missing.
    updateIndicators();
}

// Defined here because destroying the unique_ptr needs the full QPrinter type, which the header
// only forward-declares.
PreviewWindow::~PreviewWindow() = default;

// The object name is the key to the icon table, to offeredActions and to the full-screen lookup. A
// new command needs an entry in the table, or its icon path is built with an empty name. For
// example, actPrint maps to stampa and so to anteprima_stampa.svg.
QAction* PreviewWindow::addCommand(const QString& objectName, const QString& text, const QString& toolTip) {
    // Each command has its icon in the print artwork, named after the command (actZoomIn: ingrandisci).
    static const QHash<QString, QString> icons = {
        {QStringLiteral("actPrint"), QStringLiteral("stampa")},
        {QStringLiteral("actZoomIn"), QStringLiteral("ingrandisci")},
        {QStringLiteral("actZoomOut"), QStringLiteral("riduci")},
        {QStringLiteral("actFitWidth"), QStringLiteral("larghezza")},
        {QStringLiteral("actFitPage"), QStringLiteral("pagina")},
        {QStringLiteral("actFirstPage"), QStringLiteral("primo")},
        {QStringLiteral("actPreviousPage"), QStringLiteral("precedente")},
        {QStringLiteral("actNextPage"), QStringLiteral("successiva")},
        {QStringLiteral("actLastPage"), QStringLiteral("ultima")},
        {QStringLiteral("actFullScreen"), QStringLiteral("schermo")},
        {QStringLiteral("actThumbnails"), QStringLiteral("miniature")},
        {QStringLiteral("actClose"), QStringLiteral("chiudi")},
    };
    QAction* action =
        m_toolBar->addAction(QIcon(QStringLiteral(":/art/print/anteprima_%1.svg").arg(icons.value(objectName))), text);
    action->setObjectName(objectName);
    action->setToolTip(toolTip);
    return action;
}

// The tool bar wraps the label in an action of its own that has no object name; the name set here
// belongs to the label. That is how offeredActions leaves indicators out.
QLabel* PreviewWindow::addIndicator(const QString& objectName, const QString& accessibleName) {
    auto* label = new QLabel(this);
    label->setObjectName(objectName);
    label->setAccessibleName(accessibleName);
    label->setContentsMargins(10, 0, 10, 0);
    label->setStyleSheet(QStringLiteral("color: #1b365d; font-weight: bold;"));
    m_toolBar->addWidget(label);
    return label;
}

QList<QAction*> PreviewWindow::offeredActions() const {
    QList<QAction*> out;
    for (QAction* a : m_toolBar->actions())
        if (!a->isSeparator() && !a->objectName().isEmpty())
            out << a;
    return out;
}

// Called whenever the widget rebuilds its pages. With no range given, paintOn draws them all.
void PreviewWindow::paintRequested(QPrinter* printer) {
    m_report.paintOn(printer);
}

// Only the full-screen bit is flipped, so a maximised window is still maximised when it leaves
// full screen.
void PreviewWindow::toggleFullScreen() {
    if (isFullScreen())
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else
        setWindowState(windowState() | Qt::WindowFullScreen);
    // Esc also leads here without touching the button, so its check mark is set from the window's
    // real state. The lookup gives null when the command was not offered.
    if (auto* full = findChild<QAction*>(QStringLiteral("actFullScreen")))
        full->setChecked(isFullScreen());
}

void PreviewWindow::toggleThumbnails(bool shown) {
    if (!m_thumbnails)
        return;
    // Pages are drawn only at the first showing, so opening the preview does not wait for them.
    // Later showings reuse the same pictures.
    if (shown && !m_thumbnailsFilled) {
        m_thumbnailsFilled = true;
        for (int i = 0; i < m_report.pageCount(); ++i) {
            // At 18 dots per inch an A4 page is about 149 by 210 pixels, enough for the 150-pixel
            // icon box. Items are added in page order, which the row-to-page step in the
            // constructor relies on.
            const QImage page = m_report.image(i, 18);
            auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(page)), QString::number(i + 1), m_thumbnails);
            item->setTextAlignment(Qt::AlignHCenter);
        }
    }
    m_thumbnails->setVisible(shown);
}

void PreviewWindow::updateIndicators() {
    // The widget has no pages until it first builds them, so the total is held at 1 or more and
    // never reads as 0.
    m_pageLabel->setText(
        QStringLiteral("Pagina %1 di %2").arg(m_preview->currentPage()).arg(std::max(1, m_preview->pageCount())));
    if (m_zoomLabel) // the zoom as the share of the page's real size
        m_zoomLabel->setText(QStringLiteral("%1%").arg(qRound(m_preview->zoomFactor() * 100)));
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    updateIndicators(); // a fitted page changes its zoom with the window
    fitToolBar();
}

// The words under the icons while the whole bar fits; in a narrower window (a small screen, a large
// scale) the icons alone, each command's words still in its hover text, so no command hides behind
// the bar's overflow arrow.
void PreviewWindow::fitToolBar() {
    // The width is measured only while the words are showing, since the bar with icons alone
    // reports a smaller one. If the words need 900 and the window is 800 wide, the icons stand
    // alone, and the words return once the window reaches 900. Measuring in both styles would make
    // the bar flip back and forth.
    if (m_toolBar->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
        m_wordsWidth = m_toolBar->sizeHint().width();
    const auto style = m_wordsWidth <= width() ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    if (style != m_toolBar->toolButtonStyle())
        m_toolBar->setToolButtonStyle(style);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    // QDialog closes on Esc, so in full screen the key is handled here and must not reach the base
    // class. A second Esc, in the normal window, closes the preview.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        toggleFullScreen();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Report
