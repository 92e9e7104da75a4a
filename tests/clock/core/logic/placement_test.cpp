// Where the strip stands: the place from the settings, the automatic position,
// the remembered places, hiding, and the information window's trigger.
#include "clock/core/logic/InfoWindowTrigger.h"
#include "clock/core/logic/Placement.h"
#include "tests/support/FeatureFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace vremix;
using namespace vremix::clock;
using test::fire;

namespace {

class PlacementTest : public test::FeatureFixture
{
protected:
    // Makes the feature, as the program does, and puts the strip in place.
    Placement &start(const QString &settings = QString())
    {
        loadSettings(settings);
        placement = std::make_unique<Placement>(ctx, strip, [this] { return captionWidth; });
        placement->start();
        return *placement;
    }
    std::optional<int> captionWidth = 30;
    std::unique_ptr<Placement> placement;
};

} // namespace

TEST_F(PlacementTest, StartsWhereTheSettingsSay)
{
    start(QStringLiteral("[Настройки]\r\nАвтопозиция=0\r\nСлева=100\r\nСверху=200\r\nДлина=150\r\n"
                         "Ширина=30\r\nПоверх=0\r\nДвигать=1\r\nx2=1200\r\ny2=0\r\n"));
    EXPECT_EQ(strip.pos, QPoint(100, 200));
    EXPECT_EQ(strip.size, QSize(150, 30));
    EXPECT_FALSE(strip.stayOnTop);
    EXPECT_TRUE(strip.draggable);
    EXPECT_FALSE(menu.isChecked(QStringLiteral("stayOnTop")));
    EXPECT_FALSE(menu.isChecked(QStringLiteral("autoPosition")));
    EXPECT_TRUE(menu.isChecked(QStringLiteral("drag")));
    EXPECT_EQ(menu.text(QStringLiteral("goto2")), QStringLiteral("1200/0"));
    EXPECT_EQ(menu.text(QStringLiteral("goto1")), QStringLiteral("0/0"));

    // Without the automatic position the strip stays where it is put.
    strip.showTime(QStringLiteral("07:00"), QString());
    placement->onTick();
    EXPECT_EQ(strip.pos, QPoint(100, 200));
}

TEST_F(PlacementTest, AutomaticPositionOnTheFirstTickAndAfterAWidthChange)
{
    start();
    strip.showTime(QStringLiteral("Пн.14.дек 10:00:00"), QString());
    placement->onTick();
    EXPECT_EQ(strip.pos, QPoint(1920 - strip.size.width() - 3 * 30 - 20, 1));
    strip.moveTo(QPoint(5, 5)); // moved by hand: it stays while the width stays
    placement->onTick();
    EXPECT_EQ(strip.pos, QPoint(5, 5));
    screen = QSize(1280, 1024);
    placement->onTick();
    EXPECT_EQ(strip.pos, QPoint(1280 - strip.size.width() - 90 - 20, 1));
}

TEST_F(PlacementTest, RememberedPositions)
{
    start();
    strip.moveTo(QPoint(1200, 0));
    menu.trigger(QStringLiteral("remember1"));
    EXPECT_EQ(menu.text(QStringLiteral("goto1")), QStringLiteral("1200/0"));
    EXPECT_EQ(store.get().place.remembered[0], (Position{1200, 0}));
    strip.moveTo(QPoint(5, 5));
    menu.trigger(QStringLiteral("goto1"));
    EXPECT_EQ(strip.pos, QPoint(1200, 0));
    // A place beyond the 16-bit range is held at its edge.
    strip.moveTo(QPoint(70000, -70000));
    menu.trigger(QStringLiteral("remember3"));
    EXPECT_EQ(menu.text(QStringLiteral("goto3")), QStringLiteral("32767/-32768"));
}

TEST_F(PlacementTest, AutomaticPositionOffsets)
{
    start();
    strip.showTime(QStringLiteral("10:00"), QString());
    prompts.inputAnswers = {QStringLiteral("50"), QStringLiteral("10")};
    menu.trigger(QStringLiteral("autoOffset"));
    EXPECT_EQ(
        prompts.inputs,
        (QStringList{QStringLiteral("Смещение автопозиции|Смещение влево на ... пикселей|0"),
                     QStringLiteral("Смещение автопозиции|Смещение вниз на ... пикселей|0")}));
    EXPECT_EQ(store.get().place.autoOffsetLeft, 50);
    EXPECT_EQ(store.get().place.autoOffsetDown, 10);
    EXPECT_EQ(strip.pos, QPoint(1920 - 50 - strip.size.width() - 90 - 20, 11));

    // A word in the second box: the error is shown, the first value stays.
    prompts.inputAnswers = {QStringLiteral("70"), QStringLiteral("вниз")};
    menu.trigger(QStringLiteral("autoOffset"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("'вниз' is not a valid integer value"));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(store.get().place.autoOffsetLeft, 70);
    EXPECT_EQ(store.get().place.autoOffsetDown, 10);

    // "На автопозицию" with no metrics leaves the strip alone.
    captionWidth = std::nullopt;
    strip.moveTo(QPoint(3, 3));
    menu.trigger(QStringLiteral("toAutoPosition"));
    EXPECT_EQ(strip.pos, QPoint(3, 3));
}

TEST_F(PlacementTest, HideSlidesAwayAndComesBack)
{
    start();
    const QPoint target(1910, 216);
    strip.moveTo(target);
    menu.trigger(QStringLiteral("hide")); // already there: only the state flips
    EXPECT_TRUE(placement->isHiddenAway());
    EXPECT_FALSE(placement->isSliding());
    EXPECT_EQ(menu.text(QStringLiteral("hide")), QStringLiteral("Отобразить"));
    menu.trigger(QStringLiteral("hide"));
    EXPECT_FALSE(placement->isHiddenAway());
    EXPECT_EQ(menu.text(QStringLiteral("hide")), QStringLiteral("Скрыть"));

    strip.moveTo(QPoint(1800, 150));
    menu.trigger(QStringLiteral("hide"));
    EXPECT_TRUE(placement->isSliding());
    QElapsedTimer waited;
    waited.start();
    while (placement->isSliding() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(strip.pos, target);
    EXPECT_EQ(placement->shownPosition(), QPoint(1800, 150));
    // The save keeps the place the strip comes back to, not the edge.
    ASSERT_TRUE(store.save());
    EXPECT_EQ(IniFile(settingsFile()).readInteger(u"Настройки", u"Слева", 0), 1800);
    menu.trigger(QStringLiteral("hide"));
    EXPECT_EQ(strip.pos, QPoint(1800, 150));
}

TEST_F(PlacementTest, StayOnTopAndDragFollowTheirItems)
{
    start();
    EXPECT_TRUE(strip.stayOnTop);
    menu.trigger(QStringLiteral("stayOnTop"));
    EXPECT_FALSE(strip.stayOnTop);
    EXPECT_FALSE(store.get().place.stayOnTop);
    menu.trigger(QStringLiteral("drag"));
    EXPECT_TRUE(strip.draggable);
    EXPECT_TRUE(store.get().place.draggable);
    menu.trigger(QStringLiteral("autoPosition"));
    EXPECT_FALSE(store.get().place.autoPosition);
}

namespace {

class FakePopup : public InfoPopup
{
public:
    QSize popupSize() const override { return {200, 150}; }
    void showPopupAt(QPoint at) override { shownAt.append(at); }
    void closePopup() override { ++closed; }
    QList<QPoint> shownAt;
    int closed = 0;
};

} // namespace

TEST_F(PlacementTest, InformationWindowAfterTheDelay)
{
    loadSettings(QStringLiteral("[Настройки]\r\nЗадержка_ИО=300\r\n"));
    InfoWindowTrigger trigger(ctx, strip);
    EXPECT_EQ(trigger.delayTimer().interval(), 300);
    strip.moveTo(QPoint(100, 6));
    strip.resizeStrip(QSize(144, 22));

    // No window yet: the item stays for the unbound greying, nothing shows.
    trigger.mouseEntered();
    fire(trigger.delayTimer());
    EXPECT_FALSE(trigger.delayTimer().isActive());

    FakePopup popup;
    trigger.setPopup(&popup);
    EXPECT_TRUE(menu.isBound(QStringLiteral("infoWindow")));
    trigger.mouseEntered();
    fire(trigger.delayTimer());
    EXPECT_TRUE(popup.shownAt.isEmpty()); // "Инф. окно" is off
    menu.trigger(QStringLiteral("infoWindow"));
    EXPECT_TRUE(store.get().info.on);
    trigger.mouseEntered();
    EXPECT_TRUE(trigger.delayTimer().isActive());
    fire(trigger.delayTimer());
    EXPECT_EQ(popup.shownAt, QList<QPoint>{QPoint(100, 31)});
    trigger.mouseLeft();
    EXPECT_EQ(popup.closed, 1);

    // Opening the menu stops the delay, so the window does not cover it.
    trigger.mouseEntered();
    trigger.menuOpened();
    EXPECT_FALSE(trigger.delayTimer().isActive());
    // A window already shown closes with the menu's opening: the strip is
    // told of no leaving while the menu holds the pointer.
    trigger.mouseEntered();
    fire(trigger.delayTimer());
    ASSERT_EQ(popup.shownAt.size(), 2);
    const int closedBefore = popup.closed;
    trigger.menuOpened();
    EXPECT_EQ(popup.closed, closedBefore + 1);
    // A new delay from the settings dialog takes effect at once.
    store.update([](ClockSettings &s) { s.info.delayMs = 2000; });
    EXPECT_EQ(trigger.delayTimer().interval(), 2000);
}
