// The personal data window.
#pragma once
#include "customers/CustomerIndex.h"
#include "customers/PersonalData.h"
#include "platform/Form.h"

#include <QHash>

#include <memory>
#include <vector>

namespace Ui {
class TfrmDati;
}
class ClickablePicture;
class CustomerBook;
class QCompleter;
class QStandardItemModel;

// The personal data window: a customer's data erased on request (a name or telephone number,
// completed from the customer index; the customer's cards listed; erased after a question), and
// the bookings older than a number of months made anonymous. Both make a backup first and rewrite
// the cards in place; the other fields stay for the figures.
class TfrmDati : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmDati(QWidget* owner);
    ~TfrmDati() override;

    void FormShow();
    void cmdCercaClick();
    void cmdCancellaClick();
    void cmdAnonimizzaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

    // The customer index the name field completes from (tests wait for its build).
    const CustomerBook* customers() const { return m_customers; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void offerCompletions(const QString& typed);
    void listCustomer(const QString& name);
    void showListed();
    // Erases the listed cards after a backup, tells the outcome and brings the index up to date.
    // False when the backup made first failed: then nothing at all was erased, and nothing else may be.
    bool run(const std::vector<PersonalData::Listed>& listed, const QString& forgetName);

    std::unique_ptr<Ui::TfrmDati> ui;
    CustomerBook* m_customers;
    QCompleter* m_completer;
    QStandardItemModel* m_offers;
    std::vector<PersonalData::Listed> m_listed;
    QString m_listedName; // the customer listed, as the search named it
    QHash<QObject*, QString> m_hints;
    ClickablePicture* m_cmdProfilo = nullptr;
};
