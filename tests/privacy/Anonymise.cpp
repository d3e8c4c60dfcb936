// Anonimizza in the window "Dati personali": the cards are erased on a worker thread while a progress
// window shows how far it is, and its Annulla stops between two cards with the count so far told.
#include "privacy/AnonymiseRun.h"
#include "privacy/Dati.h"
#include "platform/Dialogs.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>

namespace {

// Only the customer and the date vary from card to card. Contatto, Tel, Email and Note are filled,
// so erased() has text to blank in each of them; Dettagli is not given here.
QByteArray booking(const QByteArray& customer, const QByteArray& date) {
    return Raw::record({{"Data", date},
                        {"OreApp", "20"},
                        {"MinutiApp", "30"},
                        {"Ora", "20:30"},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Contatto", customer},
                        {"Tel", "333 1234567"},
                        {"Cel", "3"},
                        {"Email", "x@example.org"},
                        {"Importo", "90,00"},
                        {"Note", "tavolo vicino alla finestra"},
                        {"Ottemperata", Raw::Si}});
}

// Erased as the field table has it: the name replaced, telephone, e-mail, requests and notes blank.
QByteArray erased(QByteArray record) {
    // A field is overwritten with exactly as many zero bytes as are taken out, capacity + 1 from
    // its offset, so the record keeps its length and the fields behind it keep their place.
    for (const char* name : {"Contatto", "Tel", "Email", "Dettagli", "Note"}) {
        const Raw::Field& f = Raw::field(name);
        record.replace(f.offset, f.capacity + 1, QByteArray(f.capacity + 1, '\0'));
    }
    // Must follow the loop, which blanks Contatto as well; put earlier, the replacement name would
    // be wiped.
    Raw::put(record, "Contatto", "Cliente cancellato");
    return record;
}

// Six bookings of 2018 and one of this month (today is 15/12/2021).
QList<QByteArray> bookings() {
    QList<QByteArray> out;
    // The dates run from 11/03/2018 to 16/03/2018, one for each of "Cliente 1" to "Cliente 6".
    for (int i = 1; i <= 6; ++i)
        out << booking("Cliente " + QByteArray::number(i), "1" + QByteArray::number(i) + "/03/2018");
    out << booking("Recente", "10/12/2021");
    return out;
}

// Looks among the visible windows afresh at each call, so the same function shows that the window
// is there during the run and gone after it. It touches widgets, so the probe calls it through
// onInterface().
QProgressDialog* progressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("dlgAvanzamento") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

// Runs on the interface thread and waits for it, from the worker.
void onInterface(const std::function<void()>& work) {
    // The worker sleeps until the work is done, which is why the lambdas may capture locals by
    // reference. Called from the interface thread itself, this connection type would deadlock.
    QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
}

} // namespace

class AnonymiseTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each row, a failed one too. The probe holds references to the test
    // function's locals and must not outlive them.
    void cleanup() { AnonymiseRun::setProbe({}); }

    void runsOnAWorkerWithAProgressWindow_data() {
        QTest::addColumn<int>("cancelAt"); // -1: never
        QTest::addColumn<int>("erasedCount");
        QTest::addColumn<QString>("told");
        QTest::newRow("to the end") << -1 << 6 << QStringLiteral("Dati personali cancellati da 6 schede.");
        // Six cards are due, so stopping after two leaves 6 - 2 = 4. The recent booking is not
        // counted among those left.
        QTest::newRow("Annulla after two") << 2 << 2
                                           << QStringLiteral("Anonimizzazione interrotta. Dati personali cancellati "
                                                             "da 2 schede. Altre 4 schede restano come erano.");
        // 6 - 5 = 1 card left, which takes the singular sentence.
        QTest::newRow("Annulla after five") << 5 << 5
                                            << QStringLiteral("Anonimizzazione interrotta. Dati personali "
                                                              "cancellati da 5 schede. Un'altra scheda resta com'era.");
    }
    void runsOnAWorkerWithAProgressWindow() {
        QFETCH(int, cancelAt);
        QFETCH(int, erasedCount);
        QFETCH(QString, told);
        ProgramSandbox sandbox;
        const QList<QByteArray> cards = bookings();
        QVERIFY(sandbox.writeArchive(cards.join()));
        TfrmDati window(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Both are joined with && at each call, so a single bad moment during the run stays
        // recorded until the checks after the click.
        bool onWorker = true, windowShown = true;
        AnonymiseRun::setProbe([&](int handled) {
            onWorker = onWorker && QThread::currentThread() != qApp->thread();
            onInterface([&] {
                QProgressDialog* progress = progressWindow();
                windowShown = windowShown && progress && progress->windowTitle() == QLatin1String("Dati personali");
                // With cancelAt -1 no count of handled cards matches, and the run goes to its end.
                if (progress && handled == cancelAt) {
                    auto* annulla = progress->findChild<QPushButton*>();
                    QVERIFY(annulla && annulla->text() == QLatin1String("Annulla"));
                    QTest::mouseClick(annulla, Qt::LeftButton);
                }
            });
        });
        Dialogs::queueAnswer(Dialogs::Yes); // the question
        QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("cmdAnonimizza")), Qt::LeftButton);

        QVERIFY(onWorker);
        QVERIFY(windowShown);
        QVERIFY(!progressWindow()); // gone once the worker has ended
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].text.startsWith(told + QStringLiteral(" Le copie di sicurezza")), qPrintable(shown[1].text));
        QByteArray expected;
        // Cards are handled in archive order, so the first erasedCount are erased and the rest
        // must be byte for byte as written. The recent one, at index 6, stays whole even when
        // erasedCount is 6.
        for (int i = 0; i < cards.size(); ++i)
            expected += i < erasedCount ? erased(cards[i]) : cards[i];
        QCOMPARE(sandbox.archiveBytes(), expected);
        Dialogs::clearShown();
    }
};

QTEST_MAIN(AnonymiseTest)
#include "Anonymise.moc"
