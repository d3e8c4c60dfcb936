#include "customers/CustomerBook.h"

#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "customers/ErasedCustomers.h"

CustomerBook::CustomerBook(QObject* parent)
    : QObject(parent), m_build([this] { return buildWork(); }, [this](auto built) { buildEnded(std::move(built)); }) {
    // A customer erased anywhere in the program: the index in use forgets at once (a build under
    // way leaves the customer out when its scan ends).
    connect(ErasedCustomers::notifier(), &ErasedCustomers::Notifier::erased, this, [this] {
        m_index.applyErased();
        emit changed();
    });
}

CustomerBook::~CustomerBook() = default;

void CustomerBook::rebuild(const QString& folder) {
    m_folder = folder;
    m_build.start();
}

IndexBuild<CustomerIndex>::Work CustomerBook::buildWork() const {
    return [folder = m_folder](const std::atomic<bool>* cancel) { return CustomerIndex::build(folder, cancel); };
}

void CustomerBook::buildEnded(std::optional<CustomerIndex> built) {
    if (built) // an archive that could not be read leaves the index as it was; nothing to report
        m_index = std::move(*built);
    emit ready();
    if (m_index.needsRebuild())
        m_build.start();
}

void CustomerBook::change(std::function<void(CustomerIndex&)> what) {
    what(m_index);
    if (m_build.running())
        m_build.note(std::move(what));
    else if (m_index.needsRebuild() && !m_folder.isEmpty())
        m_build.start();
    emit changed();
}

void CustomerBook::cardSaved(int position, const TScheda& card) {
    const quint64 savedAt = ErasedCustomers::generation();
    change([position, card, savedAt](CustomerIndex& index) {
        // Applied again to a build that ends later: a card whose customer has been erased since it was
        // saved does not bring the customer back (the erase has rewritten it on disk).
        if (ErasedCustomers::generation() != savedAt &&
            ErasedCustomers::keysAfter(savedAt).contains(CustomerKey::ofName(card.raw(Campo::Contatto))))
            return;
        index.update(position, card);
    });
}

void CustomerBook::forget(const QString& name) {
    change([name](CustomerIndex& index) { index.forget(name); });
}
