#pragma once

#include "common/platform/Shell.h"

namespace vremix {

// Programs are started directly (no shell parses the text); documents and
// addresses go to the desktop's default application.
class DesktopShell : public ShellService
{
public:
    bool open(const QString &target) override;
};

} // namespace vremix
