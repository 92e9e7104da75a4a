/*
 * Tests how sound names are looked up across folders and how the Qt sound service joins several
 * named clips into one playable clip. Short 440 Hz WAV tones are written into temporary folders as
 * the files to find. SoundLog captures warnings of the vremix.sound category through a global
 * pointer, so it must be created before the calls whose warnings are checked, and it restores the
 * previous message handler when destroyed.
 */
#include "common/Wav.h"
#include "common/platform/Sound.h"
#include "common/platform/linux/sound/QtSoundService.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;

namespace {

void writeClip(const QString &path, int ms)
{
    test::writeAll(path, encodeWav(tone(440.0, ms)));
}

// The handler lambda captures nothing, so it reaches the active SoundLog's list through this
// pointer; the pointer is null whenever no SoundLog exists.
QStringList *g_logged = nullptr;

// Collects the sound layer's warnings while it lives.
struct SoundLog
{
    QStringList lines;
    QtMessageHandler previous;
    SoundLog()
    {
        g_logged = &lines;
        // The earlier handler is kept for the destructor to restore; while this one is installed,
        // every other message is dropped rather than passed on.
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
                if (type == QtWarningMsg && qstrcmp(context.category, "vremix.sound") == 0)
                    *g_logged << text;
            });
    }
    ~SoundLog()
    {
        qInstallMessageHandler(previous);
        g_logged = nullptr;
    }
};

} // namespace

TEST(Sound, LookupIgnoresLetterCaseAndPrefersTheFirstFolder)
{
    QTemporaryDir current;
    QTemporaryDir delivered;
    writeClip(delivered.filePath(QStringLiteral("bud.wav")), 10);
    writeClip(delivered.filePath(QStringLiteral("ding.wav")), 10);
    writeClip(delivered.filePath(QStringLiteral("mail.wav")), 10);
    // Same name as ding.wav in the delivered folder but in other letter case, placed in the folder
    // that is listed first.
    writeClip(current.filePath(QStringLiteral("Ding.Wav")), 10);
    const QStringList folders{current.path(), delivered.path()};
    struct Case
    {
        const char *name;
        QString expected;
    };
    const Case cases[] = {
        {"bud.WAV", delivered.filePath(QStringLiteral("bud.wav"))},
        {"mail.WAV", delivered.filePath(QStringLiteral("mail.wav"))},
        {"DING.WAV", current.filePath(QStringLiteral("Ding.Wav"))}, // the current folder wins
        {"none.wav", QString()},
        {"../bud.wav", QString()}, // only bare names
        {"", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(findSoundFile(QString::fromLatin1(c.name), folders), c.expected) << c.name;
}

TEST(Sound, SequenceIsJoinedWithADefaultSoundForWhatCannotBePlayed)
{
    QTemporaryDir delivered;
    writeClip(delivered.filePath(QStringLiteral("a.wav")), 400);
    writeClip(delivered.filePath(QStringLiteral("b.wav")), 300);
    test::writeAll(delivered.filePath(QStringLiteral("broken.wav")),
                   QByteArray("RIFF....WAVEjunk"));
    const QtSoundService service(delivered.path());
    SoundLog log;
    // missing.wav does not exist and broken.wav has a RIFF header with no valid chunks, so both
    // take the default sound and are warned about; B.WAV still matches b.wav regardless of case.
    const PcmClip joined = service.join({QStringLiteral("a.wav"), QStringLiteral("missing.wav"),
                                         QStringLiteral("B.WAV"), QStringLiteral("broken.wav")});
    // 400 + 250 (default) + 300 + 250 (default) + 250 of silence after the sequence.
    EXPECT_NEAR(joined.seconds(), 1.45, 0.002);
    EXPECT_EQ(joined.sampleRate, kPlaybackRate);
    EXPECT_GT(peakLevel(joined), 1000);
    // What could not be played is named in the log, and nothing else is.
    ASSERT_EQ(log.lines.size(), 2) << log.lines.join(u'\n').toStdString();
    EXPECT_TRUE(log.lines[0].contains(QStringLiteral("missing.wav"))) << log.lines[0].toStdString();
    EXPECT_TRUE(log.lines[1].contains(delivered.filePath(QStringLiteral("broken.wav"))))
        << log.lines[1].toStdString();
}
