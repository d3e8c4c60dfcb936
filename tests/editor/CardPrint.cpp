// Printing and previewing the card on screen: the two windows opened from the real editor, the
// template filled from its controls as they stand, the prepared page, the print dialog, the preview
// and a PDF read back as text.
#include "EditorHarness.h"

#include "editor/CardPrint.h"
#include "editor/StampaScadenza.h"
#include "editor/Startup.h"
#include "platform/AppEnv.h"
#include "platform/report/Preview.h"

#include <QAction>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

using Report::PreparedItem;
using Report::PreparedPage;

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& file) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

// The one line a value object prints ("<n lines>" when it is not exactly one).
QString value(const PreparedPage& page, const char* name) {
    const PreparedItem* item = page.find(QString::fromLatin1(name));
    if (!item)
        return QStringLiteral("<missing>");
    return item->lines.size() == 1 ? item->lines.first() : QStringLiteral("<%1 lines>").arg(item->lines.size());
}

QPushButton* button(QDialog* window, const char* name) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

// Waits in the queue for a modal window that should never open; it records the opening if one does.
struct Trap {
    bool sprung = false;
    explicit Trap() {
        Modal::onNext([this](QDialog*) { sprung = true; });
    }
    // Whether the trap is still waiting; clears it either way.
    bool untouched() {
        const bool waiting = Modal::hasPending();
        Modal::clear();
        return waiting && !sprung;
    }
};

// Prints the editor's card through its "Stampa" command and the window's "Stampa" button; at the print
// dialog, `atDialog` gets the dialog and the window (it cancels unless it decides otherwise).
void printFromEditor(Editor& editor, const std::function<void(QPrintDialog*, TfrmStampaScadenza*)>& atDialog,
                     bool* windowClosed = nullptr) {
    bool reached = false;
    Modal::onNext([&](QDialog* d) {
        auto* window = qobject_cast<TfrmStampaScadenza*>(d);
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), editor.window());
        Modal::onNext([&, window](QDialog* p) {
            auto* dialog = qobject_cast<QPrintDialog*>(p);
            QVERIFY(dialog);
            reached = true;
            atDialog(dialog, window);
            if (dialog->isVisible())
                dialog->reject();
        });
        button(window, "btnStampa")->click();
        if (windowClosed)
            *windowClosed = !window->isVisible() && window->result() == QDialog::Accepted;
    });
    editor.click("cmdStampa");
    QVERIFY(reached);
}

// The page prepared for the card on screen (the print dialog is cancelled).
PreparedPage printedPage(Editor& editor) {
    PreparedPage page;
    printFromEditor(editor, [&](QPrintDialog*, TfrmStampaScadenza* window) {
        if (window->repDocumento().prepared().pageCount() == 1)
            page = window->repDocumento().prepared().pages.front();
    });
    return page;
}

const QString kLong250 = [] {
    QString s;
    while (s.size() < 250)
        s += QStringLiteral("parola ");
    return s.left(249) + QLatin1Char('Z');
}();

} // namespace

class CardPrintTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Modal::clear(); }

    void windowsAsDesigned_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("action");
        QTest::newRow("print") << "cmdStampa"
                               << " Stampa scheda"
                               << "Stampa";
        QTest::newRow("preview") << "cmdAnteprima"
                                 << " Anteprima di stampa"
                                 << "Mostra anteprima";
    }
    void windowsAsDesigned() {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(QString, action);
        Editor editor;
        bool seen = false;
        Modal::onNext([&](QDialog* window) {
            seen = true;
            QCOMPARE(window->parentWidget(), editor.window());
            QCOMPARE(window->windowTitle(), caption);
            QCOMPARE(window->size(), QSize(364, 287));
            QCOMPARE(window->minimumSize(), window->maximumSize()); // fixed frame
            QPushButton* annulla = button(window, "btnAnnulla");
            QPushButton* stampa = button(window, "btnStampa");
            QCOMPARE(annulla->text(), QStringLiteral("Annulla"));
            QCOMPARE(stampa->text(), action);
            QVERIFY(annulla->geometry().right() < stampa->geometry().left()); // "Annulla" on the left
            // The window sits over the editor that opened it.
            QVERIFY(window->frameGeometry().intersects(editor.window()->frameGeometry()));
        });
        editor.click(command.toLatin1().constData());
        QVERIFY(seen);
    }

    // A new card never saved prints as typed, each value trimmed; empty controls give empty rows;
    // bracketed text prints as typed.
    void unsavedCardPrintsAsTyped() {
        Editor editor;
        QVERIFY(editor.position().isEmpty());
        const std::pair<const char*, QString> typed[] = {
            {"txtData", QStringLiteral("05/03/2024")},
            {"txtTipologia", QStringLiteral("  Cena ")},
            {"txtCausale", QStringLiteral("\t5 e 6")},
            {"txtDettagli", QStringLiteral("Seggiolone [Data] ")},
            {"txtContatto", QStringLiteral(" Bianchi Luca")},
            {"txtTel", QStringLiteral("333 1234567 ")},
            {"txtCel", QStringLiteral("4")},
            {"txtEmail", QString()},
            {"txtLuogo", QStringLiteral(" Menu degustazione")},
            {"txtImporto", QStringLiteral("240,00")},
            {"txtNote", QStringLiteral("  Torta [DATE] alle [TIME] ")},
        };
        for (const auto& [name, text] : typed)
            editor.setText(name, text);
        editor.setText("txtOreApp", QStringLiteral("20"));
        editor.setText("txtMinutiApp", QStringLiteral("30"));
        editor.setText("txtAvviso", QStringLiteral("7"));

        const PreparedPage page = printedPage(editor);
        QCOMPARE(page.layout.orientation(), QPageLayout::Portrait);
        QCOMPARE(page.layout.pageSize().id(), QPageSize::A4);
        const std::pair<const char*, const char*> expected[] = {
            {"txtData", "05/03/2024"},
            {"txtOra", "20:30"},
            {"txtTipologia", "Cena"},
            {"txtCausale", "5 e 6"},
            {"txtDettagli", "Seggiolone [Data]"},
            {"txtContatto", "Bianchi Luca"},
            {"txtTel", "333 1234567"},
            {"txtCel", "4"},
            {"txtEmail", ""},
            {"txtLuogo", "Menu degustazione"},
            {"txtImporto", "240,00"},
            {"txtNote", "Torta [DATE] alle [TIME]"},
            {"txtOttemperata", "No"},
        };
        for (const auto& [name, text] : expected)
            QVERIFY2(value(page, name) == QLatin1String(text), name);
        // Every label beside its value, top to bottom; the notice days are nowhere.
        const QStringList labels = {
            "Data arrivo:",       "Ora arrivo:", "Pasto:",          "Tavoli assegnati:", "Richieste speciali:",
            "Cliente:",           "Telefono:",   "Totale persone:", "E-mail:",           "Menu prenotato:",
            "Prezzo concordato:", "Note:",       "Impegno assolto:"};
        const char* labelObjects[] = {"Memo1", "Memo2", "Memo3",  "Memo4",  "Memo5",  "Memo6", "Memo7",
                                      "Memo8", "Memo9", "Memo10", "Memo11", "Memo12", "Memo14"};
        double lastTop = 0;
        for (int i = 0; i < labels.size(); ++i) {
            QCOMPARE(value(page, labelObjects[i]), labels[i]);
            const PreparedItem* label = page.find(QString::fromLatin1(labelObjects[i]));
            const PreparedItem* v = page.find(QString::fromLatin1(expected[i].first));
            QVERIFY(std::abs(label->rect.top() - v->rect.top()) < 0.01);
            QVERIFY(label->rect.top() > lastTop);
            lastTop = label->rect.top();
        }
        QCOMPARE(value(page, "titArcataSup"), QStringLiteral("SCHEDA PRENOTAZIONE"));
        QVERIFY(!page.find(QStringLiteral("txtAvviso")));
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // The last row and the time row come from the controls, whatever the filed card says.
    void flagAndTimeFromTheControls_data() {
        QTest::addColumn<QByteArray>("filed");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("flag");
        QTest::newRow("filed Sì, unticked") << Raw::Si << false << "No";
        QTest::newRow("filed No, ticked") << Raw::No << true << "Sì";
        QTest::newRow("filed Sì, ticked") << Raw::Si << true << "Sì";
        QTest::newRow("filed No, unticked") << Raw::No << false << "No";
    }
    void flagAndTimeFromTheControls() {
        QFETCH(QByteArray, filed);
        QFETCH(bool, checked);
        QFETCH(QString, flag);
        Editor editor;
        // A filed card whose stored time text disagrees with its hour and minutes.
        QVERIFY(editor.sandbox.writeArchive(Raw::record({{"Data", "12/06/2025"},
                                                         {"OreApp", "21"},
                                                         {"MinutiApp", "15"},
                                                         {"Ora", "23:59"},
                                                         {"Tipologia", "Cena"},
                                                         {"Contatto", "Rossi Mario"},
                                                         {"Ottemperata", filed}})));
        editor.click("cmdPrimo");
        QCOMPARE(editor.position(), QStringLiteral("1"));
        QCOMPARE(value(printedPage(editor), "txtOra"), QStringLiteral("21:15"));

        editor.check()->setChecked(checked); // changed on screen, not saved
        editor.combo("txtOreApp")->setCurrentText(QStringLiteral("08"));
        editor.combo("txtMinutiApp")->setCurrentText(QStringLiteral("05"));
        const PreparedPage page = printedPage(editor);
        QCOMPARE(value(page, "txtOttemperata"), flag);
        QCOMPARE(value(page, "txtOra"), QStringLiteral("08:05"));
        QCOMPARE(value(page, "txtContatto"), QStringLiteral("Rossi Mario"));
    }

    // A 250-character request or note prints whole: it wraps inside its box, the box and its row
    // grow, and what is below moves down; no letter reaches the box's edge. On paper (a PDF) too.
    void longTextWrapsAndTheBoxGrows() {
        Editor editor;
        QCOMPARE(kLong250.size(), 250);
        editor.fillRequired();
        editor.setText("txtNote", kLong250);
        editor.setText("txtDettagli", kLong250);
        const QString pdf = editor.sandbox.folder() + QStringLiteral("/scheda.pdf");
        Report::Prepared prepared;
        printFromEditor(editor, [&](QPrintDialog* dialog, TfrmStampaScadenza* window) {
            prepared = window->repDocumento().prepared();
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            dialog->done(QDialog::Accepted);
        });
        QCOMPARE(prepared.pageCount(), 1);
        const PreparedPage& page = prepared.pages.front();
        const double dpi = 300, s = dpi / 96;
        const QImage image = prepared.image(0, dpi);
        auto inked = [&](int x0, int x1, int y0, int y1) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (qGray(image.pixel(x, y)) < 160)
                        return true;
            return false;
        };
        const std::pair<const char*, const char*> grown[] = {{"txtDettagli", "Shape6"}, {"txtNote", "Shape13"}};
        for (const auto& [name, row] : grown) {
            const PreparedItem* item = page.find(QString::fromLatin1(name));
            QVERIFY(item->lines.size() >= 2);
            QCOMPARE(item->lines.join(QString()), kLong250); // every character, in order
            const QRectF box = item->rect;
            QVERIFY(std::abs(box.width() - Report::mm(144)) < 0.01);
            QVERIFY2(box.height() > Report::mm(3.5) * 1.5, name);
            const QRectF frame = page.find(QString::fromLatin1(row))->rect;
            QVERIFY2(frame.top() < box.top() && frame.bottom() > box.bottom(), name);
            // Letters on the last line, and none in the last 3 mm of the box on any line.
            QVERIFY2(inked(int(box.left() * s), int(box.right() * s), int((box.bottom() - Report::mm(3)) * s),
                           int(box.bottom() * s)),
                     name);
            QVERIFY2(!inked(int((box.right() - Report::mm(3)) * s), int((box.right() + Report::mm(0.7)) * s),
                            int(box.top() * s), int(box.bottom() * s)),
                     name);
        }
        // Each row below a grown one starts under it; the footer closes the card.
        const char* order[] = {"txtDettagli", "Memo6", "Memo11", "txtNote", "Memo14", "txtCalce"};
        for (size_t i = 1; i < std::size(order); ++i)
            QVERIFY2(page.find(QString::fromLatin1(order[i]))->rect.top() >
                         page.find(QString::fromLatin1(order[i - 1]))->rect.bottom(),
                     order[i]);
        QVERIFY(page.find(QStringLiteral("Line2"))->rect.bottom() >=
                page.find(QStringLiteral("Shape14"))->rect.bottom() - 0.01);

        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains(QStringLiteral("Richieste speciali: ") + kLong250), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Note: ") + kLong250), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Impegno assolto: No")));
    }

    void footerSaysWhenItWasPrinted() {
        Editor editor;
        AppEnv::setToday(QDate(2024, 3, 5));
        const QTime before = QTime::currentTime();
        const QString footer = value(printedPage(editor), "txtCalce");
        const QTime after = QTime::currentTime();

        const QString prefix = QStringLiteral("Stampa eseguita in data 05/03/2024 alle ore ");
        QVERIFY2(footer.startsWith(prefix), qPrintable(footer));
        const QTime printed = QLocale::system().toTime(footer.mid(prefix.size()), CardPrint::longTimeFormat());
        QVERIFY2(printed.isValid(), qPrintable(footer));
        QVERIFY(before.secsTo(printed) >= -1 || after < before); // (midnight in between)
        QVERIFY(printed.secsTo(after) >= 0 || after < before);
        QVERIFY(CardPrint::longTimeFormat().contains(QLatin1String("ss"))); // the long format: seconds too
    }

    // Confirming the print dialog puts the card on paper (here a PDF file) and closes the window.
    void printedCardReadsBackFromPdf() {
        Editor editor;
        editor.fillRequired();
        editor.setText("txtNote", QStringLiteral("Torta [Data] alle 22"));
        editor.check()->setChecked(true);
        const QString pdf = editor.sandbox.folder() + QStringLiteral("/scheda.pdf");
        bool closed = false;
        printFromEditor(
            editor,
            [&](QPrintDialog* dialog, TfrmStampaScadenza*) {
                QCOMPARE(dialog->printer()->pageLayout().orientation(), QPageLayout::Portrait);
                QCOMPARE(dialog->printer()->copyCount(), 1);
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(pdf);
                dialog->done(QDialog::Accepted);
            },
            &closed);
        QVERIFY(closed);
        QVERIFY(Dialogs::shown().isEmpty());

        const QString raw = pdfText(pdf);
        QCOMPARE(raw.count(QLatin1Char('\f')), 1); // one sheet
        const QString text = raw.simplified();
        for (const char* expected :
             {"SCHEDA PRENOTAZIONE", "Data arrivo: 12/06/2025", "Ora arrivo: 20:30", "Pasto: Cena",
              "Cliente: Bianchi Luca", "Totale persone: 4", "Note: Torta [Data] alle 22", "Impegno assolto: Sì",
              "Stampa eseguita in data 15/12/2021 alle ore "})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(expected + QStringLiteral("\n") + raw));
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QLatin1String("595 x 842 pts (A4)")), qPrintable(info)); // portrait
    }

    // A printer that cannot be used is reported, and the window stays for another try or "Annulla".
    void unusablePrinterKeepsTheWindowOpen() {
        Editor editor;
        Modal::onNext([&](QDialog* d) {
            Modal::onNext([&](QDialog* p) {
                auto* dialog = qobject_cast<QPrintDialog*>(p);
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(editor.sandbox.folder() + QStringLiteral("/no/such/x.pdf"));
                dialog->done(QDialog::Accepted);
            });
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
            button(d, "btnStampa")->click();
            QVERIFY(d->isVisible());
            QCOMPARE(Editor::boxes().size(), 1);
            button(d, "btnAnnulla")->click();
            QVERIFY(!d->isVisible());
        });
        editor.click("cmdStampa");
        QVERIFY(!Modal::hasPending());
    }

    // "Annulla" closes either window without preparing, printing or previewing anything.
    void annullaDoesNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("print") << "cmdStampa";
        QTest::newRow("preview") << "cmdAnteprima";
    }
    void annullaDoesNothing() {
        QFETCH(QString, command);
        Editor editor;
        editor.fillRequired();
        bool closed = false;
        Modal::onNext([&](QDialog* d) {
            Trap trap; // a print dialog or a preview would land here
            button(d, "btnAnnulla")->click();
            closed = !d->isVisible() && d->result() == QDialog::Rejected;
            auto* window = dynamic_cast<CardPrintForm*>(d);
            QVERIFY(window);
            QCOMPARE(window->repDocumento().prepared().pageCount(), 0);
            QVERIFY(trap.untouched());
        });
        editor.click(command.toLatin1().constData());
        QVERIFY(closed);
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // The preview: modal, maximised, the card on one page, only print, zoom, full screen, thumbnails
    // and close; printing from it goes through the print dialog; closing it closes the window.
    void previewOffersOnlyTheListedCommands() {
        Editor editor;
        editor.fillRequired();
        const QString pdf = editor.sandbox.folder() + QStringLiteral("/anteprima.pdf");
        bool previewed = false, closed = false;
        Modal::onNext([&](QDialog* d) {
            auto* window = qobject_cast<TfrmStartup*>(d);
            QVERIFY(window);
            Modal::onNext([&](QDialog* p) {
                auto* preview = qobject_cast<Report::PreviewWindow*>(p);
                QVERIFY(preview);
                previewed = true;
                QCOMPARE(preview->parentWidget(), window);
                QVERIFY(preview->isModal());
                QVERIFY(preview->windowState() & Qt::WindowMaximized);
                QCOMPARE(preview->previewWidget()->pageCount(), 1);
                QStringList offered;
                for (QAction* a : preview->offeredActions())
                    offered << a->objectName();
                QCOMPARE(offered, QStringList({"actPrint", "actZoomIn", "actZoomOut", "actFitWidth", "actFitPage",
                                               "actFullScreen", "actThumbnails", "actClose"}));

                Modal::onNext([&](QDialog* printDialog) {
                    auto* dialog = qobject_cast<QPrintDialog*>(printDialog);
                    QVERIFY(dialog);
                    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                    dialog->printer()->setOutputFileName(pdf);
                    dialog->done(QDialog::Accepted);
                });
                preview->findChild<QAction*>(QStringLiteral("actPrint"))->trigger();
                QVERIFY(preview->isVisible()); // printing leaves the preview open
                Trap trap;
                preview->findChild<QAction*>(QStringLiteral("actClose"))->trigger();
                QVERIFY(!preview->isVisible());
                QVERIFY(trap.untouched());
            });
            button(window, "btnStampa")->click();
            closed = !window->isVisible() && window->result() == QDialog::Accepted;
        });
        editor.click("cmdAnteprima");
        QVERIFY(previewed);
        QVERIFY(closed);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Bianchi Luca")));
    }
};

QTEST_MAIN(CardPrintTest)
#include "CardPrint.moc"
