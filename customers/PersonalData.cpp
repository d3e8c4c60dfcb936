#include "customers/PersonalData.h"

#include "archive/Formats.h"
#include "archive/Rules.h"
#include "backup/Backup.h"
#include "customers/CustomerKey.h"

#include <QFileInfo>

namespace PersonalData {

TScheda erased(const TScheda& card) {
    TScheda out = card;
    out.set(Campo::Contatto, QString::fromLatin1(ErasedName));
    for (Campo field : {Campo::Tel, Campo::Email, Campo::Dettagli, Campo::Note})
        out.set(field, QStringView());
    return out;
}

bool holdsPersonalData(const TScheda& card) {
    return erased(card) != card;
}

std::vector<Listed> ofCustomer(const QString& folder, QStringView name) {
    std::vector<Listed> out;
    const QByteArray key = CustomerKey::ofName(name);
    if (key.isEmpty())
        return out;
    Archivio::scan(folder, [&](const TScheda& card, int position) {
        if (CustomerKey::ofName(card.raw(Campo::Contatto)) == key && holdsPersonalData(card))
            out.push_back({position, card});
    });
    return out;
}

bool isOld(const TScheda& card, QDate today, int months) {
    const auto date = Formats::StrToDate(card.get(Campo::Data));
    if (!date)
        return false;
    if (*date >= today.addMonths(-months))
        return false;
    return Rules::fulfilled(card) || *date < today;
}

bool isUpcoming(const TScheda& card, QDate today) {
    const auto date = Formats::StrToDate(card.get(Campo::Data));
    return date && (*date > today || (*date == today && !Rules::fulfilled(card)));
}

std::vector<Listed> olderThan(const QString& folder, QDate today, int months) {
    std::vector<Listed> out;
    Archivio::scan(folder, [&](const TScheda& card, int position) {
        if (isOld(card, today, months) && holdsPersonalData(card))
            out.push_back({position, card});
    });
    return out;
}

void erase(const QString& folder, const std::vector<Listed>& listed, Outcome& outcome) {
    const QString path = Archivio::pathIn(folder);
    for (const Listed& item : listed) {
        // A record past the end (the file replaced or cut meanwhile) is not there to erase.
        if (qint64(item.position) * TScheda::Size > QFileInfo(path).size()) {
            ++outcome.skipped;
            continue;
        }
        if (!(Archivio::readAt(folder, item.position) == item.card)) {
            ++outcome.skipped;
            continue;
        }
        const TScheda now = erased(item.card);
        Archivio::rewriteAt(folder, item.position, now);
        ++outcome.erased;
        outcome.rewritten.push_back({item.position, now});
    }
}

void eraseAfterBackup(const QString& folder, const std::vector<Listed>& listed, const QDateTime& now,
                      Outcome& outcome) {
    if (listed.empty())
        return;
    try {
        Backup::make(folder, now);
    } catch (const ArchiveError& e) {
        throw BackupFailed(e.message());
    }
    erase(folder, listed, outcome);
}

} // namespace PersonalData
