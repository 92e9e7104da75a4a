// The champions table over any settings file: every row reads as a whole
// score (the file's own or the row's default) and a write reads back the
// same. The same bytes then play the games, as clicks, ticks and guesses
// with the bytes as the random numbers: no play leaves the field, the board
// or the timer in a state the window cannot show.
#include "clock/games/logic/Champions.h"
#include "clock/games/logic/GameSession.h"
#include "common/IniFile.h"
#include "common/NumberText.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>

using namespace vremix;
using namespace vremix::games;
using namespace vremix::fuzz;

namespace {

const QString kSection = QStringLiteral("Чемпион");

void checkRead(const IniFile &ini, const Champions &table)
{
    const Champions defaults = defaultChampions();
    for (int row = 0; row < kGameCount; ++row) {
        const QString name = ini.readString(kSection, QString::number(2 * row + 1), {});
        const QString score = ini.readString(kSection, QString::number(2 * row + 2), {});
        FUZZ_CHECK(
            table[row].name ==
            (ini.valueExists(kSection, QString::number(2 * row + 1)) ? name : defaults[row].name));
        FUZZ_CHECK(table[row].score == tryStrToInt(score).value_or(defaults[row].score));
    }
}

// Random numbers and actions taken from the bytes in turn, over and over.
class Bytes
{
public:
    Bytes(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    int next()
    {
        if (m_size == 0)
            return 0;
        const int b = m_data[m_at % m_size];
        ++m_at;
        return b;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

void checkShown(const GameSession &s)
{
    for (int k = 1; k <= GameSession::kButtons; ++k) {
        const QString &caption = s.caption(k);
        FUZZ_CHECK(caption == QStringLiteral(" ") || tryStrToInt(caption).has_value());
    }
    FUZZ_CHECK(!s.status().isEmpty());
    if (s.timerRunning())
        FUZZ_CHECK(s.timerInterval() >= GameSession::kSpeedShortest);
    Puzzle::Cells cells = s.puzzle().cells();
    std::sort(cells.begin(), cells.end());
    for (int p = 1; p <= Puzzle::kCells; ++p)
        FUZZ_CHECK(cells[p - 1] == p);
}

void play(const Champions &table, const std::uint8_t *data, std::size_t size)
{
    Bytes bytes(data, size);
    // The bytes decide the first draws, repeats and all, so shuffles and
    // rounds draw again; then a counter, which reaches every value, so a
    // draw-again loop always ends.
    std::size_t drawn = 0;
    GameSession s(table, [&](int count) {
        const std::size_t at = drawn++;
        return int((at < size ? data[at] : at) % std::size_t(count)) + 1;
    });
    s.open();
    checkShown(s);
    const std::size_t steps = std::min<std::size_t>(size, 2000);
    for (std::size_t i = 0; i < steps; ++i) {
        const int b = bytes.next();
        switch (b % 6) {
        case 0:
            s.select(Game(b / 6 % kGameCount + 1));
            break;
        case 1:
            s.titleClicked(Game(b / 6 % kGameCount + 1));
            break;
        case 2:
        case 3:
            s.buttonClicked(b / 6 % 18); // 0 and 17 are no buttons
            break;
        case 4:
            s.tick();
            break;
        case 5:
            s.guess(b / 6 % GameSession::kHighestNumber + 1);
            break;
        }
        checkShown(s);
        // A record only ever improves on the one before.
        for (int row = 0; row < kGameCount; ++row) {
            const Game game = Game(row + 1);
            const int now = s.champions()[row].score;
            FUZZ_CHECK(now == table[row].score || beatsRecord(game, now, table[row].score));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fileWith("fuzz Vremix.ini", data, size);
    const IniFile ini(path);
    const Champions table = readChampions(ini);
    checkRead(ini, table);

    // Written into the same file, the table reads back as it was shown.
    IniFile out(path);
    writeChampions(out, table);
    if (out.save())
        FUZZ_CHECK(readChampions(IniFile(path)) == table);

    play(table, data, size);
    return 0;
}
