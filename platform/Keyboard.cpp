// The keyboard's way to every command: shortcuts and Tab order.
#include "platform/Keyboard.h"

#include "platform/Picture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>

#include <functional>

namespace {

// Lets a bound shortcut through before the focused field can claim its keys for itself.
class ShortcutsFirst : public QObject {
public:
    using QObject::QObject;

    void add(QWidget* window, const QKeySequence& keys) { m_keys.append({window, keys}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        QWidget* window = static_cast<QWidget*>(watched)->window();
        for (const auto& [owner, keys] : std::as_const(m_keys)) {
            if (owner == window && keys.matches(pressed) == QKeySequence::ExactMatch) {
                key->ignore(); // not the field's: the shortcut map takes it
                return true;
            }
        }
        return false;
    }

private:
    QList<std::pair<QPointer<QWidget>, QKeySequence>> m_keys;
};

ShortcutsFirst* shortcutsFirst() {
    static QPointer<ShortcutsFirst> filter;
    if (!filter) {
        filter = new ShortcutsFirst(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}

// Adds the keys to what the tooltip and the screen reader say of the command.
void announce(QWidget* command, const QKeySequence& keys) {
    QStringList all = command->property("mensoriaKeys").toStringList();
    if (all.isEmpty()) {
        const QString about = !command->accessibleDescription().isEmpty() ? command->accessibleDescription()
                              : !command->toolTip().isEmpty()             ? command->toolTip()
                                                                          : command->accessibleName();
        command->setProperty("mensoriaAbout", about);
    }
    all << Keyboard::keysText(keys);
    command->setProperty("mensoriaKeys", all);
    const QString about = command->property("mensoriaAbout").toString();
    const QString text = (about.isEmpty() ? QString() : about + QLatin1Char(' ')) +
                         QStringLiteral("(%1)").arg(all.join(QStringLiteral(", ")));
    command->setToolTip(text);
    command->setAccessibleDescription(text);
}

// One shortcut per window and keys; it runs the first of its commands that is on screen and enabled
// (a window may show one of two exit commands, as the search shows Annulla or Chiudi).
// Found again by its type among the shortcut's children, which needs its own meta-object.
class KeyTargets : public QObject {
    Q_OBJECT
public:
    explicit KeyTargets(QShortcut* shortcut) : QObject(shortcut) {
        connect(shortcut, &QShortcut::activated, this, [this] {
            for (const auto& [target, act] : std::as_const(m_targets))
                if (target && target->isVisible() && target->isEnabled()) {
                    act();
                    return;
                }
        });
    }
    void add(QWidget* target, std::function<void()> act) { m_targets.append({target, std::move(act)}); }

private:
    QList<std::pair<QPointer<QWidget>, std::function<void()>>> m_targets;
};

void addTarget(QWidget* command, const QKeySequence& keys, std::function<void()> act) {
    QWidget* window = command->window();
    KeyTargets* targets = nullptr;
    for (QShortcut* existing : window->findChildren<QShortcut*>())
        if (existing->key() == keys && existing->parent() == window)
            targets = existing->findChild<KeyTargets*>();
    if (!targets) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        targets = new KeyTargets(shortcut);
        shortcutsFirst()->add(window, keys);
    }
    targets->add(command, std::move(act));
    announce(command, keys);
}

} // namespace

namespace Keyboard {

void bind(ClickablePicture* command, const QKeySequence& keys) {
    addTarget(command, keys, [command] { emit command->clicked(); });
}

void bind(QAbstractButton* button, const QKeySequence& keys) {
    addTarget(button, keys, [button] { button->click(); });
}

void tabOrder(const QList<QWidget*>& widgets) {
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

QString keysText(const QKeySequence& keys) {
    // The names on an Italian keyboard, as the guide writes them.
    QString text = keys.toString(QKeySequence::PortableText);
    const std::pair<const char*, const char*> italian[] = {
        {"Escape", "Esc"}, {"PgUp", "Pag su"}, {"PgDown", "Pag giù"}, {"End", "Fine"}, {"Shift", "Maiusc"}};
    for (const auto& [portable, shown] : italian)
        text.replace(QLatin1String(portable), QString::fromUtf8(shown));
    return text;
}

} // namespace Keyboard

#include "Keyboard.moc"
