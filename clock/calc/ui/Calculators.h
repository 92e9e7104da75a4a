#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::calc {

// The calculators of the clock's menu: the expression calculator and the
// network calculator windows, and the three commands that turn a number on
// the clipboard into words.
class Calculators : public QObject
{
    Q_OBJECT
public:
    Calculators(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                std::function<void(int)> showHelp, QObject *parent = nullptr);

    void openCalculator();
    void openNetworkCalculator();
    // The clipboard's text in words; a character that is no digit is
    // reported and leaves the clipboard as it was.
    void integerToWords();
    void sumToWords(const QString &currency);

private:
    void replaceClipboard(const std::function<QString(const QString &)> &convert);

    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    std::function<void(int)> m_showHelp;
};

} // namespace vremix::calc
