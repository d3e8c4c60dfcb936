#pragma once
// The startup screen's bottom strip: the one place its notices share, and a command whose words wrap.
#include <QPushButton>
#include <QRect>

namespace StripNotice {
// Between the end of the site's address (drawn up to x 725) and the personal-data icon (x 892), both
// lines of the strip.
inline constexpr QRect kPlace(728, 610, 160, 32);
} // namespace StripNotice

// A flat command drawn as words that wrap onto a second line, as the strip's labels do, instead of
// being cut where a push button's one line ends. Underlined while it has the keyboard.
class WrappingCommand : public QPushButton {
    Q_OBJECT
public:
    explicit WrappingCommand(QWidget* parent = nullptr);
    void setTextColor(const QColor& color);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Alignment m_alignment = Qt::AlignRight | Qt::AlignVCenter;
};
