// The alert sound, played once in the background.
#pragma once
#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

// Plays a short sound file in the background, once. A missing or unplayable file is silent and
// reports nothing. The media machinery starts with the first sound actually played.
class AlertPlayer : public QObject {
    Q_OBJECT
public:
    explicit AlertPlayer(QObject* parent = nullptr);
    ~AlertPlayer() override;

    // Loads the file and, when it can be loaded, plays it once from the start.
    void playOnce(const QString& fileName);
    // Stops the sound when one is loaded.
    void stop();

    // A sound file is loaded (it may have finished playing).
    bool hasSound() const { return !m_fileName.isEmpty(); }
    QString fileName() const { return m_fileName; }
    // How many times a sound was started, and how many times it was stopped.
    int timesStarted() const { return m_started; }
    int timesStopped() const { return m_stopped; }
    bool isPlaying() const;

private:
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    QString m_fileName;
    int m_started = 0;
    int m_stopped = 0;
};
