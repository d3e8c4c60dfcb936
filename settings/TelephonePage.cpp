// The settings window's Telefono tab: where calls come from and how long they are kept.
#include "settings/TelephonePage.h"
#include "ui_Impostazioni.h"

#include "calls/CallWatch.h"
#include "platform/Look.h"

namespace TelephonePage {

// Carries the telephone settings between the form's fields and a Settings::Telephone, and reports
// edits through a callback. The functions keep no state of their own: setUp wires the fields, show
// writes values into them, and read collects them again. Values put in by show do not count as
// edits.
void setUp(Ui::TfrmImpostazioni* ui, const std::function<void()>& changed) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lblRouter, ui->lblPorta, ui->lblGiorni})
        w->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lblTelefonoNota->setFont(Look::font(QStringLiteral("Tahoma"), 10));
    ui->lblRouter->setBuddy(ui->txtRouter);
    ui->lblPorta->setBuddy(ui->txtPorta);
    ui->lblGiorni->setBuddy(ui->txtGiorni);
    ui->chkMonitor->setAccessibleName(ui->chkMonitor->text());
    ui->lblStatoTelefono->setAccessibleName(QStringLiteral("Stato del collegamento al telefono"));
    // Each lambda holds its own copy of changed, so the caller's function object need not outlive
    // setUp.
    QObject::connect(ui->chkMonitor, &QCheckBox::toggled, ui->chkMonitor, [changed] { changed(); });
    QObject::connect(ui->txtRouter, &QLineEdit::textEdited, ui->txtRouter, [changed] { changed(); });
    for (QSpinBox* box : {ui->txtPorta, ui->txtGiorni})
        QObject::connect(box, &QSpinBox::valueChanged, box, [changed] { changed(); });
    showState(ui);
}

void show(Ui::TfrmImpostazioni* ui, const Settings::Telephone& t) {
    // These three signal on a value set from code too, so they are silenced here. The router field
    // needs no blocker: textEdited comes only from typing, not from setText.
    const QSignalBlocker a(ui->chkMonitor), b(ui->txtPorta), c(ui->txtGiorni);
    ui->chkMonitor->setChecked(t.monitorOn);
    ui->txtRouter->setText(t.host);
    ui->txtPorta->setValue(t.port);
    ui->txtGiorni->setValue(t.keepDays);
}

Settings::Telephone read(const Ui::TfrmImpostazioni* ui) {
    return {ui->chkMonitor->isChecked(), ui->txtRouter->text().trimmed(), ui->txtPorta->value(),
            ui->txtGiorni->value()};
}

// A field name other than "port" or "keepDays", an empty one included, leads to the router field.
void focus(Ui::TfrmImpostazioni* ui, const QString& field) {
    QWidget* const target = field == QLatin1String("port")       ? static_cast<QWidget*>(ui->txtPorta)
                            : field == QLatin1String("keepDays") ? static_cast<QWidget*>(ui->txtGiorni)
                                                                 : static_cast<QWidget*>(ui->txtRouter);
    target->setFocus();
}

// Without a CallWatch, or when its text is empty, the label says that the link is off.
void showState(Ui::TfrmImpostazioni* ui) {
    const CallWatch* watch = CallWatch::instance();
    const QString state = watch ? watch->stateText() : QString();
    ui->lblStatoTelefono->setText(state.isEmpty() ? QStringLiteral("Il collegamento al telefono è spento.") : state);
}

} // namespace TelephonePage
