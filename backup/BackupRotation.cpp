// The names of the copies and which of them are kept.
#include "backup/Backup.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace Backup {

// Names the backup copies, reads the time back out of a name and picks the copies that rotation
// can drop. The name carries the time to the second, so the pattern in timeFromName has to change
// together with the format in fileNameFor. Nothing here touches the disk: prunable only returns
// paths.
QString folderIn(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QString::fromLatin1(FolderName));
}

QString fileNameFor(const QDateTime& when) {
    return QStringLiteral("Archivio_Prenotazioni-%1.pro.gz").arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

QString storeCopyFor(const QString& copyPath) {
    QString path = copyPath;
    if (path.endsWith(QLatin1String(".pro.gz")))
        path.chop(7);
    return path + QStringLiteral(".sqlite");
}

QDateTime timeFromName(const QString& fileName) {
    static const QRegularExpression pattern(
        // \z, not $: a name ending in a newline is not a copy's.
        QStringLiteral("^Archivio_Prenotazioni-(\\d{4})-(\\d{2})-(\\d{2})-(\\d{2})(\\d{2})(\\d{2})\\.pro\\.gz\\z"));
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks digits only, so month 13 or hour 25 is refused here.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

// Needs the list newest first, since the first good copy met in a period is the one kept. A copy
// kept by one rule stays whatever the others say. Copies not good, or dated today or later, are
// never returned.
std::vector<QString> prunable(const std::vector<Entry>& newestFirst, const QDate& today) {
    QSet<QString> keep;
    // The newest copy of each of the `count` newest periods the key tells apart.
    auto keepNewestOf = [&](int count, const std::function<int(const QDate&)>& period) {
        QSet<int> seen;
        for (const Entry& e : newestFirst) {
            if (!e.good || e.when.date() > today)
                continue;
            const int p = period(e.when.date());
            if (seen.contains(p))
                continue;
            if (int(seen.size()) == count)
                break;
            seen.insert(p);
            keep.insert(e.path);
        }
    };
    keepNewestOf(7, [](const QDate& d) { return int(d.toJulianDay()); });
    keepNewestOf(5, [](const QDate& d) {
        int year = 0;
        // The year is the ISO week's own: 1 January 2027 gives 202653, like 31 December 2026.
        const int week = d.weekNumber(&year);
        return year * 100 + week;
    });
    keepNewestOf(12, [](const QDate& d) { return d.year() * 100 + d.month(); });

    std::vector<QString> drop;
    for (const Entry& e : newestFirst)
        if (e.good && !keep.contains(e.path) && e.when.date() < today)
            drop.push_back(e.path);
    return drop;
}

} // namespace Backup
