// The windows follow what another copy of the program (a real second process on the same folder)
// writes: the startup list and its calendar, an open summary. The user's selected line, scrolling
// and focus stay where they were, and nothing is asked or played.
#include "app/Avvio.h"
#include "app/BusyCalendar.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/AlertPlayer.h"
#include "platform/Dialogs.h"
#include "platform/FolderWatch.h"
#include "platform/Modal.h"
#include "platform/SummaryList.h"
#include "summaries/Confermati.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

namespace {

// Today is 15/12/2021 in the sandbox: a card of the 15th with no notice days is imminent.
QByteArray booking(const QByteArray& date, const QByteArray& name, const QByteArray& hour = "20",
                   const QByteArray& fulfilled = Raw::No) {
    return Raw::card(date, "0", fulfilled, name, hour, "00");
}

TScheda card(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}

// The other copy: appends these cards, in a process of its own.
int appendInAnotherCopy(const QString& folder, const QList<QByteArray>& cards) {
    return inChild([&] {
        for (const QByteArray& c : cards)
            Archivio::append(folder, card(c));
        return 0;
    });
}

// The other copy puts another archive in place, as a restore does.
int replaceInAnotherCopy(const QString& folder, const QByteArray& bytes) {
    return inChild([&] {
        const QString temp = folder + QStringLiteral("/.ripristino");
        if (!Raw::writeFile(temp, bytes))
            return 1;
        return std::rename(QFile::encodeName(temp).constData(),
                           QFile::encodeName(Archivio::pathIn(folder)).constData());
    });
}

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

int bookingsOn(BusyCalendar* calendar, QDate date) {
    const DayFigures::Day* day = calendar->figures().at(date);
    return day ? day->bookings : 0;
}

int topInView(SummaryList* list) {
    return list->position(list->indexAt(QPoint(1, 1)).row());
}

} // namespace

class FollowChangesTest : public QObject {
    Q_OBJECT
private slots:
    void theStartupScreenFollowsTheOtherCopy() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(booking("15/12/2021", "Bianchi", "21") + booking("15/12/2021", "Rossi", "22") +
                                     booking("20/12/2021", "Verdi")));
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        auto* list = child<SummaryList>(frmAvvio, "lstRecords");
        auto* calendar = child<BusyCalendar>(frmAvvio, "calAppuntamenti");
        QCOMPARE(list->count(), 2);
        list->selectRow(1); // Rossi, at 22:00
        const int rossi = list->position(1);
        calendar->setFocus(Qt::MouseFocusReason);
        const int played = frmAvvio->findChild<AlertPlayer*>(QStringLiteral("MediaPlayer"))->timesStarted();
        QCOMPARE(bookingsOn(calendar, QDate(2021, 12, 18)), 0);

        // The other copy books an earlier table today and one on the 18th.
        QCOMPARE(appendInAnotherCopy(sandbox.folder(),
                                     {booking("15/12/2021", "Neri", "19"), booking("18/12/2021", "Gialli")}),
                 0);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 3, 5000);
        QCOMPARE(list->position(0), 4); // Neri, 19:00, first in order of arrival
        QCOMPARE(list->selectedRow(), 2);
        QCOMPARE(list->position(list->selectedRow()), rossi); // the same card stays selected
        QVERIFY(calendar->hasFocus());
        QCOMPARE(bookingsOn(calendar, QDate(2021, 12, 18)), 1);
        QCOMPARE(bookingsOn(calendar, QDate(2021, 12, 15)), 3);
        QCOMPARE(frmAvvio->findChild<AlertPlayer*>(QStringLiteral("MediaPlayer"))->timesStarted(), played);
        QVERIFY(Dialogs::shown().isEmpty());

        // A restore on the other computer puts an older archive in place: read again whole, and card 2
        // of that file is another booking, which is not selected in Rossi's stead.
        QCOMPARE(replaceInAnotherCopy(sandbox.folder(),
                                      booking("15/12/2021", "Rossi", "22") + booking("15/12/2021", "Gialli", "23")),
                 0);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, 5000);
        QCOMPARE(list->selectedRow(), -1);
        QCOMPARE(bookingsOn(calendar, QDate(2021, 12, 18)), 0);
        QCOMPARE(bookingsOn(calendar, QDate(2021, 12, 15)), 2);

        // Both fulfilled on the other computer (rewritten in place): they leave the list, and the
        // pictures say there is none.
        QCOMPARE(inChild([&] {
                     Archivio::rewriteAt(sandbox.folder(), 1, card(booking("15/12/2021", "Rossi", "22", Raw::Si)));
                     Archivio::rewriteAt(sandbox.folder(), 2, card(booking("15/12/2021", "Gialli", "23", Raw::Si)));
                     return 0;
                 }),
                 0);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 0, 5000);
        QVERIFY(child(frmAvvio, "imgAssenti")->isVisibleTo(frmAvvio));
        QVERIFY(!child(frmAvvio, "imgPresenti")->isVisibleTo(frmAvvio));
    }

    // An open summary, scrolled down with a line selected, takes in the other copy's new card.
    void anOpenSummaryFollows() {
        ProgramSandbox sandbox;
        QByteArray archive;
        for (int i = 0; i < 60; ++i)
            archive += booking(QByteArray::number(10 + i % 18) + "/01/2022", "Cliente " + QByteArray::number(i));
        QVERIFY(sandbox.writeArchive(archive));
        WindowSetGuard windows;
        bool ran = false;
        Modal::onNext([&](QDialog* d) {
            ran = true;
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto* list = child<SummaryList>(d, "lstRecords");
            auto* search = child<QLineEdit>(d, "txtTrova");
            QCOMPARE(list->count(), 60);
            list->selectRow(50);
            const int chosen = list->position(50);
            const int top = topInView(list);
            QVERIFY(list->verticalScrollBar()->value() > 0);
            QCOMPARE(QApplication::focusWidget(), search);

            // The new card sorts first (the 1st of January): every line moves down by one.
            QCOMPARE(appendInAnotherCopy(sandbox.folder(), {booking("01/01/2022", "Nuovo")}), 0);
            QTRY_COMPARE_WITH_TIMEOUT(list->count(), 61, 5000);
            QCOMPARE(list->position(0), 61);
            QCOMPARE(list->position(list->selectedRow()), chosen);
            QCOMPARE(topInView(list), top); // the same lines in view
            QCOMPARE(QApplication::focusWidget(), search);
        });
        TfrmConfermati window(frmArchivio_Scadenze);
        Modal::exec(&window);
        QVERIFY(ran);
    }
};

QTEST_MAIN(FollowChangesTest)
#include "FollowChanges.moc"
