// The program's window frames.
#pragma once
#include <QDialog>

class QWidget;

// The window frames of the program: every window has a fixed single border (no resizing) and its
// designed client size.
namespace Form {
// The startup screen and the editor: system menu (with its close box) and minimise button.
void setupMainFrame(QWidget* window);
// Centres a window on the screen it is on (or on its owner, for the windows placed so).
void centreOnScreen(QWidget* window);
void centreOnOwner(QWidget* window);
} // namespace Form

// The modal windows: no title-bar buttons; they close only through their own commands, so Escape
// does nothing. Placed at the centre of the screen, or of the owner where the window asks for it.
class ModalForm : public QDialog {
    Q_OBJECT
public:
    enum class Placement { Screen, Owner };
    explicit ModalForm(QWidget* owner, Placement placement = Placement::Screen);

protected:
    // Call at the end of the derived constructor, once the design has set the client size.
    void fixFrame();
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Placement m_placement;
};
