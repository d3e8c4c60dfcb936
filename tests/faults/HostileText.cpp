// Odd text typed into a card — every character Windows-1252 holds, control characters, markup,
// quotes and text longer than its field — goes through saving, the lists, the export file, the
// printed card and the e-mail without a crash, and comes back exactly wherever the format allows.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Rules.h"
#include "archive/SpreadsheetWriter.h"
#include "archive/Text.h"
#include "archive/Windows1252.h"
#include "editor/Archivio_Scadenze.h"
#include "editor/CardPrint.h"
#include "help/OpenURL.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/SummaryList.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

namespace {
void click(QWidget* window, const char* picture) {
    auto* p = window->findChild<ClickablePicture*>(QString::fromLatin1(picture));
    QVERIFY2(p, picture);
    QTest::mouseClick(p, Qt::LeftButton);
    QApplication::processEvents();
}
QLineEdit* edit(const char* name) {
    return frmArchivio_Scadenze->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Every character Windows-1252 can hold from blank upwards, in one text.
QString everyCharacter() {
    QByteArray bytes;
    for (int b = 0x20; b < 0x100; ++b)
        bytes.append(char(b));
    return Cp1252::decode(bytes);
}
} // namespace

class HostileText : public QObject {
    Q_OBJECT
private slots:
    void oddTextGoesEverywhereIntact() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        QStringList opened;
        TMisc::setOpener([&](const QString& target) { opened << target; });
        auto restore = qScopeGuard([] { TMisc::setOpener({}); });

        const QString customer = QStringLiteral("<b>Rossi</b> & \"Figli\" ") + QChar(0x01) + QStringLiteral(" 100%#?");
        const QString every = everyCharacter(); // 224 characters, within the note's 250
        const QString tooLong = QString(300, QLatin1Char('x')) + QStringLiteral("TAIL");
        frmAvvio->show();
        frmAvvio->appApriArchivioClick();
        edit("txtData")->setText(QStringLiteral("15/12/2021"));
        edit("txtAvviso")->setText(QStringLiteral("0"));
        frmArchivio_Scadenze->findChild<QComboBox*>(QStringLiteral("txtTipologia"))
            ->setEditText(QStringLiteral("Cena <i>"));
        edit("txtContatto")->setText(customer);
        edit("txtCel")->setText(QStringLiteral("2"));
        edit("txtEmail")->setText(QStringLiteral("rossi&figli@example.org"));
        edit("txtNote")->setText(every);
        edit("txtDettagli")->setText(tooLong); // the field takes its 250 characters
        click(frmArchivio_Scadenze, "cmdSalva");
        QCOMPARE(frmArchivio_Scadenze->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("1"));

        // Saved exactly (trimmed and cut to the field, nothing else).
        const TScheda card = Archivio::readAt(sandbox.folder(), 1);
        QCOMPARE(card.get(Campo::Contatto), customer.trimmed());
        QCOMPARE(card.get(Campo::Note), every.trimmed());
        QCOMPARE(card.get(Campo::Dettagli), tooLong.left(250));

        // Listed: the startup list and the pending summary show the card's own line.
        frmArchivio_Scadenze->close();
        auto* list = frmAvvio->findChild<SummaryList*>(QStringLiteral("lstRecords"));
        QCOMPARE(list->lines(), QStringList{SummaryLine(card)});
        frmAvvio->appApriArchivioClick();
        QStringList pending;
        Modal::onNext([&](QDialog* d) { pending = d->findChild<SummaryList*>(QStringLiteral("lstRecords"))->lines(); });
        click(frmArchivio_Scadenze, "cmdDaAssolvere");
        QCOMPARE(pending, QStringList{SummaryLine(card)});

        // Exported: the markup is escaped, every other byte is the card's own.
        Dialogs::queueAnswer(Dialogs::Yes);
        Dialogs::queueAnswer(Dialogs::No);
        Modal::onNext([&](QDialog* d) {
            click(d, "cmdEsporta");
            click(d, "cmdEsci");
        });
        click(frmArchivio_Scadenze, "cmdEsporta");
        const QByteArray sheet = Raw::readFile(sandbox.folder() + QStringLiteral("/Riepilogo_Prenotazioni.xls"));
        QVERIFY(!sheet.contains('\n'));
        QVERIFY(sheet.contains(Cp1252::encode(SpreadsheetWriter::escaped(customer.trimmed()))));
        QVERIFY(sheet.contains(Cp1252::encode(SpreadsheetWriter::escaped(every.trimmed()))));
        QVERIFY(!sheet.contains("<b>Rossi"));

        // Printed from the card on screen: each value as stored, the long note in as many lines as
        // its box needs (they give it back whole).
        click(frmArchivio_Scadenze, "cmdPrimo");
        auto report = CardPrint::makeTemplate();
        CardPrint::fill(*report, frmArchivio_Scadenze, QTime(20, 30));
        const QStringList printed = report->prepared().texts();
        QVERIFY(printed.contains(customer.trimmed()));
        QCOMPARE(report->findMemo(QStringLiteral("txtNote"))->lines().join(QString()), every.trimmed());

        // E-mailed: one ASCII address that decodes back to the customer's name.
        click(frmArchivio_Scadenze, "btnEmail");
        QCOMPARE(opened.size(), 1);
        const QString address = opened.first();
        for (QChar c : address.mid(1, address.size() - 2))
            QVERIFY2(c.unicode() > 32 && c.unicode() < 127, qPrintable(address));
        QVERIFY(QUrl::fromPercentEncoding(address.toLatin1()).contains(customer.trimmed()));
        frmArchivio_Scadenze->close();
    }
};

QTEST_MAIN(HostileText)
#include "HostileText.moc"
