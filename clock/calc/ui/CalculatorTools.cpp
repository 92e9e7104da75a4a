/*
 * Registers menu actions that open the small tool windows through the tool host, plus one that
 * tosses a coin. Each action gives the host a factory lambda that builds its window from the
 * shared clock context. Windows that save settings get callbacks that route writes through the
 * settings store's writeKeys. Errors from any window come back to showError and are shown as an
 * error message box. Every lambda captures this, so the object has to outlive its bindings and the
 * factories.
 */
#include "clock/calc/ui/CalculatorTools.h"

#include "clock/calc/logic/Countdown.h"
#include "clock/calc/ui/CountdownWindow.h"
#include "clock/calc/ui/DateCalculatorWindow.h"
#include "clock/calc/ui/PasswordWindow.h"
#include "clock/calc/ui/StopwatchWindow.h"
#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/DesktopNotice.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/Speech.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "common/Prompts.h"
#include "common/platform/Sound.h"

#include <QRandomGenerator>

namespace vremix::calc {

CalculatorTools::CalculatorTools(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                                 std::function<void(int)> showHelp, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_showHelp(std::move(showHelp))
{
    clock::MenuBinder &menu = m_ctx.menu;
    menu.bind(QStringLiteral("dateCalculator"), [this] {
        // The date calculator starts from the clock context's current date, taken when the window
        // is built.
        m_tools.open(DateCalculatorWindow::windowName(),
                     [this] { return new DateCalculatorWindow(m_ctx.now().date(), m_showHelp); });
    });
    menu.bind(QStringLiteral("countdown"), [this] {
        m_tools.open(CountdownWindow::windowName(), [this] {
            // The countdown gets a function for today rather than a fixed date, the saved dates
            // read from the settings file, and a callback that writes the changed dates back.
            return new CountdownWindow([this] { return m_ctx.now().date(); }, m_ctx.display,
                                       readCountdownDates(m_ctx.store.readFile()),
                                       [this](const std::array<QDate, kCountdownDates> &dates) {
                                           m_ctx.store.writeKeys([&dates](IniFile &ini) {
                                               writeCountdownDates(ini, dates);
                                           });
                                       });
        });
    });
    menu.bind(QStringLiteral("units"), [this] {
        m_tools.open(UnitConverterWindow::windowName(), [this] {
            // The converter gets the units file delivered with the program, m_chosenUnits held by
            // this object rather than by the window, the currency rates from the settings file and
            // the display's decimal separator.
            return new UnitConverterWindow(
                m_ctx.profile.deliveredFile(u"Edenici.ini"), m_chosenUnits,
                readCurrencyRates(m_ctx.store.readFile()), m_ctx.display.decimalSeparator,
                [this](const std::function<void(IniFile &)> &write) {
                    m_ctx.store.writeKeys(write);
                },
                [this](const QString &text) { showError(text); }, m_showHelp);
        });
    });
    menu.bind(QStringLiteral("passwords"), [this] {
        m_tools.open(PasswordWindow::windowName(), [this] {
            return new PasswordWindow(
                {}, [this](const QString &text) { showError(text); }, m_showHelp);
        });
    });
    menu.bind(QStringLiteral("timer"), [this] {
        m_tools.open(StopwatchWindow::windowName(), [this] {
            return new StopwatchWindow(
                [this] {
                    // When the countdown ends, a chime plays and noticeOrBox gets the title, the
                    // text and a lambda that shows them as an information message box.
                    m_ctx.platform.sound->play({clock::chimePiece()});
                    const QString title = QStringLiteral("Таймер");
                    const QString text = QStringLiteral("Обратный отсчет окончен!");
                    clock::noticeOrBox(m_ctx, this, title, text, [this, title, text] {
                        m_ctx.prompts.message(title, text, MessageIcon::Information, true);
                    });
                },
                [this](const QString &text) { showError(text); });
        });
    });
    menu.bind(QStringLiteral("coin"), [this] { tossCoin(); });
}

void CalculatorTools::tossCoin()
{
    // The system's random source: two tosses in one second may differ.
    m_ctx.prompts.message(clock::applicationTitle(),
                          coinSide(QRandomGenerator::system()->generate()));
}

void CalculatorTools::showError(const QString &text)
{
    m_ctx.prompts.message(clock::applicationTitle(), text, MessageIcon::Error);
}

} // namespace vremix::calc
