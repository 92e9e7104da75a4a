#pragma once

#include <QByteArray>
#include <QString>

namespace vremix::test {

// Whole-file helpers for fixtures; paths are inside a test's temporary folder.
QByteArray readAll(const QString &path);
void writeAll(const QString &path, const QByteArray &bytes);

} // namespace vremix::test
