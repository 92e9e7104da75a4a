#include "clock/core/logic/Speech.h"
#include "common/Wav.h"
#include "common/platform/Sound.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSet>
#include <QString>

#include <cstdint>

using namespace vremix;

namespace {

struct FmtFields
{
    int tag = -1;
    int channels = -1;
    std::uint32_t rate = 0;
    int bits = -1;
    std::int64_t dataBytes = -1;
};

std::uint32_t le(const QByteArray &b, qsizetype at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}

// The header as written, read independently of decodeWav, which would accept
// other layouts and convert them.
FmtFields headerOf(const QByteArray &file)
{
    FmtFields f;
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return f;
    qsizetype pos = 12;
    while (pos + 8 <= file.size()) {
        const QByteArray id = file.mid(pos, 4);
        const std::uint32_t size = le(file, pos + 4, 4);
        if (id == "fmt " && size >= 16 && pos + 8 + 16 <= file.size()) {
            f.tag = int(le(file, pos + 8, 2));
            f.channels = int(le(file, pos + 10, 2));
            f.rate = le(file, pos + 12, 4);
            f.bits = int(le(file, pos + 22, 2));
        } else if (id == "data") {
            f.dataBytes = size;
        }
        pos += 8 + qsizetype(size) + (size & 1);
    }
    return f;
}

} // namespace

TEST(Sounds, EveryPieceIsAShortAudible16BitMonoClip)
{
    const QString dir = qEnvironmentVariable("VREMIX_DATA_DIR");
    ASSERT_FALSE(dir.isEmpty()) << "VREMIX_DATA_DIR names the program folder";

    struct Piece
    {
        const char *name;
        double maxSeconds = 2.5;
    };
    const Piece pieces[] = {
        {"0"},     {"1"},    {"2"},       {"3"},         {"4"},        {"5"},         {"6"},
        {"7"},     {"8"},    {"9"},       {"10"},        {"11"},       {"12"},        {"13"},
        {"14"},    {"15"},   {"16"},      {"17"},        {"18"},       {"19"},        {"20"},
        {"21"},    {"22"},   {"23"},      {"30"},        {"40"},       {"50"},        {"1m"},
        {"2m"},    {"chas"}, {"chasa"},   {"chasov"},    {"minuta"},   {"minuti"},    {"minut"},
        {"rovno"}, {"gn"},   {"gm"},      {"gd"},        {"ge"},       {"sd"},        {"gb"},
        {"se"},    {"rb"},   {"do", 0.8}, {"ding", 2.0}, {"bud", 1.0}, {"mail", 1.5},
    };
    // A quarter of full scale: the pieces are levelled near -3 dBFS, so this
    // catches a silent or nearly silent file with a wide margin.
    constexpr int kAudible = 8192;

    for (const Piece &p : pieces) {
        const QString path =
            dir + QStringLiteral("/sounds/") + QLatin1String(p.name) + QStringLiteral(".wav");
        SCOPED_TRACE(path.toStdString());
        // Each piece is checked even when an earlier one fails, to list them all.
        if (!QFileInfo::exists(path)) {
            ADD_FAILURE() << "missing";
            continue;
        }
        const QByteArray file = test::readAll(path);

        const FmtFields h = headerOf(file);
        EXPECT_EQ(h.tag, 1);
        EXPECT_EQ(h.channels, 1);
        EXPECT_EQ(h.rate, 22050u);
        EXPECT_EQ(h.bits, 16);

        const auto clip = decodeWav(file);
        if (!clip) {
            ADD_FAILURE() << "not a PCM WAV file";
            continue;
        }
        // Same rate and one channel: every sample of the file comes through.
        EXPECT_EQ(std::int64_t(clip->samples.size()) * 2, h.dataBytes);
        EXPECT_GT(peakLevel(*clip), kAudible);
        EXPECT_GT(clip->seconds(), 0.1);
        EXPECT_LT(clip->seconds(), p.maxSeconds);
    }
}

TEST(Sounds, EveryPieceTheClockAsksForIsDelivered)
{
    const QString dir = qEnvironmentVariable("VREMIX_DATA_DIR");
    ASSERT_FALSE(dir.isEmpty()) << "VREMIX_DATA_DIR names the program folder";
    const QStringList folders{dir + QStringLiteral("/sounds")};

    // Every time of day, with and without the signal before it, every
    // greeting and farewell, and the signals: found as the player finds them.
    QSet<QString> asked{clock::chimePiece(), clock::alarmPiece(), clock::mailPiece()};
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
            for (const bool signal : {false, true}) {
                for (const QString &piece : clock::timePieces(hour, minute, signal))
                    asked.insert(piece);
            }
        }
        for (const auto kind : {clock::Parting::Greeting, clock::Parting::Farewell,
                                clock::Parting::RestartFarewell}) {
            if (const auto piece = clock::partingPiece(kind, hour))
                asked.insert(*piece);
        }
    }
    EXPECT_GE(asked.size(), 40); // numbers, words, greetings and signals
    for (const QString &piece : asked)
        EXPECT_FALSE(findSoundFile(piece, folders).isEmpty()) << piece.toStdString();
}
