// mensoria-genarchive FOLDER N [--none-fulfilled] [--years Y] [--pending-percent P]: writes a
// realistic archive of N cards whose past spans Y years (10 unless given), P % of its past cards not
// fulfilled (2 % unless given).
#include "ArchiveGenerator.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: mensoria-genarchive FOLDER N [--none-fulfilled] [--years Y] [--pending-percent P]\n");
        return 2;
    }
    ArchivePlan plan;
    plan.cards = args[2].toInt();
    plan.noneFulfilled = args.contains(QStringLiteral("--none-fulfilled"));
    const qsizetype years = args.indexOf(QStringLiteral("--years"));
    if (years > 0)
        plan.years = std::max(1, args.value(years + 1).toInt());
    const qsizetype pending = args.indexOf(QStringLiteral("--pending-percent"));
    if (pending > 0)
        plan.pendingPercent = std::clamp(args.value(pending + 1).toInt(), 0, 100);
    return generateArchive(args[1], plan) ? 0 : 1;
}
