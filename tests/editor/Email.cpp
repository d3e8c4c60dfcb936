// The confirmation e-mail: the checks, and the address handed to the desktop, decoded as the mail
// program decodes it.
#include "EditorHarness.h"

#include "help/OpenURL.h"

#include <QUrl>

namespace {
// The three parts after percent decoding, so tests can compare them with plain text.
struct Mail {
    QString to, subject, body;
};

// Splits what the opener got the way a mail program reads a mailto: address.
Mail decode(QString handed) {
    // Malformed input aborts the run through qFatal, because QVERIFY returns without a value and
    // cannot be used in a function that returns a Mail.
    if (!handed.startsWith(QLatin1Char('"')) || !handed.endsWith(QLatin1Char('"')))
        qFatal("the address is not enclosed in double quotes");
    handed = handed.mid(1, handed.size() - 2);
    // Characters 33 to 126 pass. The limits shut out blanks, control characters, DEL and raw
    // accented letters, which must arrive percent-encoded.
    for (QChar c : handed)
        if (c.unicode() <= 32 || c.unicode() >= 127)
            qFatal("the address carries a blank or a character outside ASCII");
    if (!handed.startsWith(QLatin1String("mailto:")))
        qFatal("not a mailto: address");
    // The first question mark ends the address, so one left unencoded inside it would cut it
    // short. With none at all q is -1, the whole text becomes the first field, and the subject=
    // test below stops the run.
    const qsizetype q = handed.indexOf(QLatin1Char('?'));
    // The split comes before the decoding. An ampersand sent as %26 stays inside its field, while
    // a raw one would make a third field and be refused.
    const QStringList fields = handed.mid(q + 1).split(QLatin1Char('&'));
    if (fields.size() != 2 || !fields[0].startsWith(QLatin1String("subject=")) ||
        !fields[1].startsWith(QLatin1String("body=")))
        qFatal("unexpected header fields");
    // A plus sign is left as it is, so a blank sent as "+" would show up as a wrong text. The
    // conversion to Latin-1 loses nothing, since the loop above let through ASCII alone.
    auto dec = [](const QString& s) { return QUrl::fromPercentEncoding(s.toLatin1()); };
    // The offsets are the lengths of "mailto:", "subject=" and "body=". For "mailto:a@b?..." q is
    // 10, and mid(7, 3) gives "a@b".
    return {dec(handed.mid(7, q - 7)), dec(fields[0].mid(8)), dec(fields[1].mid(5))};
}

// The time is inserted as given, so a card with an empty hour is expected to read ":30".
QString expectedBody(const QString& name, const QString& persons, const QString& date, const QString& time) {
    return QString::fromUtf8("Gentile Cliente, le comunichiamo che la prenotazione effettuata presso il nostro "
                             "locale a nome di ") +
           name + QStringLiteral(" per n. ") + persons +
           QString::fromUtf8(" persone è stata registrata correttamente. Le confermiamo la data del ") + date +
           QStringLiteral(" alle ore ") + time +
           QStringLiteral(". Ringraziandola per la preferenza accordataci, le porgiamo cordiali saluti.");
}
} // namespace

// The opener is replaced for the length of each test, so an address lands in m_opened instead of
// starting a mail program.
class Email : public QObject {
    Q_OBJECT
    QStringList m_opened;

private slots:
    void init() {
        m_opened.clear();
        TMisc::setOpener([this](const QString& target) { m_opened << target; });
    }
    // The installed function captures this object, so it is taken out after each test and cannot
    // outlive it.
    void cleanup() { TMisc::setOpener({}); }

    // Each row names the fields that hold text, the field that must receive the focus and the
    // warning. The "date" row leaves the persons empty too, so it also shows that the date is
    // checked first.
    void fourChecksInOrder_data() {
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty") << QStringList{} << "txtEmail"
                                   << QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione al "
                                                        "cliente è necessario indicare l'indirizzo di posta "
                                                        "elettronica.");
        QTest::newRow("customer") << QStringList{"txtEmail", "txtData", "txtCel"} << "txtContatto"
                                  << QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione è "
                                                       "necessario indicare il nome del cliente.");
        QTest::newRow("date") << QStringList{"txtEmail", "txtContatto"} << "txtData"
                              << QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione al cliente "
                                                   "è necessario indicare la data di arrivo.");
        QTest::newRow("persons") << QStringList{"txtEmail", "txtContatto", "txtData"} << "txtCel"
                                 << QString::fromUtf8("Attenzione: per inviare la conferma di prenotazione al "
                                                      "cliente è necessario indicare il numero totale delle persone "
                                                      "per cui si è prenotato.");
    }
    void fourChecksInOrder() {
        QFETCH(QStringList, filled);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Editor editor; // a new card: txtCel is empty
        for (const QString& f : filled)
            editor.setText(f.toLatin1().constData(), QStringLiteral("x"));
        // Set on every row, after the loop. Where the customer is not listed the field holds three
        // blanks, which must count as empty.
        editor.setText("txtContatto",
                       filled.contains(QStringLiteral("txtContatto")) ? QStringLiteral("x") : QStringLiteral("   "));
        // No row expects the focus in txtNote, so finding it in the expected field proves that the
        // check moved it.
        editor.focus("txtNote");
        editor.click("btnEmail");
        QCOMPARE(Editor::boxes(), QStringList{QStringLiteral("warning|") + message});
        QCOMPARE(editor.focused(), field);
        QVERIFY(m_opened.isEmpty());
    }

    // A card that was never saved, with "0" persons, is confirmed; the archive is not touched.
    void theExampleCard() {
        Editor editor;
        // The blanks around the address and the name must be gone in the mail, as the comparisons
        // below show.
        editor.setText("txtEmail", QStringLiteral(" mario.rossi@example.org "));
        editor.setText("txtContatto", QStringLiteral("  Rossi Mario "));
        editor.setText("txtData", QStringLiteral("12/06/2025"));
        editor.setText("txtCel", QStringLiteral("4"));
        // The list index equals the number shown, so 20 and 30 give 20:30.
        editor.combo("txtOreApp")->setCurrentIndex(20);
        editor.combo("txtMinutiApp")->setCurrentIndex(30);
        editor.label("lblOra")->setText(QStringLiteral("19:00")); // the time comes from the combos

        editor.click("btnEmail");
        QVERIFY(Editor::boxes().isEmpty());
        QCOMPARE(m_opened.size(), 1);
        const Mail mail = decode(m_opened.first());
        QCOMPARE(mail.to, QStringLiteral("mario.rossi@example.org"));
        QCOMPARE(mail.subject, QStringLiteral("Conferma prenotazione tavoli"));
        QCOMPARE(mail.body, expectedBody(QStringLiteral("Rossi Mario"), QStringLiteral("4"),
                                         QStringLiteral("12/06/2025"), QStringLiteral("20:30")));
        // Looks at the raw form, which decode() would hide: it would accept an "@" sent as %40
        // just as well.
        QVERIFY(m_opened.first().startsWith(QLatin1String("\"mailto:mario.rossi@example.org?subject=Conferma%20")));

        editor.setText("txtCel", QStringLiteral("0"));
        editor.combo("txtOreApp")->setEditText(QString()); // emptied by its leave rule
        editor.click("btnEmail");
        QVERIFY(Editor::boxes().isEmpty());
        QCOMPARE(m_opened.size(), 2);
        // An empty hour is no obstacle to sending: there is no check on the time, and the body
        // carries what is left of it.
        QCOMPARE(decode(m_opened.last()).body, expectedBody(QStringLiteral("Rossi Mario"), QStringLiteral("0"),
                                                            QStringLiteral("12/06/2025"), QStringLiteral(":30")));
        // Neither mail saved the card: it has no position and no archive file was created.
        QCOMPARE(editor.position(), QString());
        QVERIFY(!QFile::exists(editor.sandbox.archivePath()));
    }

    // Whatever the name holds reaches the mail program as typed.
    void awkwardTextsArriveAsWritten() {
        Editor editor;
        // Holds characters that have a meaning in an address, such as & ? # % = and +, as well as
        // accented letters. Any of them left raw would end a field early, be refused by decode()
        // or change in decoding.
        const QString name = QString::fromUtf8("Rossi & Figli? #1 100% Niccolò Forlì = più+");
        const QString address = QString::fromUtf8("conferme#1&co?x=1%@caffè.it");
        editor.setText("txtEmail", address);
        editor.setText("txtContatto", name);
        editor.setText("txtData", QStringLiteral("01/01/2026"));
        editor.setText("txtCel", QStringLiteral("12"));
        editor.click("btnEmail");
        QCOMPARE(m_opened.size(), 1);
        const Mail mail = decode(m_opened.first());
        QCOMPARE(mail.to, address);
        // The time was not touched, so this also fixes what a new card starts with: 00:00.
        QCOMPARE(mail.body,
                 expectedBody(name, QStringLiteral("12"), QStringLiteral("01/01/2026"), QStringLiteral("00:00")));
    }
};

QTEST_MAIN(Email)
#include "Email.moc"
