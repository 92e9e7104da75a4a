#pragma once

#include "common/Wav.h"
#include "common/platform/Sound.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>

class QAudioSink;
class QBuffer;

namespace vremix {

// Plays each sequence as one joined clip through one audio sink, so pieces
// follow each other without gaps or cut tails. Without an audio device the
// desktop bell marks each sequence and its length is still waited for.
class QtSoundService : public QObject, public SoundService
{
    Q_OBJECT
public:
    // Pieces are looked up in the current folder first, then in soundFolder.
    explicit QtSoundService(QString soundFolder, QObject *parent = nullptr);
    ~QtSoundService() override;

    void play(const QStringList &pieces, std::function<void()> done = {}) override;
    void stopAll() override;

    // The joined clip of a sequence; a piece that cannot be read becomes a
    // short tone, as the system's default sound stands in for a missing file,
    // and is named in the log (category vremix.sound).
    PcmClip join(const QStringList &pieces) const;

private:
    struct Job
    {
        PcmClip clip;
        std::function<void()> done;
    };
    void startNext();
    void finish();
    void releaseSink();

    QString m_soundFolder;
    std::deque<Job> m_queue;
    bool m_playing = false;
    std::function<void()> m_currentDone;
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QBuffer> m_buffer;
    QByteArray m_bytes;
    QTimer m_watchdog;
};

} // namespace vremix
