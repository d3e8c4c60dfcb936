// The reasons the messages give for a file's error are Italian for the errors a restaurant's
// computer meets with its files; any other keeps the system's own words rather than none.
#include "system/Files.h"

#include <QTest>

#include <cerrno>

class ReasonsTest : public QObject {
    Q_OBJECT
private slots:
    void italianForTheCommonOnes_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << ENOSPC << QStringLiteral("spazio esaurito sul disco");
        QTest::newRow("read-only disk") << EROFS << QStringLiteral("il disco è di sola lettura");
        QTest::newRow("disk fault") << EIO << QStringLiteral("errore di lettura o scrittura del disco");
        QTest::newRow("refused") << EACCES << QStringLiteral("permesso negato");
        QTest::newRow("missing") << ENOENT << QStringLiteral("il file o la cartella non esiste");
        QTest::newRow("a pipe or a device") << ENODEV << QStringLiteral("non è un file su disco");
        QTest::newRow("no locks") << ENOLCK << QStringLiteral("la cartella non permette di bloccare i file");
    }
    void italianForTheCommonOnes() {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QCOMPARE(Sys::systemReason(error), reason);
    }

    void anyOtherInTheSystemsWords() {
        QVERIFY(!Sys::systemReason(EDOM).isEmpty());
        QVERIFY(Sys::systemReason(EDOM) != Sys::systemReason(ENOSPC));
    }
};

QTEST_GUILESS_MAIN(ReasonsTest)
#include "Reasons.moc"
