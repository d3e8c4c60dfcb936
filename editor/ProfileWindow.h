// The customer profile window "Profilo del cliente".
#pragma once
#include "messages/Languages.h"
#include "platform/Form.h"
#include "store/Profiles.h"

#include <QString>
#include <QStringList>

class ChipField;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Profilo del cliente: what the kitchen and the floor must know about one customer — allergies and
// intolerances, VIP, not to be accepted (and why), notes. Kept in the store under the customer's key.
class TfrmProfilo : public ModalForm {
    Q_OBJECT
public:
    TfrmProfilo(QWidget* owner, const QString& customer, const CustomerProfile& profile, bool canSave);
    CustomerProfile profile() const;
    // The customer's tags (Impostazioni → Etichette, those on the customer), in a row at the end.
    void showTags(const QStringList& tags);
    QStringList tags() const;
    // The language the customer is written to in (none: as ever), and the guess shown when they have none.
    void setLanguage(std::optional<Languages::Language> stored, const QString& guessedFrom,
                     std::optional<Languages::Language> guess);
    std::optional<Languages::Language> language() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Annulla and Esc: changes not saved are asked about first; Enter keeps them.
    void leave();

    QString m_customer;
    CustomerProfile m_opened;
    QPlainTextEdit* m_allergies;
    QCheckBox* m_vip;
    QCheckBox* m_refuse;
    QLineEdit* m_refuseNote;
    QLineEdit* m_note;
    ChipField* m_tags = nullptr;
    QStringList m_openedTags;
    void addLanguageRow();
    QComboBox* m_language = nullptr;
    QLabel* m_languageNote = nullptr;
    std::optional<Languages::Language> m_openedLanguage;
};

namespace ProfileWindow {
// Shows the profile of the customer named and saves it when the owner confirms. True when it was
// saved. A name is needed; a store that cannot be written is told in words.
// telephone: the number on the card, for the language's guess when the customer has none.
bool edit(QWidget* owner, const QString& customer, const QString& telephone = {});
} // namespace ProfileWindow
