#pragma once

#include "clock/organizer/logic/Notebook.h"

#include <QObject>

#include <functional>

namespace vremix {
class BlockCrypt;
}

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::organizer {

// The menu's "Записи" (Ctrl+Z): the notebook. Its password options last as
// long as the program runs, across openings of the window.
class Notebook : public QObject
{
    Q_OBJECT
public:
    Notebook(const clock::ClockContext &ctx, clock::ToolWindowHost &tools, BlockCrypt &crypt,
             std::function<void(int)> showHelp, QObject *parent = nullptr);

    void open();
    const SecretPasswords &passwords() const { return m_passwords; }

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    BlockCrypt &m_crypt;
    std::function<void(int)> m_showHelp;
    SecretPasswords m_passwords;
};

} // namespace vremix::organizer
