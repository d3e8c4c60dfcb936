#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// One copy of the program per user: the first to start listens on a local socket named for the user,
// and a later one hands it what it was started with (the number of `--chiamata NUMERO`) and leaves.
//
//   SingleInstance instance;
//   if (instance.claim({"chiamata", number}) == SingleInstance::Role::HandedOver)
//       return 0;                 // the running copy has it
//   // else this is the copy that runs; message() comes to it
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the socket's name; empty gives the program's own, one per user.
    explicit SingleInstance(const QString& name = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultName();

    enum class Role {
        HandedOver, // another copy runs and has the words
        Running,    // this is the copy that runs, listening
        Alone,      // neither: the socket cannot be made here; this copy runs without it
    };
    // Hands the words over, or else becomes the running copy; two copies starting at the same moment
    // settle on one (the one that lost the name hands over to the other).
    Role claim(const QStringList& words);
    QString name() const { return m_name; }

    // Sends the words to a running copy; true once it has confirmed them. False when no copy answers
    // within the wait (none is running, or it hangs): then this copy should run.
    bool handOver(const QStringList& words, int waitMs = 3000) const;
    // Becomes the running copy. A name left behind by a copy that crashed is taken over; a copy that
    // still answers keeps it (false).
    bool listen();
    bool isListening() const;

    // The number of a `--chiamata NUMERO` (or `--chiamata=NUMERO`, or a `tel:` address) among the
    // program's arguments; empty when none.
    static QString callNumberOf(const QStringList& arguments);

signals:
    void message(const QStringList& words); // what another copy handed over

private:
    void accept();

    QString m_name;
    QLocalServer* m_server = nullptr;
};
