#pragma once

#include <QString>

namespace vremix::systools {

// The rules of the window "Выбор заставки, оболочки, пути ".

// The file dialog's filters in Qt's form. Programs on Linux mostly have no
// extension at all, so every file comes first.
QString screenSaverFileFilter();

// The folder part of a chosen path with its separator ('/' or '\') at the
// end; empty when the path names no folder.
QString installFolderOf(const QString &path);

// The tooltip of the shell's and the path's controls where they change nothing.
QString windowsOnlyToolTip();

} // namespace vremix::systools
