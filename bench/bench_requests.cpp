// The Richieste window with 10,000 booking requests in the store (a busy restaurant's years of mail):
// opened until its list has painted, and the list filled again as a check of the mailbox or another
// computer's answer makes it; the requests read from the store alone beside them. Against the raw
// read of the archive in the same run, as every row is.
// Usage: bench_requests FOLDER   (FOLDER holds an archive made by mensoria-genarchive)
#include "BenchUtil.h"

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "requests/Richieste.h"
#include "store/Requests.h"
#include "store/Store.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

const QDate kToday(2026, 12, 15); // the generator's today
constexpr int kRequests = 10000;

class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintWatch() override {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    bool painted() const { return m_paints > 0; }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    int m_paints = 0;
};

void waitForPaint(const PaintWatch& watch) {
    QElapsedTimer t;
    t.start();
    while (!watch.painted() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Mails of two years, newest last, a tenth of them answered; the shapes the reader meets.
std::vector<Requests::Entry> requests() {
    static const char* const names[] = {"Rossi Mario", "Bianchi Luca", "Verdi Anna", "Neri Lia", "Esposito Ciro",
                                        "Romano Giulia", "Colombo Marco", "Ricci Sara"};
    std::vector<Requests::Entry> out;
    out.reserve(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        Requests::Entry e;
        e.source = i % 5 == 0 ? Requests::Source::Website : i % 7 == 0 ? Requests::Source::Message
                                                                       : Requests::Source::Email;
        e.arrived = QDateTime(kToday.addDays(-730 + i * 730 / kRequests), QTime(8 + i % 14, i % 60));
        const QString name = QString::fromLatin1(names[i % 8]);
        e.senderName = name;
        e.senderAddress = QStringLiteral("cliente%1@esempio.it").arg(i);
        e.subject = QStringLiteral("Prenotazione");
        e.text = QStringLiteral("Buonasera, vorrei prenotare un tavolo per %1 sabato alle 20:30. Uno di noi è "
                                "celiaco.\n\nGrazie,\n%2\n+39 333 %3")
                     .arg(2 + i % 6)
                     .arg(name)
                     .arg(1000000 + i);
        e.fields.day = e.arrived.date().addDays(3);
        e.fields.time = QTime(20, 30);
        e.fields.persons = 2 + i % 6;
        e.fields.name = name;
        e.fields.telephone = QStringLiteral("+39 333 %1").arg(1000000 + i);
        e.fields.email = e.senderAddress;
        e.fields.notes = QStringLiteral("celiaco");
        e.state = i % 10 == 0 ? Requests::State::Refused : Requests::State::ToRead;
        e.mailKey = QStringLiteral("<bench%1@esempio.it>").arg(i);
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const QString folder = app.arguments().value(1);
    int n = 0;
    Archivio::scan(folder, [&](const TScheda&, int) { ++n; });
    const double raw = rawReadMs(Archivio::pathIn(folder));

    // A program folder of its own: the archive linked in, the requests in a store of its own.
    QTemporaryDir program;
    linkArchive(QFileInfo(Archivio::pathIn(folder)).absoluteFilePath(), Archivio::pathIn(program.path()));
    AppEnv::setProgramFolder(program.path());
    AppEnv::setToday(kToday);
    Dialogs::setScripted(true);
    {
        Store store(program.path(), Store::Need::Write);
        Requests::storeMails(store.db(), QStringLiteral("bench"), requests(), {1, kRequests});
    }
    const double readMs = bestOf(5, [&] {
        Store store(program.path(), Store::Need::Read);
        Requests::all(store.db());
    });
    report("requests-read", "10,000 requests read from the store", n, readMs, raw);

    WindowSet::create();
    double openMs = 1e300, refillMs = 1e300;
    int listed = 0;
    for (int run = 0; run < 5; ++run) {
        returnFreeMemory();
        TfrmRichieste window(nullptr);
        auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lstRichieste"));
        PaintWatch watch(list->viewport());
        QElapsedTimer t;
        t.start();
        window.show();
        waitForPaint(watch);
        openMs = std::min(openMs, t.nsecsElapsed() / 1e6);
        listed = list->topLevelItemCount();
        PaintWatch again(list->viewport());
        t.start();
        window.FormShow(); // as a check of the mailbox makes it
        list->viewport()->update();
        waitForPaint(again);
        refillMs = std::min(refillMs, t.nsecsElapsed() / 1e6);
        window.close();
    }
    report("requests-window", "Richieste opened on 10,000 requests until the list painted", n, openMs, raw,
           peakRssMb(), QStringLiteral("%1 listed; budget 1,000 ms").arg(listed));
    report("requests-refill", "its list filled again (a mailbox check's new mail)", n, refillMs, raw);
    WindowSet::destroy();
    return 0;
}
