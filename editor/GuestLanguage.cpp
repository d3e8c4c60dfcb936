// The language a customer is written to in, as the store keeps it, for the windows that send.
#include "editor/GuestLanguage.h"

#include "customers/CustomerKey.h"
#include "store/GuestFacts.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>

namespace GuestLanguage {

// None stands alike for an empty key, a missing store file, a store that cannot be read and a read
// that throws; a caller cannot tell these from a customer who has no language.
std::optional<Languages::Language> of(const QString& dataFolder, const QString& customer) {
    const QByteArray key = CustomerKey::ofCustomer(customer.simplified());
    if (key.isEmpty() || !QFileInfo::exists(Store::pathIn(dataFolder)))
        return std::nullopt;
    try {
        Store store(dataFolder, Store::Need::Read, 500);
        if (store.canRead())
            return CustomerLanguage::get(store.db(), key);
    } catch (const StoreError&) {
    }
    return std::nullopt;
}

// The telephone decides whenever it tells a language; the request's words are looked at only when
// it does not.
std::optional<Guess> guess(const QString& telephone, const QString& requestText) {
    if (const auto l = Languages::fromTelephone(telephone))
        return Guess{*l, QStringLiteral("dal numero %1").arg(telephone.simplified())};
    if (const auto l = Languages::fromText(requestText))
        return Guess{*l, QStringLiteral("dal testo della richiesta")};
    return std::nullopt;
}

std::optional<Languages::Language> forReply(const QString& dataFolder, const QString& customer,
                                            const QString& requestText, bool keep) {
    if (const auto stored = of(dataFolder, customer))
        return stored;
    const auto written = Languages::fromText(requestText);
    // Italian is given back as none, and before the keep step, so an Italian request never writes
    // a language for the customer.
    if (!written || *written == Languages::Language::Italian)
        return std::nullopt;
    const QByteArray key = CustomerKey::ofCustomer(customer.simplified());
    if (keep && !key.isEmpty()) {
        try {
            Store store(dataFolder, Store::Need::Write, 500);
            // Looked up again in the store now open for writing: of() also gives none when its
            // read failed, so a language may be there after all, and the guess must not replace
            // it.
            if (store.canWrite() && !CustomerLanguage::get(store.db(), key))
                CustomerLanguage::set(store.db(), key, written);
        } catch (const StoreError&) {
            // the reply still goes out in it; the profile can be given it by hand
        }
    }
    return written;
}

} // namespace GuestLanguage
