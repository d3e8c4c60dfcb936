// A choice of one tag among those of the list.
#include "tags/TagChoice.h"

#include "platform/AppEnv.h"
#include "platform/Look.h"
#include "service/Tags.h"
#include "store/SettingsCache.h"
#include "tags/TagLook.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>

// Builds the caption and the drop-down of tags, and turns the choice into a filter that is loaded
// from the store when asked for.
TagChoice::TagChoice(QWidget* parent, const QRect& caption, const QRect& field, const QString& name) {
    m_combo = new QComboBox(parent);
    m_combo->setObjectName(name);
    m_combo->setGeometry(field);
    // This entry must stay first, as chosen() takes index 0 to mean no tag.
    m_combo->addItem(QStringLiteral("(qualsiasi)"));
    const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250);
    for (const Settings::Tag& t : settings ? settings->tags : Settings::defaultTags()) {
        QPixmap dot(10, 10);
        dot.fill(TagLook::colour({t.name, t.colour}));
        m_combo->addItem(QIcon(dot), t.name);
    }
    const QString hint = QStringLiteral("Solo le prenotazioni che hanno questa etichetta, loro o del cliente.");
    m_combo->setToolTip(hint);
    m_combo->setStatusTip(hint);
    m_combo->setAccessibleDescription(hint);
    m_caption = new QLabel(QStringLiteral("Etichetta:"), parent);
    // The first three letters of the combo's name are replaced, so a name such as cboEtichetta
    // gives lblEtichetta.
    m_caption->setObjectName(QStringLiteral("lbl") + name.mid(3));
    m_caption->setGeometry(caption);
    m_caption->setBuddy(m_combo);
}

QString TagChoice::chosen() const {
    // Goes by index, not by text, and also covers -1, when nothing is selected.
    return m_combo->currentIndex() > 0 ? m_combo->currentText() : QString();
}

std::optional<TagFilter> TagChoice::filter(const QString& folder) const {
    const QString tag = chosen();
    // With no tag chosen the store is not read at all.
    if (tag.isEmpty())
        return std::nullopt;
    return TagFilter::loadFrom(folder, tag);
}
