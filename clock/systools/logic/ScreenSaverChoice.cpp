/*
 * Supplies the fixed texts of the screen-saver window and cuts a chosen path down to its folder.
 */
#include "clock/systools/logic/ScreenSaverChoice.h"

namespace vremix::systools {

QString screenSaverFileFilter()
{
    return QStringLiteral("Все файлы (*);;Программы (*.sh *.py *.AppImage *.exe *.com *.bat);;"
                          "Заставки (*.scr)");
}

QString installFolderOf(const QString &path)
{
    // Takes the later of '/' and '\', so "C:\x/y.scr" gives "C:\x/"; with neither, cut is -1 and
    // the result empty.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.left(cut + 1);
}

QString windowsOnlyToolTip()
{
    return QStringLiteral("Действует только в Windows: здесь значение лишь хранится в настройках "
                          "платформы (~/.config/Vremix/platform.ini)");
}

} // namespace vremix::systools
