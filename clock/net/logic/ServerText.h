#pragma once

#include <QString>

namespace vremix::net {

// A server's own words as a message may show them: control characters, bytes
// that did not decode and the like become "?", blanks run together. A server
// that sends garbage would otherwise put escape sequences and NULs into a box.
QString readableServerText(const QString &text);

} // namespace vremix::net
