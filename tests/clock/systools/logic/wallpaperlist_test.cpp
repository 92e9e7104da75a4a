/*
 * Tests the wallpaper helpers that need no window or desktop. They cover choosing the next entry
 * in order or at random, the picture kind by extension, scaling a picture to the screen width, and
 * reading and writing the INI settings and list in CP1251, including their defaults and range
 * limits.
 */
#include "clock/systools/logic/WallpaperList.h"

#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::systools;

namespace {

// One case for choosing the next index: the order mode, the last index taken, the list size, the
// generator's answer and the expected result.
struct OrderCase
{
    bool inOrder;
    int last;
    int total;
    int random; // what the generator gives
    int expected;
};

class WallpaperOrder : public ::testing::TestWithParam<OrderCase>
{
};

} // namespace

TEST_P(WallpaperOrder, TakesTheNextEntry)
{
    const OrderCase c = GetParam();
    WallpaperSettings s;
    s.inOrder = c.inOrder;
    s.last = c.last;
    s.total = c.total;
    // Stays -1 unless the generator is called; when it is called, it receives the list size.
    int asked = -1;
    EXPECT_EQ(nextWallpaperIndex(s,
                                 [&](int n) {
                                     asked = n;
                                     return c.random;
                                 }),
              c.expected);
    // The generator is only asked for a list it can pick from.
    if (!c.inOrder && c.total > 0)
        EXPECT_EQ(asked, c.total);
    else
        EXPECT_EQ(asked, -1);
}

// In order, the result is last+1 if that lies in 0..total-1 and is 0 otherwise. At random, the
// answer is held to total-1, so an answer of 99 with 5 entries gives 4.
INSTANTIATE_TEST_SUITE_P(Cases, WallpaperOrder,
                         ::testing::Values(OrderCase{true, 1, 3, 0, 2},     // the one after
                                           OrderCase{true, 2, 3, 0, 0},     // after the end: first
                                           OrderCase{true, 5, 3, 0, 0},     // beyond the list
                                           OrderCase{true, 0, 0, 0, 0},     // empty list
                                           OrderCase{true, -7, 3, 0, 0},    // typed below zero
                                           OrderCase{false, 0, 0, 9, 0},    // random, empty list
                                           OrderCase{false, 0, 5, 4, 4},    // random pick
                                           OrderCase{false, 4, 5, 99, 4})); // clamped

TEST(WallpaperOrderRun, SuccessiveChangesGoRound)
{
    WallpaperSettings s;
    s.inOrder = true;
    s.total = 3;
    s.last = 1;
    QList<int> taken;
    for (int i = 0; i < 4; ++i) {
        // Each result is fed back as last, as the changer stores it: from 1 with three entries the
        // run is 2, 0, 1, 2.
        s.last = nextWallpaperIndex(s, [](int) { return 0; });
        taken.append(s.last);
    }
    EXPECT_EQ(taken, (QList<int>{2, 0, 1, 2}));
}

TEST(WallpaperPictureKind, ByExtensionInAnyCase)
{
    const struct
    {
        const char *path;
        // Only the final extension counts, in any case: ".jpg.bak" is no picture, while a bare
        // ".bmp" name is a bitmap.
        PictureKind kind;
    } cases[] = {
        {"/home/ivan/Фото/Лето.JPG", PictureKind::Jpeg},
        {"/p/a.jpeg", PictureKind::Jpeg},
        {"/p/a.JpEg", PictureKind::Jpeg},
        {"C:\\Обои\\b.Bmp", PictureKind::Bitmap},
        {"/p/c.png", PictureKind::None},
        {"none", PictureKind::None},
        {"Нет", PictureKind::None},
        {"", PictureKind::None},
        // A folder named like a picture does not make its files pictures.
        {"/p/old.jpg/notes.txt", PictureKind::None},
        {"/p/photo.jpg.bak", PictureKind::None},
        {"/p/.bmp", PictureKind::Bitmap},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pictureKind(QString::fromUtf8(c.path)), c.kind) << c.path;
}

TEST(WallpaperSize, ScalesToTheScreenWidth)
{
    const struct
    {
        // The width becomes the screen width and the height scales with it, truncated but not
        // below 1. For example, 333×1920/1000 = 639.36 gives 639, and 1×1920/4000 = 0.48 is raised
        // to 1. An empty size stays empty.
        QSize picture;
        int screen;
        QSize expected;
    } cases[] = {
        {{1600, 1200}, 1280, {1280, 960}},
        {{1000, 333}, 1920, {1920, 639}}, // the fraction is dropped
        {{800, 600}, 1920, {1920, 1440}}, // small pictures grow
        {{4000, 1}, 1920, {1920, 1}},     // never below one pixel
        {{0, 0}, 1920, {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wallpaperSize(c.picture, c.screen), c.expected)
            << c.picture.width() << "x" << c.picture.height();
}

TEST(WallpaperIni, MissingFileGivesTheDefaults)
{
    QTemporaryDir dir;
    // A file that does not exist reads as a default-constructed struct, whose interval is 100000
    // ms.
    const WallpaperSettings s = readWallpaperSettings(IniFile(dir.filePath(QStringLiteral("x"))));
    EXPECT_EQ(s, WallpaperSettings{});
    EXPECT_EQ(s.intervalMs, 100000);
}

TEST(WallpaperIni, SettingsAreWrittenInTheirOrderAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ivan wallpaper.ini"));
    WallpaperSettings s;
    s.total = 3;
    s.last = 2;
    s.placement = 1;
    s.intervalMs = 300000;
    s.atStart = true;
    s.activeFolder = true;
    s.inOrder = true;
    s.keepSize = true;
    s.autoChange = true;
    s.folder = QStringLiteral("/home/ivan/Обои");
    {
        IniFile ini(path);
        writeWallpaperSettings(ini, s);
        ASSERT_TRUE(ini.save());
    }
    // Keys come out in a fixed order with CRLF line ends and booleans written as 1; reading them
    // back gives an equal struct.
    EXPECT_EQ(
        fromCp1251(test::readAll(path)),
        QStringLiteral("[Настройки]\r\nВсего=3\r\nПоследнии=2\r\nПозиция=1\r\nИнтервал=300000\r\n"
                       "При_старте=1\r\nАктивная_папка=1\r\nПорядок=1\r\nАвтосмена=1\r\n"
                       "Неизменять=1\r\nПапка=/home/ivan/Обои\r\n"));
    EXPECT_EQ(readWallpaperSettings(IniFile(path)), s);
}

TEST(WallpaperIni, SixteenBitValuesOutOfRangeAreHeld)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.ini"));
    // Out-of-range numbers are held at the bounds: 99999 becomes kMaxWallpapers and -70000 becomes
    // -kMaxWallpapers-1. The text "x" reads as 0.
    test::writeAll(path,
                   toCp1251(QStringLiteral("[Настройки]\r\nВсего=99999\r\nПоследнии=-70000\r\n"
                                           "Позиция=x\r\n")));
    const WallpaperSettings s = readWallpaperSettings(IniFile(path));
    EXPECT_EQ(s.total, kMaxWallpapers);
    EXPECT_EQ(s.last, -kMaxWallpapers - 1);
    EXPECT_EQ(s.placement, 0);
}

TEST(WallpaperIni, ListIsReplacedAsAWholeAndReadWithItsDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.ini"));
    // Key 7 is left over from an older, longer list and must not survive the rewrite.
    test::writeAll(path, toCp1251(QStringLiteral("[Список]\r\n0=a.jpg\r\n1=b.jpg\r\n7=old.jpg\r\n"
                                                 "[Настройки]\r\nПорядок=1\r\n")));
    {
        IniFile ini(path);
        // The return value is the number of entries written. The write also sets Всего to that
        // number and keeps other settings such as Порядок.
        EXPECT_EQ(
            writeWallpaperList(ini, {QStringLiteral("/x/Один.jpg"), QStringLiteral("/x/2.bmp")}),
            2);
        ASSERT_TRUE(ini.save());
    }
    const IniFile ini(path);
    EXPECT_EQ(ini.keys(u"Список"), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Всего", -1), 2);
    EXPECT_TRUE(ini.readBool(u"Настройки", u"Порядок", false));
    // readWallpaperList fills positions past the stored entries with "Нет", whereas wallpaperEntry
    // answers "none" for a missing entry.
    EXPECT_EQ(readWallpaperList(ini, 3),
              (QStringList{QStringLiteral("/x/Один.jpg"), QStringLiteral("/x/2.bmp"),
                           QStringLiteral("Нет")}));
    EXPECT_EQ(wallpaperEntry(ini, 1), QStringLiteral("/x/2.bmp"));
    EXPECT_EQ(wallpaperEntry(ini, 2), QStringLiteral("none"));
}

TEST(WallpaperIni, AListBeyondSixteenBitsIsCut)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("w.ini")));
    QStringList many;
    for (int i = 0; i < kMaxWallpapers + 5; ++i)
        many.append(QStringLiteral("/p/%1.jpg").arg(i));
    // Entries past kMaxWallpapers are dropped, so the keys run from 0 to kMaxWallpapers-1 and the
    // total is held there too.
    EXPECT_EQ(writeWallpaperList(ini, many), kMaxWallpapers);
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Всего", 0), kMaxWallpapers);
    EXPECT_FALSE(ini.valueExists(u"Список", QString::number(kMaxWallpapers)));
}
