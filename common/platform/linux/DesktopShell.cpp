/*
 * Opens what a user typed: an executable file or a program found on PATH is started detached, and
 * any other existing path or URL goes to the desktop's default handler. Empty text and anything
 * else give false.
 */
#include "common/platform/linux/DesktopShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace vremix {

bool DesktopShell::open(const QString &target)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return false;
    const QFileInfo info(text);
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), {});
    if (info.exists())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    // A one-letter scheme is refused, so text like "c:name" is not taken as a URL and goes on to
    // the PATH lookup.
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1)
        return QDesktopServices::openUrl(url);
    // A bare program name is looked up along PATH, as the old shell did.
    const QString program = QStandardPaths::findExecutable(text);
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

} // namespace vremix
