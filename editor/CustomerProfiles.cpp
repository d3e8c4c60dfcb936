// The customer on screen as the store knows them: no-shows, VIP, allergies.
#include "editor/CustomerProfiles.h"

#include "customers/CustomerKey.h"
#include "editor/EditorStore.h"
#include "editor/ProfileWindow.h"
#include "platform/Look.h"
#include "platform/Picture.h"
#include "store/Outcomes.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>

// The red line starts hidden and is filled only when the name changes or refresh is called. The
// widgets passed in are used, not owned, and this object is deleted with the window.
CustomerProfiles::CustomerProfiles(QLineEdit* name, QLabel* warningLine, ClickablePicture* command, EditorStore* store,
                                   QWidget* window)
    : QObject(window), m_name(name), m_line(warningLine), m_store(store), m_window(window) {
    m_line->setFont(Look::font(QStringLiteral("Tahoma"), 11, true, QFont::SansSerif));
    m_line->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_line->setAccessibleName(QStringLiteral("Avvertenze sul cliente"));
    m_line->hide();
    command->setAccessibleName(QStringLiteral("Profilo del cliente"));
    command->setCursor(Qt::PointingHandCursor);
    connect(command, &ClickablePicture::clicked, this, &CustomerProfiles::editProfile);
    // textChanged also fires when the program sets the name, so loading a card with another name
    // updates the line without a separate call.
    connect(m_name, &QLineEdit::textChanged, this, &CustomerProfiles::refresh);
}

CustomerProfiles::Known CustomerProfiles::knownOf(const QString& name) {
    Known known;
    const QByteArray key = CustomerKey::ofCustomer(name);
    // A name that gives an empty key never reaches the store; without a store the defaults, no
    // no-shows and no VIP mark, are returned.
    Store* store = key.isEmpty() ? nullptr : m_store->forReading();
    if (!store)
        return known;
    try {
        // The two reads are stored one after the other: if the profile cannot be read, the
        // no-shows already found are kept and vip stays false.
        known.noShows = Outcomes::noShowsOf(store->db(), key, QDate()).total;
        known.vip = Profiles::get(store->db(), key).vip;
    } catch (const StoreError&) {
    }
    return known;
}

void CustomerProfiles::refresh() {
    const QByteArray key = CustomerKey::ofCustomer(m_name->text());
    Store* store = key.isEmpty() ? nullptr : m_store->forReading();
    // Stays as default-constructed when there is no key, no store or a failed read.
    CustomerProfile profile;
    if (store) {
        try {
            profile = Profiles::get(store->db(), key);
        } catch (const StoreError&) {
        }
    }
    // A refused customer with the note "conto" who is allergic to "noci" gives "Da non accettare:
    // conto · Allergie: noci".
    QStringList parts;
    if (profile.refuse)
        parts << (profile.refuseNote.isEmpty() ? QStringLiteral("Da non accettare")
                                               : QStringLiteral("Da non accettare: ") + profile.refuseNote);
    if (!profile.allergies.isEmpty())
        parts << QStringLiteral("Allergie: ") + profile.allergies.simplified();
    const QString text = parts.join(QStringLiteral(" · "));
    // Set even when empty, so that nothing of the previous customer remains in the text, the
    // tooltip or the property.
    m_line->setText(text);
    m_line->setToolTip(text);
    // The card print reads the allergies from here, as it reads every value from the editor's controls.
    m_line->setProperty("allergies", profile.allergies.simplified());
    m_line->setVisible(!text.isEmpty());
}

void CustomerProfiles::editProfile() {
    // Looked up by object name at each call; if the field were renamed, the profile window would
    // get an empty number without any error.
    const auto* telephone = m_window->findChild<QLineEdit*>(QStringLiteral("txtTel")); // for the language's guess
    if (ProfileWindow::edit(m_window, m_name->text(), telephone ? telephone->text() : QString())) {
        // The name itself has not changed, so textChanged does not fire and the line must be
        // refreshed here, before listeners hear of the change.
        refresh();
        emit profileChanged();
    }
}
