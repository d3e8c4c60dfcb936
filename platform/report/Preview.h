// The preview of prepared pages.
#pragma once
#include "platform/report/Prepared.h"

#include <QDialog>

#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

namespace Report {

// The preview of prepared pages: the pages on screen, with a tool bar offering the commands the
// caller allows (print, zoom, full screen, thumbnails, page navigation, close).
// Nothing in it edits the report.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(const Prepared& report, QString documentName, Prepared::PreviewActions actions,
                  QWidget* owner = nullptr);
    ~PreviewWindow() override;

    // The commands offered, by object name ("actPrint", "actZoomIn", …), in tool-bar order.
    QList<QAction*> offeredActions() const;
    QPrintPreviewWidget* previewWidget() const { return m_preview; }
    QListWidget* thumbnails() const { return m_thumbnails; }

private:
    QAction* addCommand(const QString& objectName, const QString& text, const QString& toolTip);
    void paintRequested(QPrinter* printer);
    void toggleFullScreen();
    void toggleThumbnails(bool shown);
    QLabel* addIndicator(const QString& objectName, const QString& accessibleName);
    void updateIndicators(); // the page number and the zoom
    void fitToolBar();
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    const Prepared& m_report;
    QString m_name;
    std::unique_ptr<QPrinter> m_printer;
    QToolBar* m_toolBar;
    QPrintPreviewWidget* m_preview;
    QListWidget* m_thumbnails = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    bool m_thumbnailsFilled = false;
    int m_wordsWidth = 0; // the tool bar's width with the words under the icons
};

} // namespace Report
