#pragma once

#include "clock/calc/ui/UnitConverterWindow.h"

#include <QObject>

#include <functional>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::calc {

// The menu's small calculators: "Калькулятор дат", "Countdown", the unit and
// currency converter, "Генератор паролей", "Таймер, секундомер" and
// "Бросить монетку".
class CalculatorTools : public QObject
{
    Q_OBJECT
public:
    CalculatorTools(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                    std::function<void(int)> showHelp, QObject *parent = nullptr);

    void tossCoin();

private:
    void showError(const QString &text);

    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    std::function<void(int)> m_showHelp;
    ChosenUnits m_chosenUnits; // kept while the program runs
};

} // namespace vremix::calc
