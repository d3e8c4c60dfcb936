// Two copies of the program writing one archive at once, as two real processes (the test's own
// program started twice), on every system: each appends its cards and keeps rewriting one card of
// its own. The archive's lock keeps them apart, so every card appended is there, whole, and each
// rewritten card holds its copy's last rewrite.
#include "archive/Archivio.h"
#include "support/OwnProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

constexpr int Each = 2000;

TScheda numbered(int n) {
    TScheda card;
    card.set(Campo::Data, QStringLiteral("15/12/2021"));
    card.set(Campo::Contatto, QStringLiteral("Cliente %1").arg(n));
    card.set(Campo::Note, QString(200, QLatin1Char('a' + n % 26)));
    card.set(Campo::Ottemperata, QStringLiteral("No"));
    return card;
}

int numberOf(const TScheda& card) {
    return card.get(Campo::Contatto).mid(8).toInt();
}

QString goFile(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("via"));
}

} // namespace

// One copy: waits for the word to start, then appends Each cards numbered from base on, and every
// tenth time rewrites the card at its position with a number of its own.
MENSORIA_ROLE(writer) {
    const QString folder = arguments.value(0);
    const int base = arguments.value(1).toInt();
    const int position = arguments.value(2).toInt();
    for (int i = 0; i < 30000 && !QFile::exists(goFile(folder)); ++i)
        QThread::msleep(1);
    for (int i = 0; i < Each; ++i) {
        if (Archivio::append(folder, numbered(base + i)) <= 0)
            return 1;
        if (i % 10 == 0 && Archivio::rewriteAt(folder, position, numbered(base + 50000 + i)) != position)
            return 2;
    }
    return 0;
}

class TwoWritersTest : public QObject {
    Q_OBJECT

private slots:
    void twoCopiesAppendingAndRewriting() {
        QTemporaryDir dir;
        const QString folder = dir.path();
        Archivio::append(folder, numbered(100000)); // position 1: copy A rewrites it
        Archivio::append(folder, numbered(200000)); // position 2: copy B rewrites it
        QProcess a, b;
        QVERIFY(OwnProgram::start(a, QStringLiteral("writer"), {folder, QStringLiteral("0"), QStringLiteral("1")}));
        QVERIFY(OwnProgram::start(b, QStringLiteral("writer"), {folder, QStringLiteral("10000"), QStringLiteral("2")}));
        QFile go(goFile(folder));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QCOMPARE(OwnProgram::finish(a, 110000), 0);
        QCOMPARE(OwnProgram::finish(b, 110000), 0);

        QSet<int> numbers;
        QList<TScheda> cards;
        Archivio::scan(folder, [&](const TScheda& card, int) {
            numbers.insert(numberOf(card));
            cards << card;
        });
        QCOMPARE(cards.size(), 2 * Each + 2);
        QCOMPARE(numbers.size(), 2 * Each + 2);
        QCOMPARE(QFileInfo(Archivio::pathIn(folder)).size(), qint64(2 * Each + 2) * TScheda::Size);
        QCOMPARE(cards[0], numbered(50000 + Each - 10)); // A's last rewrite
        QCOMPARE(cards[1], numbered(60000 + Each - 10)); // B's last rewrite
        int turns = 0; // how often the appends pass from one copy to the other
        for (int i = 2; i < cards.size(); ++i) {
            QCOMPARE(cards[i], numbered(numberOf(cards[i]))); // whole, byte for byte
            turns += i > 2 && (numberOf(cards[i]) < 10000) != (numberOf(cards[i - 1]) < 10000);
        }
        for (int i = 0; i < Each; ++i)
            QVERIFY2(numbers.contains(i) && numbers.contains(10000 + i), qPrintable(QString::number(i)));
        qInfo("%d cards appended by two processes, none lost; the appends changed hands %d times", 2 * Each, turns);
        QVERIFY2(turns > 0, "the two copies never wrote at the same time");
    }
};

MENSORIA_GUILESS_MAIN_WITH_ROLES(TwoWritersTest)
#include "TwoWriters.moc"
