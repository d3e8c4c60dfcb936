// Reading the editor's controls as a card, and the check that required fields are filled.
#include "editor/CardControls.h"
#include "ui_Archivio_Scadenze.h"

#include "archive/Text.h"
#include "platform/Dialogs.h"

#include <QLineEdit>

namespace CardControls {

// The one table that card, shown and captions walk, so a control added here reaches all three. Its
// order is also the order of the texts in shown. The tick box is not in it, since textOf reads no
// check box: those three add Ottemperata themselves.
Fields fields(const Ui::TfrmArchivio_Scadenze* ui) {
    return {{
        {Campo::Data, ui->txtData},
        {Campo::OreApp, ui->txtOreApp},
        {Campo::MinutiApp, ui->txtMinutiApp},
        {Campo::Ora, ui->lblOra},
        {Campo::Avviso, ui->txtAvviso},
        {Campo::Tipologia, ui->txtTipologia},
        {Campo::Causale, ui->txtCausale},
        {Campo::Dettagli, ui->txtDettagli},
        {Campo::Contatto, ui->txtContatto},
        {Campo::Tel, ui->txtTel},
        {Campo::Cel, ui->txtCel},
        {Campo::Email, ui->txtEmail},
        {Campo::Luogo, ui->txtLuogo},
        {Campo::Importo, ui->txtImporto},
        {Campo::Note, ui->txtNote},
    }};
}

// One entry fewer than fields: lblOra is a label, so nobody types in it. The three combos must be
// editable, because lineEdit() is null for one that is not.
std::array<std::pair<QLineEdit*, int>, 14> typingLimits(const Ui::TfrmArchivio_Scadenze* ui) {
    return {{
        {ui->txtData, 10},
        {ui->txtOreApp->lineEdit(), 2},
        {ui->txtMinutiApp->lineEdit(), 2},
        {ui->txtAvviso, 3},
        {ui->txtTipologia->lineEdit(), 25},
        {ui->txtCausale, 250},
        {ui->txtDettagli, 250},
        {ui->txtContatto, 50},
        {ui->txtTel, 30},
        {ui->txtCel, 4},
        {ui->txtEmail, 50},
        {ui->txtLuogo, 250},
        {ui->txtImporto, 15},
        {ui->txtNote, 250},
    }};
}

// A null control or one of another kind gives an empty string, which requireFilled then counts as
// not filled.
QString textOf(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return {};
}

TScheda card(const Ui::TfrmArchivio_Scadenze* ui) {
    TScheda card;
    for (const auto& [campo, control] : fields(ui))
        card.set(campo, textOf(control)); // trimmed, single-byte and cut to the field's width
    // The box is stored as a word, unlike in shown, where it is 1 or 0.
    card.set(Campo::Ottemperata, ui->chkOttemperata->isChecked() ? QString::fromUtf8("Sì") : QStringLiteral("No"));
    return card;
}

// The texts come in the order of fields, the box last, so two results can be compared entry by
// entry. Trimming makes "Rossi " and "Rossi" count as the same text.
QStringList shown(const Ui::TfrmArchivio_Scadenze* ui) {
    QStringList texts;
    for (const auto& [campo, control] : fields(ui))
        if (control != ui->lblOra) // composed afresh by each save
            texts << Trimmed(textOf(control));
    texts << (ui->chkOttemperata->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return texts;
}

QHash<Campo, QString> captions(const QWidget* window, const Ui::TfrmArchivio_Scadenze* ui) {
    QHash<Campo, QString> out;
    // A caption is found through its label's buddy, not its name: a field whose control is no
    // label's buddy gets no entry, and with two such labels the last one found wins.
    for (const auto& [campo, control] : fields(ui)) {
        for (const QLabel* l : window->findChildren<QLabel*>())
            if (l->buddy() == control)
                out.insert(campo, Trimmed(l->text()));
    }
    out.insert(Campo::Ottemperata, ui->chkOttemperata->text() + QLatin1Char(':'));
    out.insert(Campo::Ora, QStringLiteral("Ora:"));
    return out;
}

// The order of checks decides which warning comes first, and one call gives at most one. An empty
// list passes. No control may be null, since an empty one is given the focus.
bool requireFilled(QWidget* parent, const QList<std::pair<QWidget*, QString>>& checks) {
    for (const auto& [control, message] : checks) {
        if (Trimmed(textOf(control)).isEmpty()) {
            Dialogs::warning(parent, message);
            control->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

} // namespace CardControls
