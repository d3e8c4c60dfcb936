// The alert sound, played once in the background.
#include "platform/AlertPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

// Plays one file at a time through a media player built on the first playable request and reused
// afterwards. The player and its output are children of this object, and the counters record calls
// made here, not what was heard.
AlertPlayer::AlertPlayer(QObject* parent) : QObject(parent) {}

AlertPlayer::~AlertPlayer() {
    if (m_player)
        m_player->stop();
}

void AlertPlayer::playOnce(const QString& fileName) {
    const QFileInfo file(fileName);
    if (!file.isFile() || !file.isReadable())
        return; // no file, no sound
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
        m_player->setLoops(1);
        // A file that cannot be decoded is simply not heard.
        connect(m_player, &QMediaPlayer::errorOccurred, m_player, [this] { m_player->stop(); });
    }
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    // Set once and not cleared when playback ends, so a later stop() still counts even if the
    // sound has already finished.
    m_fileName = file.absoluteFilePath();
    m_player->setPosition(0);
    m_player->play();
    ++m_started;
}

void AlertPlayer::stop() {
    if (!hasSound() || !m_player)
        return;
    m_player->stop();
    ++m_stopped;
}

bool AlertPlayer::isPlaying() const {
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}
