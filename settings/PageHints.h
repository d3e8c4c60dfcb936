// The status-line texts of a settings page's own fields and commands.
#pragma once
#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QRect;
class QWidget;

// A field's hint goes to the window's status line while the mouse is over it, as the commands' do;
// the same words become its accessible description.
class PageHints : public QObject {
public:
    PageHints(QObject* parent, std::function<void(const QString&)> say);
    void add(QWidget* widget, const QString& name, const QString& hint);
    // A field's caption in the pages' bold face, its buddy the field (whose accessible name it gives).
    static QLabel* caption(QWidget* parent, const QString& text, const QRect& where, QWidget* buddy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_say;
};
