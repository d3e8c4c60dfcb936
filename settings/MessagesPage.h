// Impostazioni → Messaggi: the messages a guest reads, one text per kind and language.
#pragma once
#include "service/Settings.h"

#include <QWidget>

#include <map>
#include <optional>
#include <utility>

class PageHints;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The settings window's Messaggi tab: which languages the restaurant writes in, and for each message
// and language its text, ours until the restaurant rewords it. A text left as ours is not kept as the
// restaurant's, so it stays ours. The Italian reminder is the one of Il ristorante, shown here to read.
class MessagesPage : public QWidget {
    Q_OBJECT
public:
    explicit MessagesPage(QWidget* parent = nullptr);

    void show(const Settings::All& settings);
    Messages::Texts read();
    void focus(const Settings::Problem& problem);

signals:
    void changed();
    void status(const QString& text);

private:
    using Key = std::pair<Messages::Kind, Languages::Language>;
    Key shownKey() const;
    void keepText();
    void showText();
    void edited();

    std::map<Key, QString> m_texts;
    QString m_italianReminder;
    bool m_filling = false;
    Key m_shown{Messages::Kind::ConfirmationEmail, Languages::Language::Italian};
    PageHints* m_hints;
    std::map<Languages::Language, QCheckBox*> m_offered;
    QComboBox* m_kind;
    QComboBox* m_language;
    QPlainTextEdit* m_text;
    QPushButton* m_default;
    QLabel* m_whose;
};
