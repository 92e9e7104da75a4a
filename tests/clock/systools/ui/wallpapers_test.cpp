// The wallpaper's pictures made with Qt's readers, and the tab "Обои" on the
// offscreen platform.
#include "clock/systools/ui/WallpaperImageRenderer.h"
#include "clock/systools/ui/WallpaperTab.h"
#include "clock/systools/ui/Wallpapers.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "common/ui/ToolWindow.h"
#include "tests/support/UiFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

using namespace vremix;
using namespace vremix::systools;

namespace {

// A picture with detail in it, so a wrong scale shows.
QImage testPicture(int w, int h)
{
    // Red rises from left to right and green from top to bottom, over 16-pixel blue squares. For w
    // = 1600, x = 0 gives red 0 and x = 1599 gives 1599 * 255 / 1600 = 254.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x / 16 + y / 16) % 2 ? 255 : 0));
    return image;
}

// Each test gets a fresh temporary folder. render calls renderNow directly and returns its
// message, which is empty when the bitmap was written to target().
class WallpaperRendering : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return dir.filePath(name); }
    QString render(const QString &source, PictureKind kind, int screen, bool keep)
    {
        return WallpaperImageRenderer::renderNow({source, kind, screen, keep, target()}, 4);
    }
    QString target() const { return dir.filePath(QStringLiteral("ivan wallpaper.bmp")); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(WallpaperRendering, PictureIsScaledToTheScreenWidth)
{
    ASSERT_TRUE(testPicture(1600, 1200).save(file(QStringLiteral("Лето.JPG")), "jpeg"));
    // Scaling the 1600x1200 picture to the screen width 1280 keeps its proportions: 1200 * 1280 /
    // 1600 = 960 rows. The Cyrillic name with an upper-case extension is read as well.
    ASSERT_EQ(render(file(QStringLiteral("Лето.JPG")), PictureKind::Jpeg, 1280, false), QString());
    QImageReader bmp(target());
    // The output is a BMP whatever the source format was.
    EXPECT_EQ(bmp.format(), "bmp");
    const QImage out = bmp.read();
    EXPECT_EQ(out.size(), QSize(1280, 960));
    // The left edge is dark red-free, the right edge red: the picture, scaled.
    EXPECT_LT(qRed(out.pixel(2, 480)), 20);
    EXPECT_GT(qRed(out.pixel(1277, 480)), 235);
}

TEST_F(WallpaperRendering, KeepSizeSavesThePictureAsItIs)
{
    // With keepSize the screen width of 1280 is ignored and the pixels come back unchanged.
    // Converting to RGB32 first makes the comparison about pixels, not the stored format.
    const QImage picture = testPicture(333, 222);
    ASSERT_TRUE(picture.save(file(QStringLiteral("a.bmp")), "bmp"));
    ASSERT_EQ(render(file(QStringLiteral("a.bmp")), PictureKind::Bitmap, 1280, true), QString());
    const QImage out(target());
    EXPECT_EQ(out.size(), QSize(333, 222));
    EXPECT_EQ(out.convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(WallpaperRendering, FailuresSayWhy)
{
    // A missing source is reported in words rather than as a failed read.
    EXPECT_TRUE(render(file(QStringLiteral("нет.jpg")), PictureKind::Jpeg, 1280, false)
                    .contains(QStringLiteral("Нет файла")));
    test::writeAll(file(QStringLiteral("broken.jpg")), "not a picture at all");
    EXPECT_TRUE(render(file(QStringLiteral("broken.jpg")), PictureKind::Jpeg, 1280, false)
                    .startsWith(QStringLiteral("Не удалось прочитать картинку")));
    // The folder was fresh, and neither failure created the target.
    EXPECT_FALSE(QFile::exists(target()));
    // A bitmap under a JPEG's name still loads.
    ASSERT_TRUE(testPicture(64, 48).save(file(QStringLiteral("odd.jpg")), "bmp"));
    EXPECT_EQ(render(file(QStringLiteral("odd.jpg")), PictureKind::Jpeg, 32, false), QString());
    // Scaling 64x48 to width 32 halves both sides.
    EXPECT_EQ(QImage(target()).size(), QSize(32, 24));
    // The folder of the bitmap is gone: nothing written, and said so.
    const QString away = dir.filePath(QStringLiteral("gone/w.bmp"));
    EXPECT_TRUE(WallpaperImageRenderer::renderNow(
                    {file(QStringLiteral("odd.jpg")), PictureKind::Jpeg, 32, false, away}, 1)
                    .startsWith(QStringLiteral("Не удалось записать")));
}

namespace {

// Writes a CP1251 settings file that claims two entries but lists only entry 0, loads the
// settings, and builds the page inside a shown ToolWindow. The file dialog answers filesToChoose,
// and the folder dialog always cancels.
class WallpaperTabTest : public test::UiFixture
{
protected:
    QString iniPath() const { return dir.filePath(QStringLiteral("ivan wallpaper.ini")); }
    void SetUp() override
    {
        // Интервал is in milliseconds: 300000 / 60000 = 5 minutes on the spin box.
        const QString text = QStringLiteral("[Настройки]\r\nВсего=2\r\nПоследнии=1\r\n"
                                            "Позиция=2\r\nИнтервал=300000\r\nПорядок=1\r\n"
                                            "Автосмена=1\r\n[Список]\r\n0=") +
                             pic(QStringLiteral("one.jpg")) + QStringLiteral("\r\n");
        test::writeAll(iniPath(), toCp1251(text));
        // Only one.jpg is a real picture; the other names the tests add need not exist.
        ASSERT_TRUE(testPicture(400, 300).save(pic(QStringLiteral("one.jpg")), "jpeg"));
        loadSettings();
        WallpaperTab::Dialogs dialogs;
        dialogs.chooseFiles = [this](QWidget *) { return filesToChoose; };
        dialogs.chooseFolder = [](QWidget *, const QString &) { return QString(); };
        wallpapers = std::make_unique<Wallpapers>(ctx, dialogs);
        window = new ToolWindow(QStringLiteral("Разное"));
        tab = wallpapers->makePage(*window);
        (new QVBoxLayout(window))->addWidget(tab);
        window->show();
    }
    // Deleting the window also deletes the page, which addWidget made the window's child.
    void TearDown() override { delete window; }
    QString pic(const QString &name) const { return dir.filePath(name); }
    template <class W> W *child(const char *name) const
    {
        // Finds a page widget by its object name; the result is null when no widget has that name.
        return tab->findChild<W *>(QString::fromLatin1(name));
    }
    // Clicks through QAbstractButton::click, with no mouse event.
    void click(const QString &caption) { test::findButton(tab, caption)->click(); }
    std::unique_ptr<Wallpapers> wallpapers;
    ToolWindow *window = nullptr;
    WallpaperTab *tab = nullptr;
    QStringList filesToChoose;
};

} // namespace

TEST_F(WallpaperTabTest, ShowsTheSettingsAndTheListOfTheFile)
{
    // Entry 1 is missing from [Список], so it shows as Нет and still counts toward Всего.
    EXPECT_EQ(tab->entries(), (QStringList{pic(QStringLiteral("one.jpg")), QStringLiteral("Нет")}));
    EXPECT_EQ(tab->totalLabel()->text(), QStringLiteral("Всего в списке: 2"));
    EXPECT_EQ(child<QSpinBox>("minutes")->value(), 5);
    EXPECT_EQ(child<QSpinBox>("last")->value(), 1);
    // Позиция=2 checks the stretch button. The later tests also show tile as placement 1 and
    // centre as placement 0.
    EXPECT_TRUE(child<QRadioButton>("stretch")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("every")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("inOrder")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("keepSize")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("subfolders")->isChecked());
    EXPECT_EQ(child<QCheckBox>("subfolders")->text(), QStringLiteral("С \nподпапками"));
    for (const char *caption : {"Добавить файлы", "Удалить запись", "Очистить список",
                                "Сохранить список", "Установить как обои", "Добавить"})
        EXPECT_NE(test::findButton(tab, QString::fromUtf8(caption)), nullptr) << caption;
}

TEST_F(WallpaperTabTest, ListIsEditedOnThePageAndSavedOnlyWhenAsked)
{
    filesToChoose = {pic(QStringLiteral("x.bmp")), pic(QStringLiteral("y.jpeg"))};
    click(QStringLiteral("Добавить файлы"));
    // Two chosen files are added on top of the two entries read from the file.
    EXPECT_EQ(tab->totalLabel()->text(), QStringLiteral("Всего в списке: 4"));
    // Nothing selected: nothing removed.
    tab->list()->setCurrentRow(-1);
    click(QStringLiteral("Удалить запись"));
    EXPECT_EQ(tab->list()->count(), 4);
    tab->list()->setCurrentRow(1);
    // Row 1 is the Нет entry, and removing it leaves three real entries.
    click(QStringLiteral("Удалить запись"));
    EXPECT_EQ(tab->entries(),
              (QStringList{pic(QStringLiteral("one.jpg")), pic(QStringLiteral("x.bmp")),
                           pic(QStringLiteral("y.jpeg"))}));
    // Edits stay on the page, so the file still says 2 until Сохранить список is clicked.
    EXPECT_EQ(IniFile(iniPath()).readInteger(u"Настройки", u"Всего", 0), 2);
    click(QStringLiteral("Сохранить список"));
    const IniFile saved(iniPath());
    EXPECT_EQ(saved.readInteger(u"Настройки", u"Всего", 0), 3);
    // Keys of [Список] are zero-based, so the third entry is stored under 2.
    EXPECT_EQ(saved.readString(u"Список", u"2", {}), pic(QStringLiteral("y.jpeg")));
    click(QStringLiteral("Очистить список"));
    // Clearing empties the page's list; no save follows it here.
    EXPECT_EQ(tab->totalLabel()->text(), QStringLiteral("Всего в списке: 0"));
}

TEST_F(WallpaperTabTest, AddFolderSearchesOffTheWindow)
{
    // The files hold only the text x, so the search goes by name rather than content, and the
    // upper-case .BMP counts.
    const QString folder = dir.filePath(QStringLiteral("Обои"));
    QDir().mkpath(folder + QStringLiteral("/deep"));
    test::writeAll(folder + QStringLiteral("/a.BMP"), "x");
    test::writeAll(folder + QStringLiteral("/deep/b.jpg"), "x");
    child<QLineEdit>("addFolder")->setText(folder);
    child<QCheckBox>("subfolders")->setChecked(false);
    click(QStringLiteral("Добавить"));
    // The search runs off the window, so the page still reports adding right after the click;
    // qWaitFor polls for up to ten seconds.
    EXPECT_TRUE(tab->isAdding());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !tab->isAdding(); }, 10000));
    // Without subfolders only a.BMP is found: 2 + 1 = 3.
    EXPECT_EQ(tab->list()->count(), 3);
    child<QCheckBox>("subfolders")->setChecked(true);
    click(QStringLiteral("Добавить"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !tab->isAdding(); }, 10000));
    // With subfolders both files are added, deep/b.jpg first, and a.BMP a second time, since an
    // entry already listed is not skipped: 3 + 2 = 5.
    EXPECT_EQ(tab->entries().mid(3), (QStringList{folder + QStringLiteral("/deep/b.jpg"),
                                                  folder + QStringLiteral("/a.BMP")}));
    EXPECT_EQ(tab->totalLabel()->text(), QStringLiteral("Всего в списке: 5"));
}

TEST_F(WallpaperTabTest, PreviewShowsPicturesOnly)
{
    tab->list()->setCurrentRow(0);
    // The preview loads asynchronously, so the test waits for a pixmap to appear.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !tab->preview()->pixmap().isNull(); }, 10000));
    const QSize shown = tab->preview()->pixmap().size();
    EXPECT_EQ(shown, QSize(240, 180)); // 400x300 into the 240x180 frame
    tab->list()->setCurrentRow(1);     // "Нет"
    // After a fixed 50 ms wait, selecting the Нет row must leave the preview empty.
    QTest::qWait(50);
    EXPECT_TRUE(tab->preview()->pixmap().isNull());
}

TEST_F(WallpaperTabTest, SetAsWallpaperUsesThePage)
{
    // The screen is 200x100, so with keepSize the written picture must keep its 400x300 instead of
    // following the width.
    screen = QSize(200, 100);
    child<QRadioButton>("tile")->setChecked(true);
    child<QCheckBox>("keepSize")->setChecked(true);
    // With no row selected nothing is set; the single call and the empty messages below confirm
    // it.
    click(QStringLiteral("Установить как обои")); // nothing selected
    tab->list()->setCurrentRow(0);
    click(QStringLiteral("Установить как обои"));
    // Setting a wallpaper records its row, 0, in the last spin box, which read 1 before.
    EXPECT_EQ(child<QSpinBox>("last")->value(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !wallpaper.calls.isEmpty(); }, 10000));
    ASSERT_EQ(wallpaper.calls.size(), 1);
    // The tile button gives placement 1.
    EXPECT_EQ(wallpaper.calls[0].placement, 1);
    EXPECT_EQ(QImage(wallpaper.calls[0].file).size(), QSize(400, 300));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(WallpaperTabTest, ClosingTakesThePageOverIntoMemory)
{
    child<QCheckBox>("atStart")->setChecked(true);
    child<QCheckBox>("every")->setChecked(false);
    child<QSpinBox>("minutes")->setValue(7);
    child<QCheckBox>("inOrder")->setChecked(false);
    child<QCheckBox>("keepSize")->setChecked(true);
    child<QSpinBox>("last")->setValue(0);
    child<QRadioButton>("centre")->setChecked(true);
    child<QCheckBox>("activeFolderOn")->setChecked(true);
    child<QLineEdit>("activeFolder")->setText(QStringLiteral("/home/ivan/Обои"));
    // A list saved meanwhile by someone else: "Всего" is read again.
    {
        IniFile ini(iniPath());
        ini.writeInteger(u"Настройки", u"Всего", 9);
        ASSERT_TRUE(ini.save());
    }
    // Closing the window copies the page into the changer's settings in memory; the file's
    // Интервал stays unchanged until store.save.
    window->close();
    const WallpaperSettings &s = wallpapers->changer().settings();
    EXPECT_TRUE(s.atStart);
    EXPECT_FALSE(s.autoChange);
    // With automatic change off, the timer is stopped and the menu's wallpaperAuto item is
    // unchecked.
    EXPECT_FALSE(wallpapers->changer().changeTimer().isActive());
    EXPECT_FALSE(menu.isChecked(QStringLiteral("wallpaperAuto")));
    // 7 minutes become 7 * 60000 = 420000 ms.
    EXPECT_EQ(s.intervalMs, 7 * 60000);
    EXPECT_FALSE(s.inOrder);
    EXPECT_TRUE(s.keepSize);
    EXPECT_EQ(s.last, 0);
    // The centre button gives placement 0.
    EXPECT_EQ(s.placement, 0);
    EXPECT_TRUE(s.activeFolder);
    EXPECT_EQ(s.folder, QStringLiteral("/home/ivan/Обои"));
    EXPECT_EQ(s.total, 9);
    // Nothing is written until the settings save.
    EXPECT_EQ(IniFile(iniPath()).readInteger(u"Настройки", u"Интервал", 0), 300000);
    ASSERT_TRUE(store.save());
    // store.save is what writes the new interval, 420000, to the file.
    EXPECT_EQ(IniFile(iniPath()).readInteger(u"Настройки", u"Интервал", 0), 420000);
}
