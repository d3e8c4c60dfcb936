// After the service: the startup screen's strip counts the last days' bookings with neither the tick
// nor an outcome, in words that fit the case, and its window marks each Arrivata or Non presentata
// with one key, saving the card ticked exactly as the editor saves it.
#include "app/Avvio.h"
#include "app/SenzaEsito.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/FolderWatch.h"
#include "platform/Modal.h"
#include "reminders/Promemoria.h"
#include "store/Outcomes.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>
#include <QTreeWidget>

namespace {
// Today in the sandbox is 15/12/2021.
QByteArray booking(const QByteArray& date, const QByteArray& name, const QByteArray& flag = Raw::No) {
    QByteArray r = Raw::card(date, "1", flag, name);
    Raw::put(r, "Ora", "20:30 "); // as another program may leave it: the editor's save writes "20:30"
    return r;
}

QPushButton* strip() {
    return frmAvvio->findChild<QPushButton*>(QStringLiteral("btnSenzaEsito"));
}

void showStartupScreen() {
    frmAvvio->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
}

QByteArray at(const QByteArray& date, const char* name, const QByteArray& hour, const QByteArray& minutes,
              const QByteArray& flag = Raw::No) {
    return Raw::card(date, "1", flag, name, hour, minutes);
}

QStringList rows(const QTreeWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(2) + QLatin1Char('|') + list->topLevelItem(i)->text(4);
    return texts;
}

// The bytes the editor writes for this card shown and saved with Impegno assolto ticked.
TScheda editorSavesTicked(const ProgramSandbox& sandbox, int position) {
    frmArchivio_Scadenze->show();
    frmArchivio_Scadenze->MostraScheda(Archivio::readAt(sandbox.folder(), position), position);
    auto* tick = frmArchivio_Scadenze->findChild<QCheckBox*>(QStringLiteral("chkOttemperata"));
    QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(6, tick->height() / 2));
    QTest::mouseClick(frmArchivio_Scadenze->findChild<QWidget*>(QStringLiteral("cmdSalva")), Qt::LeftButton);
    Dialogs::clearShown();
    frmArchivio_Scadenze->hide();
    return Archivio::readAt(sandbox.folder(), position);
}

// The right edge of what the site's address draws in the strip, from its own picture, in the
// startup screen's coordinates.
int addressEnd() {
    const QWidget* address = frmAvvio->findChild<QWidget*>(QStringLiteral("imgQuilmarSoftware"));
    QImage image(address->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/art/help/marchio.svg")).render(&painter, QRectF(QPointF(0, 0), address->size()));
    painter.end();
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0)
                return address->x() + x;
    return address->x();
}

// The notices of the strip that are showing; each must hold its words whole, wrapped in its own rect,
// clear of the site's address and of the icons.
QList<QWidget*> noticesShown() {
    QList<QWidget*> shown;
    for (const char* name : {"lblAvvisoCopie", "btnSenzaEsito", "lblAvvisoCartella", "lblPromemoriaDomani"}) {
        QWidget* w = frmAvvio->findChild<QWidget*>(QString::fromLatin1(name));
        if (!w->isVisible())
            continue;
        shown << w;
        const QString text = w->property("text").toString();
        const QRect words =
            QFontMetrics(w->font()).boundingRect(QRect(0, 0, w->width(), 1000), Qt::TextWordWrap, text);
        if (words.width() > w->width() || words.height() > w->height())
            qWarning("%s: \"%s\" needs %dx%d, has %dx%d", name, qPrintable(text), words.width(), words.height(),
                     w->width(), w->height());
        if (words.width() > w->width() || words.height() > w->height())
            return {};
        if (w->x() <= addressEnd() || w->geometry().right() >= frmAvvio->findChild<QWidget*>("imgDati")->x())
            return {};
    }
    return shown;
}
} // namespace

class AfterServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Dialogs::clearShown(); }

    void theStripSaysHowMany_data() {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << booking("15/12/2021", "Oggi Anna") + booking("14/12/2021", "Ieri Ugo", Raw::Si)
                              << QString();
        QTest::newRow("one of yesterday") << booking("14/12/2021", "Ieri Ugo") << "1 prenotazione di ieri senza esito";
        QTest::newRow("three of yesterday")
            << booking("14/12/2021", "A") + booking("14/12/2021", "B") + booking("14/12/2021", "C")
            << "3 prenotazioni di ieri senza esito";
        QTest::newRow("older days, the eighth day out")
            << booking("08/12/2021", "Sette giorni fa") + booking("12/12/2021", "B") + booking("07/12/2021", "Otto")
            << "2 prenotazioni degli ultimi 7 giorni senza esito";
    }
    void theStripSaysHowMany() {
        QFETCH(QByteArray, archive);
        QFETCH(QString, text);
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(archive));
        WindowSetGuard windows;
        showStartupScreen();
        QCOMPARE(strip()->isVisible(), !text.isEmpty());
        QCOMPARE(strip()->text(), text);
    }

    // Yesterday's booking without an outcome and tomorrow's reminders due at once: the strip shows one
    // notice, whole and clear of the address and the icons, the one only it can open; once the
    // bookings are marked, tomorrow's reminders take the place.
    void theStripsNoticesShareOnePlace() {
        ProgramSandbox sandbox;
        QByteArray tomorrow = Raw::card("16/12/2021", "1", Raw::No, "Domani Ada", "20", "30");
        Raw::put(tomorrow, "Tel", "333 1234567");
        QVERIFY(sandbox.writeArchive(booking("14/12/2021", "Ieri Ugo") + booking("12/12/2021", "Prima Eva") + tomorrow));
        TfrmPromemoria::setNow(QDateTime(QDate(2021, 12, 15), QTime(12, 30)));
        WindowSetGuard windows;
        showStartupScreen();
        QCOMPARE(strip()->text(), QStringLiteral("2 prenotazioni degli ultimi 7 giorni senza esito"));
        QCOMPARE(noticesShown(), QList<QWidget*>{strip()});

        Dialogs::setScripted(true);
        Modal::onNext([](QDialog* d) {
            auto* list = d->findChild<QTreeWidget*>(QStringLiteral("lstSenzaEsito"));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_A);
            QTest::keyClick(list, Qt::Key_A);
            QTest::keyClick(list, Qt::Key_Escape);
        });
        QTest::mouseClick(strip(), Qt::LeftButton);
        QWidget* note = frmAvvio->findChild<QWidget*>(QStringLiteral("lblPromemoriaDomani"));
        QTRY_COMPARE(noticesShown(), QList<QWidget*>{note});
        QCOMPARE(note->property("text").toString(), QStringLiteral("Promemoria di domani: 1 da inviare"));
        TfrmPromemoria::setNow({});
    }

    // A marks the first Arrivata, N the next Non presentata; a cancelled one is not listed; each
    // marked card is saved ticked as the editor saves it, and the strip goes once all are marked.
    void oneKeyEach() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(booking("13/12/2021", "Verdi Anna") + booking("14/12/2021", "Neri Luca") +
                                     booking("14/12/2021", "Gialli Eva")));
        {
            Store store(sandbox.folder(), Store::Need::Write);
            Outcomes::set(store.db(), 3, Archivio::readAt(sandbox.folder(), 3), Outcome::Annullata, QString(),
                          QDateTime(QDate(2021, 12, 13), QTime(9, 0)));
        }
        WindowSetGuard windows;
        TScheda expected1, expected2;
        {
            ProgramSandbox reference;
            QVERIFY(reference.writeArchive(Raw::readFile(sandbox.archivePath())));
            expected1 = editorSavesTicked(reference, 1);
            expected2 = editorSavesTicked(reference, 2);
        }
        QVERIFY(!(expected1 == Archivio::readAt(sandbox.folder(), 1)));
        AppEnv::setProgramFolder(sandbox.folder()); // the reference sandbox is gone
        AppEnv::setToday(QDate(2021, 12, 15));
        Dialogs::setScripted(true);
        showStartupScreen();
        QCOMPARE(strip()->text(), QStringLiteral("2 prenotazioni degli ultimi 7 giorni senza esito"));

        QStringList names, marks;
        Modal::onNext([&](QDialog* d) {
            auto* list = d->findChild<QTreeWidget*>(QStringLiteral("lstSenzaEsito"));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                names << list->topLevelItem(i)->text(2);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_A);
            QTest::keyClick(list, Qt::Key_N);
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                marks << list->topLevelItem(i)->text(4);
            QTest::keyClick(list, Qt::Key_Escape);
        });
        QTest::mouseClick(strip(), Qt::LeftButton);
        QCOMPARE(names, (QStringList{QStringLiteral("Verdi Anna"), QStringLiteral("Neri Luca")}));
        QCOMPARE(marks, (QStringList{QStringLiteral("Arrivata"), QStringLiteral("Non presentata")}));
        QVERIFY(Archivio::readAt(sandbox.folder(), 1) == expected1);
        QVERIFY(Archivio::readAt(sandbox.folder(), 2) == expected2);
        Store store(sandbox.folder(), Store::Need::Read);
        QCOMPARE(Outcomes::get(store.db(), 1, expected1).outcome, Outcome::Arrivata);
        QCOMPARE(Outcomes::get(store.db(), 2, expected2).outcome, Outcome::NonPresentata);
        QVERIFY(!strip()->isVisible());
    }

    // The list is in date and time order, and keeps the days it was counted for past midnight: the first
    // A leaves the next of the oldest day chosen, and N marks that one. A chosen row that leaves gives
    // the choice to its neighbour below among the rows the owner has seen, never to one just appeared.
    void theListKeepsItsOrderAndItsChoice() {
        ProgramSandbox sandbox;
        const QByteArray nuovo = at("13/12/2021", "Nuovo Teo", "20", "00", Raw::Si); // ticked: not listed
        QVERIFY(sandbox.writeArchive(
            at("14/12/2021", "Blu Ugo", "21", "30") + at("08/12/2021", "Rosa Ida", "20", "00") +
            at("14/12/2021", "Verdi Anna", "20", "00") + at("08/12/2021", "Viola Pia", "21", "00") +
            at("13/12/2021", "Gialli Eva", "20", "30") + at("15/12/2021", "Oggi Lia", "20", "00") + nuovo));
        WindowSetGuard windows;
        AppEnv::setToday(QDate(2021, 12, 15));
        Dialogs::setScripted(true);
        showStartupScreen();
        bool ran = false;
        Modal::onNext([&](QDialog* d) {
            ran = true;
            QApplication::setActiveWindow(d);
            auto* list = d->findChild<QTreeWidget*>(QStringLiteral("lstSenzaEsito"));
            QCOMPARE(rows(list), (QStringList{"Rosa Ida|", "Viola Pia|", "Gialli Eva|", "Verdi Anna|", "Blu Ugo|"}));
            QCOMPARE(list->currentItem()->text(2), QStringLiteral("Rosa Ida"));

            list->setFocus();
            QTest::keyClick(list, Qt::Key_A);
            FolderWatch::forDataFolder()->checkNow(); // the window reads the archive it has just written
            QCOMPARE(rows(list),
                     (QStringList{"Rosa Ida|Arrivata", "Viola Pia|", "Gialli Eva|", "Verdi Anna|", "Blu Ugo|"}));
            QCOMPARE(list->currentItem()->text(2), QStringLiteral("Viola Pia"));
            QTest::keyClick(list, Qt::Key_N);
            FolderWatch::forDataFolder()->checkNow();
            QCOMPARE(list->currentItem()->text(2), QStringLiteral("Gialli Eva"));

            // Elsewhere Gialli Eva is ticked and Nuovo Teo unticked, in place (one reading of the
            // file): Nuovo Teo comes in just where Gialli Eva was, and the choice skips it.
            QByteArray unticked = nuovo;
            Raw::put(unticked, "Ottemperata", Raw::No);
            QCOMPARE(Archivio::rewriteAt(sandbox.folder(), 7, TScheda::fromBytes(unticked.constData())), 7);
            QCOMPARE(Archivio::rewriteAt(sandbox.folder(), 5,
                                         AfterService::savedTicked(Archivio::readAt(sandbox.folder(), 5))),
                     5);
            FolderWatch::forDataFolder()->checkNow();
            QCOMPARE(rows(list), (QStringList{"Rosa Ida|Arrivata", "Viola Pia|Non presentata", "Nuovo Teo|",
                                              "Verdi Anna|", "Blu Ugo|"}));
            QCOMPARE(list->currentItem()->text(2), QStringLiteral("Verdi Anna"));
            QTest::keyClick(list, Qt::Key_Escape);
        });
        AppEnv::setToday(QDate(2021, 12, 16)); // midnight has passed since the strip counted them
        QTest::mouseClick(strip(), Qt::LeftButton);
        QVERIFY(ran);
        Store store(sandbox.folder(), Store::Need::Read);
        QCOMPARE(Outcomes::get(store.db(), 2, Archivio::readAt(sandbox.folder(), 2)).outcome, Outcome::Arrivata);
        QCOMPARE(Outcomes::get(store.db(), 4, Archivio::readAt(sandbox.folder(), 4)).outcome, Outcome::NonPresentata);
        QCOMPARE(Outcomes::get(store.db(), 3, Archivio::readAt(sandbox.folder(), 3)).outcome, Outcome::None);
    }
};

QTEST_MAIN(AfterServiceTest)
#include "AfterService.moc"
