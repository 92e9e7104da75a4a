/*
 * Holds the clock's settings in memory after a load from the INI file and writes them back on
 * save. Features can also read or write single keys of the same file directly through readFile and
 * writeKeys. A save first runs every hook so live state reaches the settings, then merges the
 * settings into a fresh read of the file, and last runs the companion writers.
 */
#include "clock/core/logic/SettingsStore.h"

#include "clock/core/logic/SettingsTable.h"
#include "common/IniFile.h"

namespace vremix::clock {

SettingsStore::SettingsStore(QString path, QObject *parent)
    : QObject(parent), m_path(std::move(path)), m_settings(defaultSettings())
{
}

void SettingsStore::load()
{
    const IniFile ini(m_path);
    m_loadProblem = ini.readProblem();
    m_settings = loadSettings(ini);
    // Listeners hear changed() after every load, including one that fell back to the defaults.
    emit changed();
}

void SettingsStore::addSaveHook(std::function<void(ClockSettings &)> hook)
{
    m_saveHooks.push_back(std::move(hook));
}

void SettingsStore::addCompanionFile(std::function<bool()> save)
{
    m_companions.push_back(std::move(save));
}

bool SettingsStore::save()
{
    for (const auto &hook : m_saveHooks)
        hook(m_settings);
    // Read again from disk, so keys other features wrote meanwhile survive.
    IniFile ini(m_path);
    storeSettings(m_settings, ini);
    bool ok = ini.save();
    if (!ok)
        qWarning("clock: the settings file could not be written");
    for (const auto &companion : m_companions)
        ok = companion() && ok;
    return ok;
}

IniFile SettingsStore::readFile() const
{
    return IniFile(m_path);
}

bool SettingsStore::writeKeys(const std::function<void(IniFile &)> &write)
{
    IniFile ini(m_path);
    write(ini);
    return ini.save();
}

} // namespace vremix::clock
