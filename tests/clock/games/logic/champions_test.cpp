// The champions table "Чемпион" of the settings file and the record rules.
#include "clock/games/logic/Champions.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/clock/games/GameTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::games;

namespace {

class ChampionsTest : public ::testing::Test
{
protected:
    // Writes the text in CP1251 unless it is a null QString, in which case no file is written; the
    // path is returned either way.
    QString settings(const QString &text)
    {
        const QString path = dir.filePath(QStringLiteral("ivan Vremix.ini"));
        if (!text.isNull())
            test::writeAll(path, toCp1251(text));
        return path;
    }
    QTemporaryDir dir;
};

// The name a row gets when the file gives none.
const QString kNobody = QStringLiteral("Неизвестен");

} // namespace

TEST_F(ChampionsTest, AFreshTableHasNobodyAndTheDefaultScores)
{
    // Five rows, one per game, in gameIndex order, each with its own default score.
    const Champions expected = {ChampionRow{kNobody, 8}, ChampionRow{kNobody, 15},
                                ChampionRow{kNobody, 250}, ChampionRow{kNobody, 10},
                                ChampionRow{kNobody, 100}};
    EXPECT_EQ(defaultChampions(), expected);
    // No file, no section, a section with other keys only.
    for (const QString &text : {QString(), QStringLiteral("[Настройки]\r\nСлева=10\r\n"),
                                QStringLiteral("[Чемпион]\r\n11=Петя\r\n")}) {
        EXPECT_EQ(readChampions(IniFile(settings(text))), expected) << text.toStdString();
    }
}

TEST_F(ChampionsTest, ScoresThatAreNoWholeNumberReadAsTheRowsDefault)
{
    const struct
    {
        const char *text;
        int score;
    } cases[] = {{"42", 42},       {"-3", -3},          {"0", 0},      {"abc", 250},
                 {"", 250},        {"12,5", 250},       {"12.5", 250}, {"1e3", 250},
                 {"7 очков", 250}, {"99999999999", 250}};
    for (const auto &c : cases) {
        const QString text = QStringLiteral("[Чемпион]\r\n5=Маша\r\n6=") +
                             QString::fromUtf8(c.text) + QStringLiteral("\r\n");
        const Champions read = readChampions(IniFile(settings(text)));
        EXPECT_EQ(read[gameIndex(Game::Puzzle)], (ChampionRow{QStringLiteral("Маша"), c.score}))
            << c.text;
        // The other rows stay at their defaults whatever the puzzle row holds.
        EXPECT_EQ(read[gameIndex(Game::Chain)], (ChampionRow{kNobody, 8})) << c.text;
    }
}

TEST_F(ChampionsTest, WritesTheTenKeysAndPutsBackAnUnreadableScore)
{
    const QString path = settings(QStringLiteral("[Настройки]\r\nСлева=10\r\n"
                                                 "[Чемпион]\r\n1=Петя\r\n2=много\r\n"));
    // The unreadable score "много" reads as the row's default 8.
    Champions c = readChampions(IniFile(path));
    c[gameIndex(Game::Medium)] = {QStringLiteral("Оля"), -20};
    IniFile ini(path);
    writeChampions(ini, c);
    ASSERT_TRUE(ini.save());
    // Other sections are kept, and keys 1 to 10 are written in order as name and score pairs, with
    // the read-back default 8 in place of "много".
    EXPECT_EQ(
        fromCp1251(test::readAll(path)),
        QStringLiteral("[Настройки]\r\nСлева=10\r\n"
                       "[Чемпион]\r\n1=Петя\r\n2=8\r\n3=Неизвестен\r\n4=15\r\n"
                       "5=Неизвестен\r\n6=250\r\n7=Неизвестен\r\n8=10\r\n9=Оля\r\n10=-20\r\n"));
    // Reading the file back gives the same table.
    EXPECT_EQ(readChampions(IniFile(path)), c);
}

TEST(RecordRules, MorePointsOrFewerMovesBeatTheRecordATieDoesNot)
{
    const struct
    {
        Game game;
        int result;
        int record;
        bool beats;
    } cases[] = {
        {Game::Chain, 9, 8, true},       {Game::Chain, 8, 8, false},
        {Game::Chain, 7, 8, false},      {Game::Speed, 16, 15, true},
        {Game::Speed, 15, 15, false},    {Game::Puzzle, 249, 250, true},
        {Game::Puzzle, 250, 250, false}, {Game::Puzzle, 251, 250, false},
        {Game::Guess, 1, 10, true},      {Game::Guess, 10, 10, false},
        {Game::Medium, 101, 100, true},  {Game::Medium, 100, 100, false},
        {Game::Medium, -10, 100, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(beatsRecord(c.game, c.result, c.record), c.beats)
            << gameTitle(c.game).toStdString() << " " << c.result << " against " << c.record;
        Champions table = defaultChampions();
        table[gameIndex(c.game)].score = c.record;
        const Champions before = table;
        // checkRecord changes the table only when the record is beaten, and then only that game's
        // row.
        EXPECT_EQ(checkRecord(table, c.game, c.result, QStringLiteral("Вася")), c.beats);
        Champions expected = before;
        if (c.beats)
            expected[gameIndex(c.game)] = {QStringLiteral("Вася"), c.result};
        EXPECT_EQ(table, expected) << gameTitle(c.game).toStdString() << " " << c.result;
    }
}
