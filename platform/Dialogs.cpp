#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>

namespace {
bool g_scripted = false;
QQueue<Dialogs::Button> g_answers;
QList<Dialogs::Shown> g_shown;

Dialogs::Button defaultAnswer(Dialogs::Buttons buttons) {
    for (Dialogs::Button b : {Dialogs::Ok, Dialogs::Yes, Dialogs::No, Dialogs::Cancel})
        if (buttons & b)
            return b;
    return Dialogs::NoButton;
}

Dialogs::Button escapeAnswer(Dialogs::Buttons buttons) {
    for (Dialogs::Button b : {Dialogs::Cancel, Dialogs::No, Dialogs::Ok})
        if (buttons & b)
            return b;
    return Dialogs::NoButton;
}

QString titleOf(Dialogs::Kind kind) {
    switch (kind) {
    case Dialogs::Kind::Warning:
        return QStringLiteral("Attenzione");
    case Dialogs::Kind::Information:
        return QStringLiteral("Informazione");
    case Dialogs::Kind::Error:
        return QStringLiteral("Errore");
    case Dialogs::Kind::Confirmation:
        return QStringLiteral("Conferma");
    case Dialogs::Kind::Plain:
        break;
    }
    return QStringLiteral("Mensoria");
}

QMessageBox::Icon iconOf(Dialogs::Kind kind) {
    switch (kind) {
    case Dialogs::Kind::Warning:
        return QMessageBox::Warning;
    case Dialogs::Kind::Information:
        return QMessageBox::Information;
    case Dialogs::Kind::Error:
        return QMessageBox::Critical;
    case Dialogs::Kind::Confirmation:
        return QMessageBox::Question;
    case Dialogs::Kind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

namespace Dialogs {

Button show(QWidget* parent, Kind kind, const QString& text, Buttons buttons) {
    return show(parent, kind, text, buttons, defaultAnswer(buttons));
}

Button show(QWidget* parent, Kind kind, const QString& text, Buttons buttons, Button enterPresses) {
    if (!(buttons & enterPresses))
        enterPresses = defaultAnswer(buttons);
    g_shown.append({kind, text, buttons, enterPresses});
    if (g_scripted)
        return g_answers.isEmpty() ? defaultAnswer(buttons) : g_answers.dequeue();

    // The texts separate paragraphs with LF CR pairs; a Qt label wants the LF alone.
    QString display = text;
    display.remove(QLatin1Char('\r'));
    QMessageBox box(iconOf(kind), titleOf(kind), display, QMessageBox::NoButton, parent);
    struct Choice {
        Button button;
        const char* caption;
        QMessageBox::ButtonRole role;
    };
    const Choice choices[] = {{Yes, "Sì", QMessageBox::YesRole},
                              {No, "No", QMessageBox::NoRole},
                              {Ok, "OK", QMessageBox::AcceptRole},
                              {Cancel, "Annulla", QMessageBox::RejectRole}};
    QHash<QAbstractButton*, Button> answerOf;
    for (const Choice& c : choices) {
        if (!(buttons & c.button))
            continue;
        QPushButton* b = box.addButton(QString::fromUtf8(c.caption), c.role);
        answerOf.insert(b, c.button);
        if (c.button == enterPresses)
            box.setDefaultButton(b);
        if (c.button == escapeAnswer(buttons))
            box.setEscapeButton(b);
    }
    box.exec();
    return answerOf.value(box.clickedButton(), escapeAnswer(buttons));
}

QString archiveErrorText() {
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                          "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
                          "programma.");
}

void setScripted(bool scripted) {
    g_scripted = scripted;
    g_answers.clear();
}
void queueAnswer(Button answer) {
    g_answers.enqueue(answer);
}
QList<Shown> shown() {
    return g_shown;
}
void clearShown() {
    g_shown.clear();
}

} // namespace Dialogs
