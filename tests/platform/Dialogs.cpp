// The real message box of a question with answers of its own words (not scripted): Enter and Esc
// give the answers the caller named, a click the button's own.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Each data row opens one real question box and answers it from inside: a queued callback notes
// the captions and presses a key or clicks a button, then the answer returned and the captions are
// compared once the box is gone.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void ownWordsEnterAndEsc_data() {
        QTest::addColumn<QString>("action"); // a key, or the caption of the button clicked
        QTest::addColumn<int>("answer");
        // Both keys expect Cancel because the call to ask passes it for both of its last two
        // arguments.
        QTest::newRow("Enter: the default") << "Enter" << int(Dialogs::Cancel);
        QTest::newRow("Esc") << "Esc" << int(Dialogs::Cancel);
        QTest::newRow("Sovrascrivi") << "Sovrascrivi" << int(Dialogs::Yes);
        QTest::newRow("Ricarica la loro") << "Ricarica la loro" << int(Dialogs::No);
    }
    void ownWordsEnterAndEsc() {
        QFETCH(QString, action);
        QFETCH(int, answer);
        Dialogs::setScripted(false);
        QStringList captions;
        // Queued before ask, which holds this function until the box is answered; the callback
        // runs in the meantime, so its references to the locals stay valid.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no message box active, captions stays empty and the last comparison cannot
            // pass.
            if (!box)
                return;
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            if (action == QLatin1String("Enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else if (action == QLatin1String("Esc"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == action)
                        b->click();
        });
        const Dialogs::Button got = Dialogs::ask(nullptr, Dialogs::Kind::Warning, QStringLiteral("Domanda"),
                                                 {{Dialogs::Yes, QStringLiteral("Sovrascrivi")},
                                                  {Dialogs::No, QStringLiteral("Ricarica la loro")},
                                                  {Dialogs::Cancel, QStringLiteral("Annulla")}},
                                                 Dialogs::Cancel, Dialogs::Cancel);
        // Put back before the comparisons, since a failing QCOMPARE returns at once and would skip
        // it.
        Dialogs::setScripted(true);
        QCOMPARE(int(got), answer);
        // Sorted so that the order in which the box lists its buttons does not matter.
        captions.sort();
        QCOMPARE(captions, (QStringList{"Annulla", "Ricarica la loro", "Sovrascrivi"}));
    }
};

QTEST_MAIN(DialogsTest)
#include "Dialogs.moc"
