// How the editor takes a card over from the waiting list and hands the saved booking back to it.
#include "editor/WaitingHandOver.h"
#include "ui_Archivio_Scadenze.h"

#include "waitlist/WaitlistOffer.h"

void WaitingHandOver::fill(const WaitingList::Entry& entry, int arrival) {
    m_ui->txtData->setText(entry.date.toString(QStringLiteral("dd/MM/yyyy")));
    m_ui->txtOreApp->setEditText(QStringLiteral("%1").arg(arrival / 60, 2, 10, QLatin1Char('0')));
    m_ui->txtMinutiApp->setEditText(QStringLiteral("%1").arg(arrival % 60, 2, 10, QLatin1Char('0')));
    m_ui->txtTipologia->setEditText(entry.meal);
    m_ui->txtCel->setText(QString::number(entry.persons));
    m_ui->txtContatto->setText(entry.name);
    m_ui->txtTel->setText(entry.telephone);
    m_entry = entry.id;
    m_ui->txtCausale->setFocus(Qt::OtherFocusReason);
    m_ui->panInfo->setText(QStringLiteral("Nuova scheda per %1 dalla lista d'attesa: premere Salva per registrarla.")
                               .arg(entry.name.trimmed()));
}

void WaitingHandOver::forget() {
    if (m_entry != 0)
        m_ui->panInfo->setText(QString());
    m_entry = 0;
}

void WaitingHandOver::cardSaved(int position, const TScheda& card) {
    if (m_entry == 0)
        return;
    const QString closed = WaitlistOffer::closeBy(m_entry, position, card);
    m_entry = 0;
    m_ui->panInfo->setText(closed); // the card is filed: "Nuova scheda …" no longer stands
}
