// The save's question on the real editor once it knows the restaurant: stays instead of meals for
// the same table, the covers over a limit, too few seats, a closed day; Yes and No; nothing to say
// leaves the save as it was; a store that cannot be read leaves the question as it was.
#include "EditorHarness.h"

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "service/DayBook.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "tests/store/ByHand.h"

#include <QFileInfo>
#include <QListWidget>

namespace {

const QString kInserted = QStringLiteral("information|La scheda corrente è stata inserita in archivio.");

QByteArray booking(const QByteArray& date, const QByteArray& meal, const QByteArray& ore, const QByteArray& tables,
                   const QByteArray& customer, const QByteArray& persons, const QByteArray& flag = Raw::No) {
    return Raw::record({{"Data", date},
                        {"OreApp", ore},
                        {"MinutiApp", "00"},
                        {"Ora", ore + ":00"},
                        {"Avviso", "1"},
                        {"Tipologia", meal},
                        {"Causale", tables},
                        {"Contatto", customer},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", flag}});
}

// Rossi Mario holds table 5 at 19:00 for two (90 minutes) on Saturday 19/12/2026, Verdi Anna
// brings 70 to dinner at 20:00.
const QByteArray kArchive = booking("19/12/2026", "Cena", "19", "5", "Rossi Mario", "2") +
                            booking("19/12/2026", "Cena", "20", "", "Verdi Anna", "70");

// Tables 4 (4 seats) and 5 (2), 80 covers at dinner on Saturdays, closed on Christmas Eve.
Settings::All restaurant() {
    Settings::All all = Settings::defaults();
    all.tables.tables = {{QStringLiteral("4"), QString(), 1, 4, {QStringLiteral("5")}, true},
                         {QStringLiteral("5"), QString(), 1, 2, {QStringLiteral("4")}, true}};
    all.meals[2].days[5].coversLimit = 80;
    all.closures = {{QDate(2026, 12, 24), QDate(2026, 12, 24), QStringLiteral("Vigilia: evento privato")}};
    return all;
}

// Bianchi Luca, on the given date and hour, for the given tables and persons; a meal that is
// none of the restaurant's, so its hour decides.
void fill(const Editor& editor, const QString& date, const QString& hour, const QString& tables,
          const QString& persons) {
    editor.fillRequired();
    editor.setText("txtData", date);
    editor.setText("txtOreApp", hour);
    editor.setText("txtMinutiApp", QStringLiteral("00"));
    editor.setText("txtTipologia", QStringLiteral("Compleanno"));
    editor.setText("txtCausale", tables);
    editor.setText("txtCel", persons);
}

} // namespace

class AvailabilityQuestion : public QObject {
    Q_OBJECT
private slots:
    // Table 5 from 19:00 for two is free again at 20:30: a booking at 21:00 asks nothing, before any
    // settings are saved (no store at all) as after (here the defaults), and the card written is the
    // one a save with nothing to check writes.
    void laterBookingOnTheSameTable() {
        QByteArray appended;
        {
            Editor editor;
            QVERIFY(editor.sandbox.writeArchive(kArchive));
            fill(editor, QStringLiteral("19/12/2026"), QStringLiteral("21"), QStringLiteral("5"), QStringLiteral("2"));
            editor.setText("txtTipologia", QStringLiteral("Cena"));
            QVERIFY(!QFileInfo::exists(Store::pathIn(editor.sandbox.folder())));
            editor.click("cmdSalva");
            QCOMPARE(Editor::boxes(), QStringList{kInserted});
            const QByteArray bytes = editor.sandbox.archiveBytes();
            QCOMPARE(bytes.left(kArchive.size()), kArchive);
            appended = bytes.mid(kArchive.size());
        }
        {
            Editor editor;
            QVERIFY(editor.sandbox.writeArchive(kArchive));
            QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), Settings::defaults()), QString());
            fill(editor, QStringLiteral("19/12/2026"), QStringLiteral("21"), QStringLiteral("5"), QStringLiteral("2"));
            editor.setText("txtTipologia", QStringLiteral("Cena"));
            editor.click("cmdSalva");
            QCOMPARE(Editor::boxes(), QStringList{kInserted});
            QCOMPARE(editor.sandbox.archiveBytes(), kArchive + appended);
        }
        // The same card into an archive with nothing on that day.
        {
            Editor editor;
            const QByteArray other = booking("01/02/2027", "Cena", "19", "5", "Rossi Mario", "2");
            QVERIFY(editor.sandbox.writeArchive(other));
            fill(editor, QStringLiteral("19/12/2026"), QStringLiteral("21"), QStringLiteral("5"), QStringLiteral("2"));
            editor.setText("txtTipologia", QStringLiteral("Cena"));
            editor.click("cmdSalva");
            QCOMPARE(Editor::boxes(), QStringList{kInserted});
            QCOMPARE(editor.sandbox.archiveBytes(), other + appended);
        }

        // At 20:00 the stays overlap: asked.
        Editor again;
        QVERIFY(again.sandbox.writeArchive(kArchive));
        QCOMPARE(SettingsStore::saveAllTo(again.sandbox.folder(), Settings::defaults()), QString());
        fill(again, QStringLiteral("19/12/2026"), QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("2"));
        Dialogs::queueAnswer(Dialogs::No);
        again.click("cmdSalva");
        const QStringList asked = Editor::boxes();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(
            asked[0].startsWith(QString::fromUtf8(
                "confirmation|Attenzione: il tavolo 5 risulta già prenotato per cena il 19/12/2026 da Rossi Mario")),
            qPrintable(asked[0]));
        QCOMPARE(again.sandbox.archiveBytes(), kArchive);
    }

    // A store with no meals saved (made by an outcome, or by saving only the tables) knows no hours: a
    // booking at any hour is saved with the usual box, not told the restaurant is closed. Once the
    // meals are saved their hours speak.
    void noHoursUntilMealsAreSaved_data() {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::newRow("00:00") << "00"
                               << "00";
        QTest::newRow("16:00") << "16"
                               << "00";
        QTest::newRow("18:30") << "18"
                               << "30";
    }
    void noHoursUntilMealsAreSaved() {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        { Store made(editor.sandbox.folder(), Store::Need::Write); }
        int customer = 0;
        const auto save = [&] {
            editor.click("cmdNuovo");
            fill(editor, QStringLiteral("16/12/2026"), hour, QString::number(++customer), QStringLiteral("2"));
            editor.setText("txtMinutiApp", minute);
            editor.setText("txtContatto", QStringLiteral("Cliente %1").arg(customer));
            Dialogs::queueAnswer(Dialogs::No);
            editor.click("cmdSalva");
            return Editor::boxes();
        };
        QCOMPARE(save(), QStringList{kInserted});
        QCOMPARE(SettingsStore::saveTo(editor.sandbox.folder(), Settings::Section::Tables, restaurant()), QString());
        QCOMPARE(save(), QStringList{kInserted});

        QCOMPARE(SettingsStore::saveTo(editor.sandbox.folder(), Settings::Section::Meals, restaurant()), QString());
        const QStringList asked = save();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith(QString::fromUtf8("confirmation|Attenzione: Il ristorante è chiuso il 16/12/2026 "
                                                       "alle %1:%2: nessun pasto è servito a quell'ora.\n")
                                         .arg(hour, minute)),
                 qPrintable(asked[0]));
    }

    // A party marked Arrivata (its card ticked) sits at table 5 from 19:00 to 20:30: at 20:00 the
    // table is not offered, a booking on it is asked about and its two covers count against the
    // limit. Blu Sara's card, ticked by hand with no outcome, holds table 4 no more, as ever.
    void arrivedPartyHoldsItsTable() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(booking("19/12/2026", "Cena", "19", "5", "Rossi Mario", "2", Raw::Si) +
                                            booking("19/12/2026", "Cena", "20", "", "Verdi Anna", "70") +
                                            booking("19/12/2026", "Cena", "19", "4", "Blu Sara", "2", Raw::Si)));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        {
            Store store(editor.sandbox.folder(), Store::Need::Write);
            Outcomes::set(store.db(), 1, Archivio::readAt(editor.sandbox.folder(), 1), Outcome::Arrivata, QString(),
                          QDateTime(QDate(2026, 12, 19), QTime(19, 5)));
        }
        fill(editor, QStringLiteral("19/12/2026"), QStringLiteral("20"), QString(), QStringLiteral("2"));
        editor.focus("txtCausale");
        auto* list = editor.get<QListWidget>("lstTavoli");
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString::fromUtf8("4 · 4 posti"));
        editor.focus("txtData");

        editor.setText("txtCausale", QStringLiteral("5"));
        editor.setText("txtCel", QStringLiteral("9"));
        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(),
                 QStringList{QString::fromUtf8("confirmation|Attenzione: il tavolo 5 risulta già prenotato per cena il "
                                               "19/12/2026 da Rossi Mario (ore 19:00, 2 persone).\n"
                                               "Cena di sabato 19/12/2026: 81 coperti su 80 con questa scheda.\n"
                                               "Il tavolo 5 ha 2 posti per 9 persone.\n"
                                               "Coperti già prenotati per cena il 19/12/2026: 72 (con questa "
                                               "scheda 81).\n"
                                               "Salvare comunque la scheda?")});

        editor.setText("txtCausale", QStringLiteral("4"));
        editor.setText("txtCel", QStringLiteral("2"));
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kInserted});
    }

    // The covers over the limit and too few seats, in one box; No writes nothing, Yes saves.
    void limitsAndSeats() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        fill(editor, QStringLiteral("19/12/2026"), QStringLiteral("21"), QStringLiteral("4 e 5"), QStringLiteral("12"));
        const QString question =
            QString::fromUtf8("Attenzione: Cena di sabato 19/12/2026: 84 coperti su 80 con questa scheda.\n"
                              "I tavoli 4 e 5 hanno 6 posti per 12 persone.\n"
                              "Coperti già prenotati per cena il 19/12/2026: 72 (con questa scheda 84).\n"
                              "Salvare comunque la scheda?");
        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{QStringLiteral("confirmation|") + question});
        QCOMPARE(editor.sandbox.archiveBytes(), kArchive);
        QCOMPARE(editor.position(), QString());

        Dialogs::queueAnswer(Dialogs::Yes);
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), (QStringList{QStringLiteral("confirmation|") + question, kInserted}));
        QCOMPARE(editor.position(), QStringLiteral("3"));
        QCOMPARE(Archivio::readAt(editor.sandbox.folder(), 3).get(Campo::Causale), QStringLiteral("4 e 5"));
    }

    void closedDay() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        fill(editor, QStringLiteral("24/12/2026"), QStringLiteral("20"), QStringLiteral("4"), QStringLiteral("2"));
        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{QString::fromUtf8(
                                      "confirmation|Attenzione: Il ristorante è chiuso il 24/12/2026 (Vigilia: "
                                      "evento privato).\n"
                                      "Coperti già prenotati per cena il 24/12/2026: 0 (con questa scheda 2).\n"
                                      "Salvare comunque la scheda?")});
        QCOMPARE(editor.sandbox.archiveBytes(), kArchive);
    }

    // A settings file of a newer version cannot be read: the question as before the settings, where
    // the same table at dinner is taken whatever the hours.
    void unreadableStoreAsBefore() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        {
            Store store(editor.sandbox.folder(), Store::Need::Write);
            store.db().exec("PRAGMA user_version = 99");
        }
        fill(editor, QStringLiteral("24/12/2026"), QStringLiteral("20"), QStringLiteral("4"), QStringLiteral("2"));
        editor.click("cmdSalva"); // closed that day, but the settings cannot be read: nothing to ask
        QCOMPARE(Editor::boxes(), QStringList{kInserted});
    }
    void unreadableStoreSameMeal() {

        Editor other;
        QVERIFY(other.sandbox.writeArchive(kArchive));
        QCOMPARE(SettingsStore::saveAllTo(other.sandbox.folder(), restaurant()), QString());
        {
            Store store(other.sandbox.folder(), Store::Need::Write);
            store.db().exec("PRAGMA user_version = 99");
        }
        fill(other, QStringLiteral("19/12/2026"), QStringLiteral("22"), QStringLiteral("5"), QStringLiteral("2"));
        other.setText("txtTipologia", QStringLiteral("Cena"));
        Dialogs::queueAnswer(Dialogs::No);
        other.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{QString::fromUtf8(
                                      "confirmation|Attenzione: il tavolo 5 risulta già prenotato per cena il "
                                      "19/12/2026 da Rossi Mario (ore 19:00, 2 persone).\n"
                                      "Coperti già prenotati per cena il 19/12/2026: 72 (con questa scheda 74).\n"
                                      "Salvare comunque la scheda?")});
        QCOMPARE(other.sandbox.archiveBytes(), kArchive);
    }

    // Under the tables field, the tables free for the whole stay that seat the party: single
    // tables best fit first, then joinable pairs. Rossi Mario holds table 5 until 20:30; table 2
    // is not in use. Arrows and Enter choose, Esc closes, anything else may still be typed.
    void freeTablesOffered() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        Settings::All all = Settings::defaults();
        all.tables.tables = {{QStringLiteral("7"), QString(), 1, 6, {}, true},
                             {QStringLiteral("3"), QString(), 1, 4, {}, true},
                             {QStringLiteral("5"), QString(), 1, 4, {}, true},
                             {QStringLiteral("8"), QString(), 1, 2, {QStringLiteral("9")}, true},
                             {QStringLiteral("9"), QString(), 1, 2, {QStringLiteral("8")}, true},
                             {QStringLiteral("2"), QString(), 1, 4, {}, false}};
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), all), QString());
        auto* list = editor.get<QListWidget>("lstTavoli");
        auto shown = [&] {
            QStringList rows;
            for (int i = 0; list->isVisible() && i < list->count(); ++i)
                rows << list->item(i)->text();
            return rows;
        };

        fill(editor, QStringLiteral("19/12/2026"), QStringLiteral("20"), QString(), QStringLiteral("4"));
        editor.focus("txtCausale");
        QCOMPARE(shown(), (QStringList{QString::fromUtf8("3 · 4 posti"), QString::fromUtf8("7 · 6 posti"),
                                       QString::fromUtf8("8+9 · 4 posti")}));
        QWidget* field = editor.get<QWidget>("txtCausale");
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        QCOMPARE(editor.text("txtCausale"), QString());

        // At 21:00 table 5 is free again.
        editor.focus("txtData");
        editor.setText("txtOreApp", QStringLiteral("21"));
        editor.focus("txtCausale");
        QCOMPARE(shown(), (QStringList{QString::fromUtf8("3 · 4 posti"), QString::fromUtf8("5 · 4 posti"),
                                       QString::fromUtf8("7 · 6 posti"), QString::fromUtf8("8+9 · 4 posti")}));
        QTest::keyClick(field, Qt::Key_Up);
        QTest::keyClick(field, Qt::Key_Enter);
        QVERIFY(!list->isVisible());
        QCOMPARE(editor.text("txtCausale"), QStringLiteral("8+9"));

        // Typing narrows the list, and what no table begins with is simply typed.
        editor.setText("txtCausale", QString());
        QTest::keyClicks(field, QStringLiteral("7"));
        QCOMPARE(shown(), QStringList{QString::fromUtf8("7 · 6 posti")});
        QTest::keyClicks(field, QStringLiteral(" e terrazza"));
        QVERIFY(!list->isVisible());
        QCOMPARE(editor.text("txtCausale"), QStringLiteral("7 e terrazza"));

        // Without a time nothing is offered.
        editor.focus("txtData");
        editor.setText("txtOreApp", QString());
        editor.focus("txtCausale");
        QVERIFY(!list->isVisible());
    }

    // No tables configured, or a store that cannot be read: nothing is offered.
    void noTablesNoOffers() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        auto* list = editor.get<QListWidget>("lstTavoli");
        fill(editor, QStringLiteral("19/12/2026"), QStringLiteral("21"), QString(), QStringLiteral("2"));
        editor.focus("txtCausale");
        QVERIFY(!list->isVisible()); // nothing saved yet

        editor.focus("txtData");
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), Settings::defaults()), QString());
        editor.focus("txtCausale");
        QVERIFY(!list->isVisible());

        editor.focus("txtData");
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        editor.focus("txtCausale");
        QVERIFY(list->isVisible()); // the fixture's tables 4 and 5 are free at 21:00
        editor.focus("txtData");
        {
            Store store(editor.sandbox.folder(), Store::Need::Write);
            store.db().exec("PRAGMA user_version = 99");
        }
        editor.focus("txtCausale");
        QVERIFY(!list->isVisible());
    }

    // "fino alle …" beside the time, following the hour, the minutes and the persons; it takes no
    // focus and covers no field. Before any settings are saved it is not shown.
    void freeAgainAt() {
        Editor editor;
        QLabel* hint = editor.label("lblFinoAlle");
        editor.fillRequired();
        QVERIFY(!hint->isVisible());

        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), Settings::defaults()), QString());
        editor.window()->hide();
        editor.open();
        editor.setText("txtOreApp", QStringLiteral("20"));
        editor.setText("txtMinutiApp", QStringLiteral("30"));
        editor.setText("txtCel", QStringLiteral("2"));
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("fino alle 22:00"));
        editor.setText("txtCel", QStringLiteral("4"));
        QCOMPARE(hint->text(), QStringLiteral("fino alle 22:30"));
        editor.setText("txtOreApp", QStringLiteral("23"));
        editor.setText("txtCel", QStringLiteral("8"));
        QCOMPARE(hint->text(), QStringLiteral("fino alle 02:30"));
        editor.setText("txtCel", QStringLiteral("x"));
        QVERIFY(!hint->isVisible());

        // A duplicated card starts from 00:00 and no date: no time told, nothing shown for it.
        editor.fillRequired();
        editor.click("cmdSalva");
        QVERIFY(!editor.text("lblPosizione").isEmpty());
        QVERIFY(hint->isVisible());
        editor.click("cmdDuplica");
        QCOMPARE(editor.text("txtOreApp") + ':' + editor.text("txtMinutiApp"), QStringLiteral("00:00"));
        QVERIFY2(!hint->isVisible(), qPrintable(hint->text()));
        editor.setText("txtOreApp", QStringLiteral("13"));
        QCOMPARE(hint->text(), QStringLiteral("fino alle 15:00")); // 4 persons: two hours
        Editor::boxes();

        QCOMPARE(hint->focusPolicy(), Qt::NoFocus);
        for (QWidget* w : editor.window()->findChildren<QWidget*>()) {
            if (w == hint || !w->isVisible() || w->objectName().startsWith(QLatin1String("shp")) ||
                w->objectName().startsWith(QLatin1String("bkg")) || w->isAncestorOf(hint))
                continue;
            const QRect theirs(w->mapTo(editor.window(), QPoint(0, 0)), w->size());
            QVERIFY2(!theirs.intersects(hint->geometry()), qPrintable(w->objectName()));
        }
    }

    // Once the cards by date are built, the question and the offers come from them, and each save
    // keeps them true: the card just saved holds its table for the next one, and nothing has to be
    // read again (no new build starts).
    void cardsByDateKeptBySaves() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        dayBook->rebuild(editor.sandbox.folder()); // the one the editor started may have read the file before
        QTRY_VERIFY(!dayBook->building() && dayBook->upToDate());

        fill(editor, QStringLiteral("19/12/2026"), QStringLiteral("21"), QStringLiteral("4"), QStringLiteral("2"));
        editor.click("cmdSalva"); // 74 covers of 80, table 4 free: nothing to ask
        QCOMPARE(Editor::boxes(), QStringList{kInserted});
        QCOMPARE(dayBook->index().positionsOn(QDate(2026, 12, 19)), (std::vector<int>{1, 2, 3}));
        QVERIFY(!dayBook->building());

        editor.click("cmdNuovo");
        fill(editor, QStringLiteral("19/12/2026"), QStringLiteral("21"), QString(), QStringLiteral("2"));
        editor.focus("txtCausale");
        auto* list = editor.get<QListWidget>("lstTavoli");
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString::fromUtf8("5 · 2 posti")); // 4 is Bianchi Luca's now
        editor.focus("txtData");
        editor.setText("txtCausale", QStringLiteral("4"));
        editor.setText("txtContatto", QStringLiteral("Gallo Pia"));
        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        const QStringList asked = Editor::boxes();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith(QString::fromUtf8("confirmation|Attenzione: il tavolo 4 risulta già prenotato per "
                                                       "compleanno il 19/12/2026 da Bianchi Luca (ore 21:00, 2 "
                                                       "persone).\n")),
                 qPrintable(asked[0]));
        QVERIFY(!dayBook->building());
        QVERIFY(dayBook->upToDate());
    }

    // A card another copy of the program wrote after the cards by date were built is not missed:
    // the check sees the archive has changed and reads it.
    void anotherCopysCardIsSeen() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        dayBook->rebuild(editor.sandbox.folder()); // the one the editor started may have read the file before
        QTRY_VERIFY(!dayBook->building() && dayBook->upToDate());
        QVERIFY(editor.sandbox.writeArchive(kArchive + booking("19/12/2026", "Cena", "21", "4", "Neri Ada", "2")));

        fill(editor, QStringLiteral("19/12/2026"), QStringLiteral("21"), QStringLiteral("4"), QStringLiteral("2"));
        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        const QStringList asked = Editor::boxes();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith(QString::fromUtf8(
                     "confirmation|Attenzione: il tavolo 4 risulta già prenotato per cena il 19/12/2026 da Neri Ada")),
                 qPrintable(asked[0]));
        QTRY_VERIFY(!dayBook->building());
        QCOMPARE(dayBook->index().positionsOn(QDate(2026, 12, 19)), (std::vector<int>{1, 2, 3}));
    }
};

QTEST_MAIN(AvailabilityQuestion)
#include "Availability.moc"
