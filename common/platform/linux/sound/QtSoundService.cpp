/*
 * Queues sequences of named sound pieces and plays them one at a time. play() joins a sequence's
 * pieces into one clip and queues it with its callback; startNext() takes the front job, feeds its
 * samples through a QBuffer into a new QAudioSink and arms a watchdog. Either the sink going idle
 * or stopped, or the watchdog, calls finish(), which releases the sink, runs the job's callback
 * and starts the next job. m_playing tells whether a job is under way, and stopAll() drops the
 * queue and the pending callback without calling it.
 */
#include "common/platform/linux/sound/QtSoundService.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QDir>
#include <QLoggingCategory>
#include <QMediaDevices>

namespace vremix {
namespace {

// A missing or unreadable piece only sounds like a short tone, so the log
// is where an incomplete sounds folder shows.
Q_LOGGING_CATEGORY(lcSound, "vremix.sound")

constexpr int kTailMs = 250; // silence after a sequence, so the sink does not cut its end
// Extra time past the clip's own length before the watchdog ends a job the sink never reported
// done.
constexpr int kWatchdogMs = 2000;

} // namespace

QtSoundService::QtSoundService(QString soundFolder, QObject *parent)
    : QObject(parent), m_soundFolder(std::move(soundFolder))
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &QtSoundService::finish);
}

QtSoundService::~QtSoundService()
{
    if (m_sink)
        m_sink->stop();
}

PcmClip QtSoundService::join(const QStringList &pieces) const
{
    // Searched in this order, matching the lookup order the class promises.
    const QStringList folders{QDir::currentPath(), m_soundFolder};
    PcmClip out;
    for (const QString &name : pieces) {
        std::optional<PcmClip> clip;
        const QString path = findSoundFile(name, folders);
        if (path.isEmpty())
            qCWarning(lcSound).noquote() << "no sound file" << name << "in" << folders.join(u';');
        else if (!(clip = readWavFile(path)))
            qCWarning(lcSound).noquote() << "not a playable WAV file:" << path;
        out.append(clip ? *clip : tone(880.0, 250));
    }
    out.append(silence(kTailMs));
    return out;
}

void QtSoundService::play(const QStringList &pieces, std::function<void()> done)
{
    m_queue.push_back({join(pieces), std::move(done)});
    if (!m_playing)
        startNext();
}

void QtSoundService::startNext()
{
    if (m_queue.empty()) {
        m_playing = false;
        return;
    }
    m_playing = true;
    Job job = std::move(m_queue.front());
    m_queue.pop_front();
    m_currentDone = std::move(job.done);
    // For example, a 1.5 s clip gives 1500 ms, which bounds the wait below.
    const int ms = int(job.clip.seconds() * 1000);

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // Without an output the bell stands in, and the watchdog alone calls finish() after the clip's
    // length, so the callback still comes when the sequence would have ended.
    if (device.isNull()) {
        QApplication::beep();
        m_watchdog.start(ms);
        return;
    }
    QAudioFormat format;
    format.setSampleRate(job.clip.sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // The copy in m_bytes stays alive until the next job replaces it, so the buffer reading it
    // never outlives its data; the mono Int16 format matches the samples.
    m_bytes = QByteArray(reinterpret_cast<const char *>(job.clip.samples.data()),
                         qsizetype(job.clip.samples.size() * sizeof(std::int16_t)));
    m_buffer = std::make_unique<QBuffer>(&m_bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            QMetaObject::invokeMethod(this, &QtSoundService::finish, Qt::QueuedConnection);
    });
    m_sink->start(m_buffer.get());
    // Some outputs never report the end; the clip's length bounds the wait.
    m_watchdog.start(ms + kWatchdogMs);
}

void QtSoundService::releaseSink()
{
    m_watchdog.stop();
    if (m_sink) {
        // Disconnected first, so stopping the sink cannot queue a further finish().
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink.reset();
    }
    m_buffer.reset();
    m_playing = false;
}

void QtSoundService::stopAll()
{
    m_queue.clear();
    m_currentDone = {};
    releaseSink();
}

void QtSoundService::finish()
{
    // Both the watchdog and the sink can end the same job, and a queued call may arrive after
    // stopAll(); only the first one while playing counts.
    if (!m_playing)
        return;
    releaseSink();
    // The callback is taken out before it runs, so a stopAll() inside it has nothing left to
    // clear.
    if (auto done = std::exchange(m_currentDone, {}))
        done();
    // A play() inside the callback has already started the next job, since releaseSink() had
    // cleared m_playing; starting again would skip a job.
    if (!m_playing)
        startNext();
}

} // namespace vremix
