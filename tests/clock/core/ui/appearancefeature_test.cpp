// The look of the clock through its menu: skins, font, colours, themes and
// transparency, on a recorded strip.
#include "clock/core/ui/Appearance.h"
#include "clock/core/ui/SkinChooser.h"
#include "clock/core/ui/TransparencyWindow.h"
#include "common/IniFile.h"
#include "tests/support/UiFixture.h"

#include <QApplication>
#include <QListWidget>
#include <QSlider>
#include <QTest>

using namespace vremix;
using namespace vremix::clock;
using test::findButton;

namespace {

// Builds an Appearance directly against a recorded strip look, with the font and colour dialogs
// replaced by the nextFont and nextColour fields.
class AppearanceTest : public test::UiFixture
{
protected:
    // styleWholeProgram puts a sheet on the whole application; clearing it here keeps one test's
    // sheet from reaching the next test.
    ~AppearanceTest() override { qApp->setStyleSheet(QString()); }
    Appearance &start(const QString &settings = QString())
    {
        // Settings are loaded before Appearance is built from ctx, and attach applies them to look
        // at once, which is why tests can check look right after start.
        loadSettings(settings);
        // The picker lambdas ignore the current font or colour passed in and return the field as
        // it is at the moment of the call.
        appearance = std::make_unique<Appearance>(
            ctx, tools, [this](const QFont &) { return nextFont; },
            [this](const QColor &) { return nextColour; });
        appearance->attach(look);
        menu.finishBinding();
        return *appearance;
    }
    test::FakeStripLook look;
    // An empty optional stands for a cancelled dialog; a value is what the user picks.
    std::optional<QFont> nextFont;
    std::optional<QColor> nextColour;
    std::unique_ptr<Appearance> appearance;
};

} // namespace

TEST_F(AppearanceTest, TheFontOfTheSettingsAndTheFontDialog)
{
    // 14 points gives a height margin of 5, while 12 points or less gives 6.
    start(QStringLiteral(
        "[Настройки]\r\nШрифт=Liberation Sans\r\nРазмер_шрифта=14\r\nШрифт_наклонный=1\r\n"));
    EXPECT_EQ(look.font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(look.font.pointSize(), 14);
    EXPECT_TRUE(look.font.italic());
    EXPECT_EQ(look.heightMargin, 5);

    QFont big(QStringLiteral("Liberation Serif"));
    big.setPointSize(12);
    big.setBold(true);
    nextFont = big;
    menu.trigger(QStringLiteral("chooseFont"));
    EXPECT_EQ(look.heightMargin, 6); // 12 points or less: 6
    // refits gets one entry per refit, holding the new point size, so a cancelled dialog leaves it
    // at one entry.
    EXPECT_EQ(look.refits, QList<int>{12});
    EXPECT_EQ(store.get().face.fontSize, 12);
    EXPECT_TRUE(store.get().face.fontBold);
    EXPECT_EQ(store.get().face.fontName, QStringLiteral("Liberation Serif"));
    nextFont.reset(); // Cancel changes nothing
    menu.trigger(QStringLiteral("chooseFont"));
    EXPECT_EQ(look.refits.size(), 1);
    // After save, the font name is read back from the file under Настройки, key Шрифт.
    ASSERT_TRUE(store.save());
    EXPECT_EQ(IniFile(settingsFile()).readString(u"Настройки", u"Шрифт", {}),
              QStringLiteral("Liberation Serif"));
}

TEST_F(AppearanceTest, OwnColourAndTheThemeColour)
{
    // Colours are stored with red in the low byte: 16711680 is 0xFF0000, which gives QColor(0, 0,
    // 255).
    start(QStringLiteral("[Настройки]\r\nЦвет_шрифта=16711680\r\n")); // blue
    EXPECT_TRUE(menu.isChecked(QStringLiteral("colorAsTheme")));
    EXPECT_EQ(look.text, QColor(QStringLiteral("#e8f4ff"))); // Pulsar's text
    menu.trigger(QStringLiteral("colorAsTheme"));            // unchecked: own colour at once
    // fontColorType 1 is the own colour and 2 the theme's; each trigger toggles between them.
    EXPECT_EQ(store.get().look.fontColorType, 1);
    EXPECT_EQ(look.text, QColor(0, 0, 255));
    menu.trigger(QStringLiteral("colorAsTheme"));
    EXPECT_EQ(store.get().look.fontColorType, 2);
    EXPECT_EQ(look.text, QColor(QStringLiteral("#e8f4ff")));

    nextColour = QColor(0x12, 0x34, 0x56);
    menu.trigger(QStringLiteral("fontColor"));
    // (0x12, 0x34, 0x56) is stored as 0x563412, blue in the high byte.
    EXPECT_EQ(store.get().look.fontColor, 0x563412);
    EXPECT_EQ(look.text, QColor(0x12, 0x34, 0x56));
}

TEST_F(AppearanceTest, ThemesOffPaintsTheBackgroundColour)
{
    start();
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("menuSkinOff")));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("backgroundColor")));
    menu.trigger(QStringLiteral("themesOff"));
    // 9999 is 0x270F, so by the same low-byte-red order the text is red 0x0F, green 0x27, blue 0.
    EXPECT_TRUE(store.get().look.skinsOff);
    EXPECT_EQ(look.panel, QColor(255, 0, 0));    // "Цвет_подложки" 255: pure red
    EXPECT_EQ(look.text, QColor(0x0F, 0x27, 0)); // "Цвет_шрифта" 9999
    EXPECT_EQ(look.radius, 0);                   // a plain rectangle
    EXPECT_TRUE(look.stripSheet.isEmpty());
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("menuSkinOff")));
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("backgroundColor")));

    nextColour = QColor(0, 128, 0);
    menu.trigger(QStringLiteral("backgroundColor"));
    EXPECT_EQ(look.panel, QColor(0, 128, 0));
    // Green sits in the middle byte, so 0x008000 reads the same in either byte order.
    EXPECT_EQ(store.get().look.backgroundColor, 0x008000);

    menu.trigger(QStringLiteral("themesOff"));
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("menuSkinOff")));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("backgroundColor")));
    // With themes back on, Pulsar's radius of 6 returns and the own panel colour is cleared.
    EXPECT_EQ(look.radius, 6);
    EXPECT_FALSE(look.panel);
}

TEST_F(AppearanceTest, TransparencyWindowPreviewsAndStores)
{
    start();
    menu.trigger(QStringLiteral("transparencySetup"));
    auto *t = qobject_cast<TransparencyWindow *>(tools.find(TransparencyWindow::windowName()));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->slider()->value(), 100); // stored 250 → 125, held at 100
    EXPECT_DOUBLE_EQ(look.opacity, 1.0);  // level 255 applied at once
    t->slider()->setValue(40);
    // Slider 40 maps to level 40 × 255 / 100 = 102, previewed at once as opacity 102/255.
    EXPECT_NEAR(look.opacity, 102 / 255.0, 0.01);
    findButton(t, QStringLiteral("Пойдет"))->click();
    // Пойдет writes the level to Уровень_прозрачности and leaves transparency switched on.
    EXPECT_EQ(IniFile(settingsFile()).readInteger(u"Настройки", u"Уровень_прозрачности", 0), 102);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("transparencyOn")));

    menu.trigger(QStringLiteral("transparencyOn")); // off
    EXPECT_DOUBLE_EQ(look.opacity, 1.0);
    menu.trigger(QStringLiteral("transparencyOn")); // on, with the stored level
    EXPECT_NEAR(look.opacity, 102 / 255.0, 0.01);

    menu.trigger(QStringLiteral("transparencySetup"));
    t = qobject_cast<TransparencyWindow *>(tools.find(TransparencyWindow::windowName()));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->slider()->value(), 51);
    findButton(t, QStringLiteral("Отмена"))->click();
    // Отмена undoes the preview without touching the transparencyOn check or the stored 102, which
    // the next start still applies.
    EXPECT_DOUBLE_EQ(look.opacity, 1.0);
    EXPECT_TRUE(menu.isChecked(QStringLiteral("transparencyOn"))); // the check stays

    // Escape is "Отмена" too: the preview is undone.
    test::fire(tools.releaseTimer());
    menu.trigger(QStringLiteral("transparencySetup"));
    t = qobject_cast<TransparencyWindow *>(tools.find(TransparencyWindow::windowName()));
    ASSERT_TRUE(t);
    t->slider()->setValue(20);
    // Slider 20 previews level 20 × 255 / 100 = 51.
    EXPECT_NEAR(look.opacity, 51 / 255.0, 0.01);
    QTest::keyClick(t->slider(), Qt::Key_Escape);
    EXPECT_FALSE(t->isVisible());
    EXPECT_DOUBLE_EQ(look.opacity, 1.0);

    // At the next start the stored level is applied at once.
    store.save();
    test::FakeStripLook again;
    // No dialog is opened here, so empty pickers are enough; attach alone applies the saved level
    // to the fresh look.
    Appearance next(ctx, tools, {}, {});
    next.attach(again);
    EXPECT_NEAR(again.opacity, 102 / 255.0, 0.01);
}

TEST_F(AppearanceTest, SkinsShapeAndColourTheClock)
{
    start(QStringLiteral("[Настройки]\r\nШкура=Такой нет\r\n"));
    EXPECT_EQ(store.get().look.skin, QStringLiteral("Pulsar")); // an unknown skin: the default
    EXPECT_EQ(look.radius, 6);
    // The idle clock styles its strip alone; the first other window styles all.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    // At first only the strip has a sheet, with panel rules and no menu rules; styling the whole
    // program moves the rules to qApp and empties the strip's own sheet.
    EXPECT_TRUE(look.stripSheet.contains(QStringLiteral("QFrame#PANEL")));
    EXPECT_FALSE(look.stripSheet.contains(QStringLiteral("QMenu")));
    appearance->styleWholeProgram();
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QMenu")));
    EXPECT_TRUE(look.stripSheet.isEmpty());

    menu.trigger(QStringLiteral("skin"));
    auto *chooser = qobject_cast<SkinChooser *>(tools.find(SkinChooser::windowName()));
    ASSERT_TRUE(chooser);
    QStringList names;
    for (int i = 0; i < chooser->list()->count(); ++i)
        names << chooser->list()->item(i)->text();
    EXPECT_EQ(names.mid(0, 3),
              (QStringList{QStringLiteral("Pulsar"), QStringLiteral("MacOS (internal)"),
                           QStringLiteral("MacOS2 (internal)")}));
    auto click = [chooser](const QString &name) {
        const auto items = chooser->list()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // Emitting itemClicked directly applies the skin as a preview, without pressing the
        // chooser's OK.
        emit chooser->list()->itemClicked(items.first());
    };
    click(QStringLiteral("MacOS (internal)"));
    EXPECT_EQ(store.get().look.skin, QStringLiteral("MacOS (internal)"));
    // Each skin sets its own corner radius: 8 here, 4 for MacOS2 (internal).
    EXPECT_EQ(look.radius, 8);
    click(QStringLiteral("MacOS2 (internal)"));
    EXPECT_EQ(look.radius, 4); // the outline follows the skin
    click(QStringLiteral("MacOS (internal)"));
    // Отмена returns to the skin in force when the chooser opened, Pulsar, not the last one
    // clicked, and the saved file keeps it.
    findButton(chooser, QStringLiteral("Отмена"))->click();
    EXPECT_EQ(store.get().look.skin, QStringLiteral("Pulsar"));
    EXPECT_EQ(look.radius, 6);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(IniFile(settingsFile()).readString(u"Настройки", u"Шкура", {}),
              QStringLiteral("Pulsar"));
}

TEST_F(AppearanceTest, MenusWithoutTheSkin)
{
    start();
    appearance->styleWholeProgram();
    const QString full = qApp->styleSheet();
    ASSERT_TRUE(full.contains(QStringLiteral("QMenu")));
    menu.trigger(QStringLiteral("menuSkinOff"));
    // menuSkinOff removes only the menu item rules and the rest of the sheet stays; the second
    // trigger restores the sheet exactly.
    EXPECT_FALSE(qApp->styleSheet().contains(QStringLiteral("QMenu::item")));
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    menu.trigger(QStringLiteral("menuSkinOff"));
    EXPECT_EQ(qApp->styleSheet(), full);
}
