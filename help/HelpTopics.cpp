#include "help/HelpTopics.h"

#include "help/Guida.h"
#include "platform/Modal.h"

HelpText helpText(HelpTopic topic) {
    switch (topic) {
    case HelpTopic::Avvio:
        return {QStringLiteral("Uno sguardo a Mensoria."), QString()};
    case HelpTopic::Archivio:
        return {QStringLiteral("Applicazione Archivio Prenotazioni."), QString()};
    case HelpTopic::ExpScadenzario:
        return {QStringLiteral("Esportazione archivio prenotazioni in Microsoft Excel."), QString()};
    case HelpTopic::Visualizzazione:
        return {QStringLiteral("Visualizzazione prenotazioni."), QString()};
    }
    return {};
}

void ShowHelp(QWidget* owner, const QString& title, const QString& text) {
    TfrmGuida window(owner);
    window.setTopic(title, text);
    Modal::exec(&window);
}

void ShowHelp(QWidget* owner, HelpTopic topic) {
    const HelpText t = helpText(topic);
    ShowHelp(owner, t.title, t.text);
}
