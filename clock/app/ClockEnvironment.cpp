/*
 * Builds the real desktop ClockEnvironment by copying the profile, prompts and platform services
 * and filling each hook with a lambda over Qt's cursor, dialogs, system clock, style metrics and
 * primary screen. Each hook asks Qt when it is called, not when it is built.
 */
#include "clock/app/ClockEnvironment.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFontDialog>
#include <QScreen>
#include <QStyle>

namespace vremix::clock {

ClockEnvironment ClockEnvironment::desktop(const Profile &profile, Prompts &prompts,
                                           const PlatformServices &platform)
{
    ClockEnvironment env;
    env.profile = profile;
    env.prompts = &prompts;
    env.platform = platform;
    env.cursorPos = [] { return QCursor::pos(); };
    env.chooseFont = [](const QFont &current) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, nullptr, QStringLiteral("Шрифт"),
                                             QFontDialog::ScalableFonts);
        // QFontDialog::getFont sets ok to false on cancel, and that becomes nullopt.
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    env.chooseColor = [](const QColor &current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, nullptr, QStringLiteral("Цвет"));
        // QColorDialog::getColor returns an invalid colour on cancel, so an invalid colour stands
        // for cancellation.
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    env.now = [] { return QDateTime::currentDateTime(); };
    env.captionButtonWidth = []() -> std::optional<int> {
        // Caption buttons are square: as wide as the caption bar is high.
        const int h = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // A zero or negative caption bar height counts as unknown.
        if (h <= 0)
            return std::nullopt;
        return h;
    };
    env.screenSize = [] {
        const QScreen *s = QGuiApplication::primaryScreen();
        // Without a primary screen the size falls back to 1024×768.
        return s ? s->geometry().size() : QSize(1024, 768);
    };
    return env;
}

} // namespace vremix::clock
