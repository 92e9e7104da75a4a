#pragma once

#include <QString>

namespace vremix::clock {

// The application title every box of the program carries.
QString applicationTitle();

} // namespace vremix::clock
