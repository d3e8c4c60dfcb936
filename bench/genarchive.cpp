// mensoria-genarchive FOLDER N [--none-fulfilled]: writes a realistic archive of N cards.
#include "ArchiveGenerator.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: mensoria-genarchive FOLDER N [--none-fulfilled]\n");
        return 2;
    }
    ArchivePlan plan;
    plan.cards = args[2].toInt();
    plan.noneFulfilled = args.contains(QStringLiteral("--none-fulfilled"));
    return generateArchive(args[1], plan) ? 0 : 1;
}
