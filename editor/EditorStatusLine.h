// The editor's status line as the mouse moves: a command's text over it, nothing over the decoration.
#pragma once
#include <QHash>
#include <QObject>
#include <QString>

class QCheckBox;
class QLabel;
class QWidget;

namespace Ui {
class TfrmArchivio_Scadenze;
}

// Each command also gets its name and its text for screen readers. The mouse's move over a watched
// control is used up here, so that it does not travel on to the background below, which empties the
// line (the box lets it through while a button is held, so that it can still be ticked by dragging).
class EditorStatusLine : public QObject {
public:
    EditorStatusLine(QLabel* line, QObject* parent);

    // The commands of the right-hand column, the arrows, the calendar and the confirmations.
    void watchCommands(const Ui::TfrmArchivio_Scadenze* ui);
    // The outcome, the history and the customer's profile, which the store beside the archive serves.
    void watchStoreControls(const Ui::TfrmArchivio_Scadenze* ui);
    void watchBox(QCheckBox* box);
    // Decoration (shp…, bkg…, ico…, rec…, the panel and the position): nothing to say.
    void watchDecoration(const QWidget* window);
    // While the window is taken down: nothing is to be shown any more.
    void forget() { m_texts.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* control, const QString& text);

    QLabel* m_line;
    QCheckBox* m_box = nullptr;
    QHash<QObject*, QString> m_texts; // a command's text, or nothing for decoration
};
