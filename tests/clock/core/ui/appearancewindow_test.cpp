// The look of the clock through its menu: font, colours, themes, transparency.
#include "tests/support/ClockFixture.h"
#include "common/IniFile.h"
#include "clock/core/ui/SkinChooser.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/core/ui/TransparencyWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::clock;

namespace {

// The same checks as through Appearance, here made through the full MainWindow that ClockFixture
// builds.
class AppearanceTest : public test::ClockFixture
{
protected:
    // Only the clock's date and time are fixed here.
    AppearanceTest() { now = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)); }
};

using test::findButton;

} // namespace

TEST_F(AppearanceTest, FontChoiceSetsTheMarginAndSize)
{
    auto w = start();
    // One tick gives the clock label its text, which the size check below measures.
    w->tick();
    QFont big(QStringLiteral("Liberation Serif"));
    big.setPointSize(13);
    big.setBold(true);
    nextFont = big;
    w->action(QStringLiteral("chooseFont"))->trigger();
    // 13 points is above 12, so the margin is 5.
    EXPECT_EQ(w->heightMargin(), 5);
    const QFontMetrics fm(w->clockLabel()->font());
    // The window fits its label: text advance plus 12 pixels wide, font height plus the margin
    // high.
    EXPECT_EQ(w->size(), QSize(fm.horizontalAdvance(w->clockLabel()->text()) + 12, fm.height() + 5));
    EXPECT_EQ(w->settings().fontSize, 13);
    EXPECT_TRUE(w->settings().fontBold);

    big.setPointSize(12);
    nextFont = big;
    w->action(QStringLiteral("chooseFont"))->trigger();
    // 12 points or less sets the margin to 6.
    EXPECT_EQ(w->heightMargin(), 6);
    nextFont.reset(); // Cancel changes nothing
    w->action(QStringLiteral("chooseFont"))->trigger();
    // The cancelled dialog leaves the 12 from the previous choice.
    EXPECT_EQ(w->settings().fontSize, 12);
}

TEST_F(AppearanceTest, OwnColourAndTheThemeColour)
{
    // Stored with red in the low byte, 16711680 = 0xFF0000 is blue.
    auto w = start(QStringLiteral("[Настройки]\r\nЦвет_шрифта=16711680\r\n")); // blue
    EXPECT_TRUE(w->action(QStringLiteral("colorAsTheme"))->isChecked());
    w->action(QStringLiteral("colorAsTheme"))->trigger(); // unchecked: own colour at once
    EXPECT_EQ(w->settings().fontColorType, 1);
    EXPECT_EQ(w->clockTextColour(), QColor(0, 0, 255));
    w->action(QStringLiteral("colorAsTheme"))->trigger();
    EXPECT_EQ(w->settings().fontColorType, 2);

    nextColour = QColor(0x12, 0x34, 0x56);
    w->action(QStringLiteral("fontColor"))->trigger();
    // RGB 0x12, 0x34, 0x56 is stored as 0x563412.
    EXPECT_EQ(w->settings().fontColor, 0x563412);
    EXPECT_EQ(w->clockTextColour(), QColor(0x12, 0x34, 0x56));
}

TEST_F(AppearanceTest, ThemesOffPaintsTheBackgroundColour)
{
    auto w = start();
    EXPECT_TRUE(w->action(QStringLiteral("menuSkinOff"))->isEnabled());
    EXPECT_FALSE(w->action(QStringLiteral("backgroundColor"))->isEnabled());
    w->action(QStringLiteral("themesOff"))->trigger();
    EXPECT_TRUE(w->settings().skinsOff);
    EXPECT_EQ(w->panelColour(), QColor(255, 0, 0));         // "Цвет_подложки" 255: pure red
    EXPECT_EQ(w->clockTextColour(), QColor(0x0F, 0x27, 0)); // "Цвет_шрифта" 9999
    EXPECT_FALSE(w->action(QStringLiteral("menuSkinOff"))->isEnabled());
    EXPECT_TRUE(w->action(QStringLiteral("backgroundColor"))->isEnabled());

    nextColour = QColor(0, 128, 0);
    w->action(QStringLiteral("backgroundColor"))->trigger();
    EXPECT_EQ(w->panelColour(), QColor(0, 128, 0));
    // Green sits in the middle byte, so the stored value reads the same in either byte order.
    EXPECT_EQ(w->settings().backgroundColor, 0x008000);

    w->action(QStringLiteral("themesOff"))->trigger();
    EXPECT_TRUE(w->action(QStringLiteral("menuSkinOff"))->isEnabled());
    EXPECT_FALSE(w->action(QStringLiteral("backgroundColor"))->isEnabled());
}

TEST_F(AppearanceTest, TransparencyWindowPreviewsAndStores)
{
    auto w = start();
    w->action(QStringLiteral("transparencySetup"))->trigger();
    auto *t = qobject_cast<TransparencyWindow *>(w->tools().find(TransparencyWindow::windowName()));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->slider()->value(), 100); // stored 250 → 125, held at 100
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0); // level 255 applied at once
    t->slider()->setValue(40);
    // Slider 40 maps to level 40 × 255 / 100 = 102, previewed on the window at once.
    EXPECT_NEAR(w->windowOpacity(), 102 / 255.0, 0.01);
    findButton(t, QStringLiteral("Пойдет"))->click();
    EXPECT_EQ(IniFile(settingsFile()).readInteger(u"Настройки", u"Уровень_прозрачности", 0), 102);
    EXPECT_TRUE(w->action(QStringLiteral("transparencyOn"))->isChecked());

    w->action(QStringLiteral("transparencyOn"))->trigger(); // off
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);
    w->action(QStringLiteral("transparencyOn"))->trigger(); // on, with the stored level
    EXPECT_NEAR(w->windowOpacity(), 102 / 255.0, 0.01);

    w->action(QStringLiteral("transparencySetup"))->trigger();
    t = qobject_cast<TransparencyWindow *>(w->tools().find(TransparencyWindow::windowName()));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->slider()->value(), 51);
    findButton(t, QStringLiteral("Отмена"))->click();
    // Отмена undoes the preview, yet transparency stays checked.
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);
    EXPECT_TRUE(w->action(QStringLiteral("transparencyOn"))->isChecked()); // the check stays
}

TEST_F(AppearanceTest, SkinsShapeAndColourTheClock)
{
    auto w = start(QStringLiteral("[Настройки]\r\nШкура=Такой нет\r\n"));
    w->tick();
    EXPECT_EQ(w->settings().skin, QStringLiteral("Pulsar")); // an unknown skin: the default
    // MainWindow styles the whole program from start, so the application sheet is already set.
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(w->clockTextColour(), QColor(QStringLiteral("#e8f4ff")));
    EXPECT_EQ(w->skinRadius(), 6);
    // Radius 6 cuts the corner: (0, 0) lies outside the mask while the centre is inside.
    EXPECT_FALSE(w->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(w->mask().contains(QPoint(w->width() / 2, w->height() / 2)));

    w->action(QStringLiteral("skin"))->trigger();
    auto *chooser = qobject_cast<SkinChooser *>(w->tools().find(SkinChooser::windowName()));
    ASSERT_TRUE(chooser);
    QStringList names;
    for (int i = 0; i < chooser->list()->count(); ++i)
        names << chooser->list()->item(i)->text();
    EXPECT_EQ(names.mid(0, 3), (QStringList{QStringLiteral("Pulsar"), QStringLiteral("MacOS (internal)"),
                                            QStringLiteral("MacOS2 (internal)")}));
    auto click = [chooser](const QString &name) {
        const auto items = chooser->list()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        emit chooser->list()->itemClicked(items.first());
    };
    click(QStringLiteral("MacOS (internal)"));
    EXPECT_EQ(w->settings().skin, QStringLiteral("MacOS (internal)"));
    EXPECT_EQ(w->skinRadius(), 8);
    // Radius 8 also cuts away (1, 1), while radius 4 leaves it inside.
    EXPECT_FALSE(w->mask().contains(QPoint(1, 1)));
    click(QStringLiteral("MacOS2 (internal)"));
    EXPECT_EQ(w->skinRadius(), 4);
    EXPECT_TRUE(w->mask().contains(QPoint(1, 1))); // the outline follows the skin
    click(QStringLiteral("MacOS (internal)"));
    // Отмена restores Pulsar and its radius 6, whatever skin was clicked last.
    findButton(chooser, QStringLiteral("Отмена"))->click();
    EXPECT_EQ(w->settings().skin, QStringLiteral("Pulsar"));
    EXPECT_EQ(w->skinRadius(), 6);

    w->action(QStringLiteral("themesOff"))->trigger();
    // Themes off clears the program sheet and the mask; the second trigger turns themes back on
    // before saving.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(w->mask().isEmpty()); // a plain rectangle
    w->action(QStringLiteral("themesOff"))->trigger();
    w->saveSettings();
    // The file keeps Pulsar, the skin put in place of the unknown name at start.
    EXPECT_EQ(IniFile(settingsFile()).readString(u"Настройки", u"Шкура", {}), QStringLiteral("Pulsar"));
}

TEST_F(AppearanceTest, MenusWithoutTheSkin)
{
    auto w = start();
    // The full sheet, menu rules included, is there from start.
    const QString full = qApp->styleSheet();
    ASSERT_TRUE(full.contains(QStringLiteral("QMenu")));
    w->action(QStringLiteral("menuSkinOff"))->trigger();
    EXPECT_FALSE(qApp->styleSheet().contains(QStringLiteral("QMenu::item")));
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    w->action(QStringLiteral("menuSkinOff"))->trigger();
    EXPECT_EQ(qApp->styleSheet(), full);
}
