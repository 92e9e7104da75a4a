/*
 * Keeps the screen saver's settings in one of two places: xscreensaver's resource file when it
 * exists, else an INI store written in code page 1251. The existence check is made anew on every
 * call. Edits to the xscreensaver file go through rewrite, which parses the file, lets a callback
 * change the resources and saves the result atomically. Store writes go through writeStore, which
 * refuses any text the code page would lose. The shell and install path accessors bypass that
 * choice and always use the store.
 */
#include "common/platform/linux/ScreenSaverSettings.h"

#include "common/Cp1251.h"
#include "common/FileRead.h"
#include "common/IniFile.h"
#include "common/XScreenSaverResources.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vremix {

namespace {

constexpr QStringView kMarqueeSection = u"Screen Saver.Marquee";
constexpr QStringView kDesktopSection = u"Control Panel\\Desktop";
constexpr QStringView kWinlogonSection = u"Winlogon";
constexpr QStringView kSetupSection = u"Setup";

// Rejects C0 control characters and DEL. A newline, tab or carriage return anywhere in the text
// makes it fail.
bool hasControlCharacters(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// Programs in xscreensaver's list are mostly bare names found in its own
// folder of savers.
bool sameProgram(const QString &listed, const QString &chosen)
{
    if (listed == chosen)
        return true;
    const QFileInfo file(chosen);
    // Example: a listed "bouncingcow" matches a chosen "/usr/libexec/xscreensaver/bouncingcow",
    // because the names agree and the folder ends in /xscreensaver. A listed "/opt/bouncingcow"
    // matches only that identical path.
    return !listed.contains(u'/') && listed == file.fileName() &&
           file.absolutePath().endsWith(QLatin1String("/xscreensaver"));
}

} // namespace

ScreenSaverSettings::ScreenSaverSettings(QString xscreensaverFile, QString platformStoreFile)
    : m_xscreensaverFile(std::move(xscreensaverFile)), m_storeFile(std::move(platformStoreFile))
{
}

bool ScreenSaverSettings::usesXScreenSaver() const
{
    return QFileInfo::exists(m_xscreensaverFile);
}

bool ScreenSaverSettings::rewrite(const std::function<bool(XScreenSaverResources &)> &change) const
{
    const FileRead read = readRegularFile(m_xscreensaverFile, kMaxFileSize);
    // Any status other than Ok stops here, before change runs, so the file is never written from a
    // failed read.
    if (read.status != FileRead::Status::Ok)
        return false;
    XScreenSaverResources resources(read.bytes);
    if (!change(resources))
        return false;
    const QByteArray text = resources.text();
    // A change that leaves the text as it was skips the write, so a no-op edit does not touch the
    // file.
    if (text == read.bytes)
        return true;
    // QSaveFile writes to a temporary file and replaces the original only on commit. Cancelling
    // after a failed or short write leaves the old file whole.
    QSaveFile out(m_xscreensaverFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool ScreenSaverSettings::writeStore(QStringView section, QStringView key,
                                     const QString &value) const
{
    // The store is in code page 1251: a value it cannot hold is not written
    // half lost.
    if (fromCp1251(toCp1251(value)) != value)
        return false;
    // mkpath's result is not checked here; only store.save() decides the answer.
    QDir().mkpath(QFileInfo(m_storeFile).absolutePath());
    IniFile store(m_storeFile);
    store.writeString(section, key, value);
    return store.save();
}

QString ScreenSaverSettings::readStore(QStringView section, QStringView key,
                                       const QString &def) const
{
    return IniFile(m_storeFile).readString(section, key, def);
}

bool ScreenSaverSettings::setMarqueeText(const QString &text)
{
    // With xscreensaver the text goes, escaped, into its textLiteral resource; otherwise it goes
    // into the store's Text key.
    if (usesXScreenSaver()) {
        return rewrite([&text](XScreenSaverResources &r) {
            r.setRawValue("textLiteral", XScreenSaverResources::escape(text));
            return true;
        });
    }
    return writeStore(kMarqueeSection, u"Text", text);
}

QString ScreenSaverSettings::saverProgram() const
{
    if (!usesXScreenSaver())
        return readStore(kDesktopSection, u"SCRNSAVE.EXE", QStringLiteral("none"));
    const FileRead read = readRegularFile(m_xscreensaverFile, kMaxFileSize);
    if (read.status != FileRead::Status::Ok)
        return QString();
    const XScreenSaverResources r(read.bytes);
    // A missing mode reads as random. The value is unescaped and trimmed before it is compared.
    const QString mode =
        XScreenSaverResources::unescape(r.rawValue("mode").value_or("random")).trimmed();
    if (mode == u"off")
        return QStringLiteral("none");
    if (mode != u"one")
        return mode;
    const QList<XScreenSaverResources::Program> list = r.programs();
    bool ok = false;
    // In mode one, selected is an index into the program list, and a missing value means 0. An
    // index that is not a number or is out of range returns "one" instead of a program. Example:
    // with three programs, selected 3 returns "one".
    const int selected = r.rawValue("selected").value_or("0").toInt(&ok);
    if (!ok || selected < 0 || selected >= list.size())
        return mode;
    return list[selected].program();
}

bool ScreenSaverSettings::setSaverProgram(const QString &program)
{
    if (!usesXScreenSaver())
        return writeStore(kDesktopSection, u"SCRNSAVE.EXE", program);
    // Only on the xscreensaver path does an empty program switch the saver off. The store path
    // above writes an empty value as given.
    if (program.isEmpty())
        return disableSaver();
    // A line break would end the entry; it is no file name a person chose.
    if (hasControlCharacters(program))
        return false;
    return rewrite([&program](XScreenSaverResources &r) {
        const QList<XScreenSaverResources::Program> list = r.programs();
        qsizetype index = -1;
        // The first matching entry wins; the loop stops as soon as index is set.
        for (qsizetype i = 0; i < list.size() && index < 0; ++i) {
            if (sameProgram(list[i].program(), program))
                index = i;
        }
        if (index < 0) {
            // Savers draw on the window xscreensaver gives them with -root;
            // the path is quoted, as xscreensaver hands the line to /bin/sh.
            r.appendProgram(XScreenSaverResources::escape(
                QString::fromUtf8(XScreenSaverResources::shellQuote(program) + " -root")));
            // The appended entry sits at the old list's size, because list is a copy taken before
            // appendProgram.
            index = list.size();
        } else if (!list[index].enabled) {
            // A switched-off saver is switched on, or mode one would skip it.
            r.enableProgram(index);
        }
        // selected and mode are written even when the saver was already chosen. rewrite then skips
        // saving if the text came out the same.
        r.setRawValue("selected", QByteArray::number(index));
        r.setRawValue("mode", "one");
        return true;
    });
}

bool ScreenSaverSettings::disableSaver()
{
    if (!usesXScreenSaver())
        return writeStore(kDesktopSection, u"SCRNSAVE.EXE", QStringLiteral("none"));
    return rewrite([](XScreenSaverResources &r) {
        // Only mode changes. selected and the list stay, so switching mode back to one selects the
        // same saver again.
        r.setRawValue("mode", "off");
        return true;
    });
}

QString ScreenSaverSettings::shell() const
{
    return readStore(kWinlogonSection, u"Shell", QStringLiteral("Нету"));
}

bool ScreenSaverSettings::setShell(const QString &program)
{
    return writeStore(kWinlogonSection, u"Shell", program);
}

QString ScreenSaverSettings::installPath() const
{
    return readStore(kSetupSection, u"SourcePath", QString());
}

bool ScreenSaverSettings::setInstallPath(const QString &folder)
{
    return writeStore(kSetupSection, u"SourcePath", folder);
}

} // namespace vremix
