// File names Windows refuses are refused on every system with a reason, and a name made from free
// text is one Windows takes.
#include "system/FileNames.h"

#include <QTest>

// Checks Sys::nameRefusal and Sys::safeName through two tables: Qt runs refused and made once for
// each row added by the _data slot of the same name. The first table pairs a file name with a word
// its refusal must hold, the second a free text with the exact name it becomes. The two functions
// are tied together at the end, where a name from safeName, given an extension, must pass
// nameRefusal.
class FileNamesTest : public QObject {
    Q_OBJECT
private slots:
    void refused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why"); // a word the reason must hold; empty: the name is fine
        QTest::newRow("plain") << "Prenotazioni_Giornaliere.xlsx" << "";
        QTest::newRow("accents and blanks") << "Città di sabato 14.csv" << "";
        QTest::newRow("two dots inside") << "Statistiche.2026.xlsx" << "";
        QTest::newRow("a leading dot") << ".nascosto.json" << "";
        QTest::newRow("device as a longer word") << "CONTI.xlsx" << "";
        QTest::newRow("COM10 is no device") << "COM10.csv" << "";
        QTest::newRow("LPT without digit") << "LPT.xls" << "";
        QTest::newRow("device inside the name") << "Sala NUL.xlsx" << "";
        // The longest name taken: 250 letters and the 5 characters of .xlsx make 255. The last row
        // of this table has one letter more, 256 in all, and is refused.
        QTest::newRow("255 characters") << QString(250, u'a') + ".xlsx" << "";

        // A device is recognised in either case and by what stands before the first dot, so
        // Aux.tar.gz is refused as AUX.
        QTest::newRow("CON") << "CON" << "CON";
        QTest::newRow("con.xlsx") << "con.xlsx" << "CON";
        QTest::newRow("PRN.csv") << "PRN.csv" << "PRN";
        QTest::newRow("Aux.tar.gz") << "Aux.tar.gz" << "AUX";
        QTest::newRow("nul with blanks before the dot") << "nul  .txt" << "NUL";
        QTest::newRow("COM1") << "COM1.xlsx" << "COM1";
        QTest::newRow("com9") << "com9" << "COM9";
        QTest::newRow("COM0") << "COM0.json" << "COM0";
        QTest::newRow("LPT1") << "LPT1.xls" << "LPT1";
        QTest::newRow("lpt9.pdf") << "lpt9.pdf" << "LPT9";
        QTest::newRow("COM superscript") << QString::fromUtf8("COM\u00B2.csv") << "COM";
        QTest::newRow("CONOUT$") << "CONOUT$.txt" << "CONOUT$";

        QTest::newRow("ends in a dot") << "Sabato." << "punto";
        QTest::newRow("ends in a blank") << "Sabato.xlsx " << "spazio";
        QTest::newRow("dots only") << "..." << "punto";
        for (const char c : {'<', '>', ':', '"', '/', '\\', '|', '?', '*'})
            QTest::newRow(qPrintable(QStringLiteral("character %1").arg(c)))
                << QStringLiteral("Cena %1 14.xlsx").arg(c) << QStringLiteral("carattere %1").arg(c);
        QTest::newRow("control character") << "Cena\t14.xlsx" << "controllo";
        // These three count as no name at all: "." and ".." must give Manca, while "..." above is
        // refused for its final dot.
        QTest::newRow("empty") << "" << "Manca";
        QTest::newRow("dot") << "." << "Manca";
        QTest::newRow("dot dot") << ".." << "Manca";
        QTest::newRow("256 characters") << QString(251, u'a') + ".xlsx" << "lungo";
    }
    void refused() {
        QFETCH(QString, name);
        QFETCH(QString, why);
        const QString reason = Sys::nameRefusal(name);
        if (why.isEmpty()) {
            QVERIFY2(reason.isEmpty(), qPrintable(reason));
        } else {
            // The search minds case, so con.xlsx passes only if the reason writes CON in capitals.
            QVERIFY2(reason.contains(why), qPrintable(reason));
            QVERIFY(reason.endsWith(QLatin1Char('.')));
        }
    }

    void made_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("kept") << "Trattoria da Mario" << "Trattoria da Mario";
        QTest::newRow("blanks around") << "  Osteria  " << "Osteria";
        // Each refused character becomes one underscore and none are merged: the quote and colon
        // after Sole give two.
        QTest::newRow("refused characters") << "Bar \"Sole\": <pranzo>/cena \\ 1|2? *" << "Bar _Sole__ _pranzo__cena _ 1_2_ _";
        QTest::newRow("control characters") << "Riga\r\nsotto" << "Riga__sotto";
        QTest::newRow("dots and blanks at the end") << "Pizzeria S.r.l. . " << "Pizzeria S.r.l";
        QTest::newRow("device") << "Con" << "Con_";
        // The underscore goes before the first dot, since aux.prova_ would still name the device.
        QTest::newRow("device before a dot") << "aux.prova" << "aux_.prova";
        QTest::newRow("device with blanks") << "nul .x" << "nul _.x";
        QTest::newRow("COM3") << "COM3" << "COM3_";
        QTest::newRow("nothing") << "" << "Senza nome";
        QTest::newRow("blanks only") << "   " << "Senza nome";
        QTest::newRow("dots only") << ". . ." << "Senza nome";
        // Cut to 200, which leaves 55 of the 255 for an extension or other addition.
        QTest::newRow("long") << QString(300, u'x') << QString(200, u'x');
    }
    void made() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        // The second argument is the name used when nothing is left of the text, as with ". . .".
        const QString made = Sys::safeName(text, QStringLiteral("Senza nome"));
        QCOMPARE(made, name);
        QVERIFY2(Sys::nameRefusal(made + QStringLiteral(".xlsx")).isEmpty(), qPrintable(made));
    }
};

QTEST_GUILESS_MAIN(FileNamesTest)
#include "FileNames.moc"
