#pragma once

#include <QString>

namespace vremix {

// Opens a program, document or web address the way the desktop does.
class ShellService
{
public:
    virtual ~ShellService() = default;
    // The whole text names one thing to open; it is never handed to a shell.
    virtual bool open(const QString &target) = 0;
};

} // namespace vremix
