/*
 * Binds the menu actions for the expression and network calculators and for spelling the clipboard
 * in words. The two windows open through the tool host, with factories built from the clock
 * context. The word actions share replaceClipboard, which converts the clipboard text and writes
 * the result back, or shows the conversion error and leaves the clipboard as it was.
 */
#include "clock/calc/ui/Calculators.h"

#include "clock/calc/logic/NumberWords.h"
#include "clock/calc/ui/CalculatorWindow.h"
#include "clock/calc/ui/NetworkCalculatorWindow.h"
#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "common/NumberText.h"
#include "common/Prompts.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vremix::calc {

Calculators::Calculators(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                         std::function<void(int)> showHelp, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_showHelp(std::move(showHelp))
{
    clock::MenuBinder &menu = m_ctx.menu;
    menu.bind(QStringLiteral("calculator"), [this] { openCalculator(); });
    menu.bind(QStringLiteral("netCalculator"), [this] { openNetworkCalculator(); });
    menu.bind(QStringLiteral("integerWords"), [this] { integerToWords(); });
    // Both currencies use the same conversion; only the mark written after the whole part differs.
    menu.bind(QStringLiteral("sumRub"), [this] { sumToWords(QStringLiteral("руб.")); });
    menu.bind(QStringLiteral("sumUah"), [this] { sumToWords(QStringLiteral("грн.")); });
}

void Calculators::openCalculator()
{
    m_tools.open(CalculatorWindow::windowName(), [this] {
        return new CalculatorWindow(m_ctx.display.decimalSeparator, m_showHelp);
    });
}

void Calculators::openNetworkCalculator()
{
    m_tools.open(NetworkCalculatorWindow::windowName(),
                 [this] { return new NetworkCalculatorWindow(m_ctx.prompts, m_showHelp); });
}

void Calculators::integerToWords()
{
    replaceClipboard([](const QString &text) { return integerInWords(text); });
}

void Calculators::sumToWords(const QString &currency)
{
    // Capturing currency by reference is enough because replaceClipboard calls the lambda before
    // sumToWords returns.
    replaceClipboard([&currency](const QString &text) { return sumInWords(text, currency); });
}

void Calculators::replaceClipboard(const std::function<QString(const QString &)> &convert)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    QString words;
    try {
        words = convert(clipboard->text());
    } catch (const ConvertError &e) {
        m_ctx.prompts.message(clock::applicationTitle(), e.message(), MessageIcon::Error);
        return;
    }
    clipboard->setText(words);
}

} // namespace vremix::calc
