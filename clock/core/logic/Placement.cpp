/*
 * Places the clock strip. It restores size and position from settings, remembers and recalls
 * positions, moves to an automatic position (also followed each tick through a tracker), and hides
 * the strip by sliding it toward a screen target. Menu commands write their choices into the
 * settings store, and a save hook copies the strip's real place and size back. The hiding state
 * (m_hidden, m_hiddenFrom, m_slide) is shared by toggleHide, moveTo, slideStep, onTick and the
 * save hook. start() must follow construction to apply the stored settings to the strip and the
 * menu.
 */
#include "clock/core/logic/Placement.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/ClockStrip.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/SettingsTable.h"
#include "common/NumberText.h"
#include "common/Prompts.h"

#include <algorithm>
#include <limits>

namespace vremix::clock {
namespace {

std::int16_t clamp16(int v)
{
    // Saturates rather than wraps: 40000 becomes 32767 and −40000 becomes −32768.
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

} // namespace

Placement::Placement(const ClockContext &ctx, ClockStrip &strip,
                     std::function<std::optional<int>()> captionButtonWidth, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_strip(strip),
      m_captionButtonWidth(std::move(captionButtonWidth))
{
    // A 1 ms interval makes the slide step as often as the event loop allows.
    m_slideTimer.setInterval(1);
    connect(&m_slideTimer, &QTimer::timeout, this, &Placement::slideStep);

    MenuBinder &menu = m_ctx.menu;
    // The menu ids count from 1 while the stored index counts from 0, so "remember1" writes index
    // 0.
    for (int i = 0; i < kRememberedPositions; ++i) {
        menu.bind(QStringLiteral("remember%1").arg(i + 1), [this, i] { rememberPosition(i); });
        menu.bind(QStringLiteral("goto%1").arg(i + 1), [this, i] { goToPosition(i); });
    }
    menu.bind(QStringLiteral("toAutoPosition"), [this] { placeAutomatically(); });
    menu.bind(QStringLiteral("autoPosition"), [this] {
        const bool on = m_ctx.menu.isChecked(QStringLiteral("autoPosition"));
        m_ctx.store.update([on](ClockSettings &s) { s.place.autoPosition = on; });
    });
    menu.bind(QStringLiteral("autoOffset"), [this] { askAutoOffsets(); });
    menu.bind(QStringLiteral("drag"), [this] {
        const bool on = m_ctx.menu.isChecked(QStringLiteral("drag"));
        m_ctx.store.update([on](ClockSettings &s) { s.place.draggable = on; });
        // Storing the choice does not change the strip, so the strip is updated here as well.
        m_strip.setDraggable(on);
    });
    menu.bind(QStringLiteral("stayOnTop"), [this] {
        const bool on = m_ctx.menu.isChecked(QStringLiteral("stayOnTop"));
        m_ctx.store.update([on](ClockSettings &s) { s.place.stayOnTop = on; });
        m_strip.setStayOnTop(on);
    });
    menu.bind(QStringLiteral("hide"), [this] { toggleHide(); });

    // The strip's own state is the truth for where it is and how big.
    m_ctx.store.addSaveHook([this](ClockSettings &s) {
        // While hidden, the save keeps the place the strip was hidden from, not its slid-away
        // position.
        const QPoint place = shownPosition();
        s.place.left = place.x();
        s.place.top = place.y();
        s.place.width = m_strip.stripSize().width();
        s.place.height = m_strip.stripSize().height();
    });
}

void Placement::start()
{
    const PlacementSettings &p = m_ctx.store.get().place;
    m_strip.resizeStrip(QSize(p.width, p.height));
    m_strip.moveTo(QPoint(p.left, p.top));
    m_tracker.start(m_ctx.screenSize().width(), QPoint(p.left, p.top));
    // MenuBinder's setChecked only updates and notifies and runs no command, so restoring these
    // checks does not write the store back.
    m_ctx.menu.setChecked(QStringLiteral("autoPosition"), p.autoPosition);
    m_ctx.menu.setChecked(QStringLiteral("stayOnTop"), p.stayOnTop);
    m_ctx.menu.setChecked(QStringLiteral("drag"), p.draggable);
    m_strip.setStayOnTop(p.stayOnTop);
    m_strip.setDraggable(p.draggable);
    updateRememberedCaptions();
}

void Placement::onTick()
{
    // No automatic moves while sliding, so the tracker does not fight the hide slide.
    if (m_slideTimer.isActive())
        return;
    const PlacementSettings &p = m_ctx.store.get().place;
    const std::optional<QPoint> to = m_tracker.onTick(
        p.autoPosition, m_ctx.screenSize().width(), m_strip.position(), m_strip.stripSize().width(),
        p.autoOffsetLeft, p.autoOffsetDown, m_captionButtonWidth);
    // The strip moves only on the ticks where the tracker returns a point.
    if (to)
        m_strip.moveTo(*to);
}

void Placement::placeAutomatically()
{
    const PlacementSettings &p = m_ctx.store.get().place;
    // Does nothing while the caption button width is unknown.
    if (const std::optional<int> button = m_captionButtonWidth())
        m_strip.moveTo(autoPosition(m_ctx.screenSize().width(), p.autoOffsetLeft, p.autoOffsetDown,
                                    m_strip.stripSize().width(), *button));
}

void Placement::moveTo(QPoint topLeft)
{
    // Put somewhere on purpose, a hidden strip is hidden no more.
    if (m_hidden) {
        m_slideTimer.stop();
        m_hidden = false;
        m_ctx.menu.setText(QStringLiteral("hide"), QStringLiteral("Скрыть"));
    }
    m_strip.moveTo(topLeft);
}

QPoint Placement::shownPosition() const
{
    return m_hidden ? m_hiddenFrom : m_strip.position();
}

void Placement::rememberPosition(int index)
{
    const QPoint at = m_strip.position();
    m_ctx.store.update([&](ClockSettings &s) {
        s.place.remembered[index] = Position{clamp16(at.x()), clamp16(at.y())};
    });
    updateRememberedCaptions();
}

void Placement::goToPosition(int index)
{
    const Position &p = m_ctx.store.get().place.remembered[index];
    m_strip.moveTo(QPoint(p.left, p.top));
}

void Placement::updateRememberedCaptions()
{
    for (int i = 0; i < kRememberedPositions; ++i) {
        const Position &p = m_ctx.store.get().place.remembered[i];
        // Each goto caption reads "left/top", for example "120/-5".
        m_ctx.menu.setText(QStringLiteral("goto%1").arg(i + 1),
                           QString::number(p.left) + u'/' + QString::number(p.top));
    }
}

void Placement::askAutoOffsets()
{
    const QString title = QStringLiteral("Смещение автопозиции");
    // Returns nullopt, after showing an error, for text that is not an integer or does not fit in
    // int16.
    auto ask = [&](const QString &prompt, std::int16_t current) -> std::optional<std::int16_t> {
        const QString text = m_ctx.prompts.inputBox(title, prompt, QString::number(current));
        const std::optional<int> v = tryStrToInt(text);
        const std::optional<std::int16_t> fitted = v ? toInt16(*v) : std::nullopt;
        if (!fitted)
            m_ctx.prompts.message(applicationTitle(), invalidIntegerMessage(text),
                                  MessageIcon::Error);
        return fitted;
    };
    const auto left = ask(QStringLiteral("Смещение влево на ... пикселей"),
                          m_ctx.store.get().place.autoOffsetLeft);
    // An invalid left offset stops before asking for the down offset.
    if (!left)
        return;
    m_ctx.store.update([&](ClockSettings &s) { s.place.autoOffsetLeft = *left; });
    const auto down = ask(QStringLiteral("Смещение вниз на ... пикселей"),
                          m_ctx.store.get().place.autoOffsetDown);
    // A bad down offset leaves the new left offset stored and skips the re-placement.
    if (!down)
        return;
    m_ctx.store.update([&](ClockSettings &s) { s.place.autoOffsetDown = *down; });
    placeAutomatically();
}

void Placement::toggleHide()
{
    const QString id = QStringLiteral("hide");
    if (!m_hidden) {
        m_hiddenFrom = m_strip.position();
        m_ctx.menu.setText(id, QStringLiteral("Отобразить"));
        m_hidden = true;
        // A strip already at the target never starts the timer, but still counts as hidden.
        m_slide = HideSlide(m_hiddenFrom, HideSlide::target(m_ctx.screenSize()));
        if (!m_slide.done())
            m_slideTimer.start();
        return;
    }
    // Showing again stops any slide in progress and jumps straight back.
    m_slideTimer.stop();
    m_ctx.menu.setText(id, QStringLiteral("Скрыть"));
    m_hidden = false;
    m_strip.moveTo(m_hiddenFrom);
}

void Placement::slideStep()
{
    // Several pixels per timer event keep the slide quick on wide screens
    // while each move is still one pixel per axis.
    for (int i = 0; i < 4 && !m_slide.done(); ++i)
        m_strip.moveTo(m_slide.step());
    // The timer stops as soon as the target is reached, even mid-batch.
    if (m_slide.done())
        m_slideTimer.stop();
}

} // namespace vremix::clock
