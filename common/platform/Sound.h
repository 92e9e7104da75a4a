#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vremix {

// WAV pieces played by bare file name. A sequence plays its pieces one after
// another, after every sequence asked for before it, and never blocks the
// caller; `done` runs on the GUI thread when the last piece has ended.
class SoundService
{
public:
    virtual ~SoundService() = default;
    virtual void play(const QStringList &pieces, std::function<void()> done = {}) = 0;
    // Stops what plays and forgets what waits, without calling back: the
    // program is ending and nothing may keep it alive.
    virtual void stopAll() = 0;
};

// The file a bare sound name stands for: the first folder holding a file of
// that name, compared without regard to letter case; empty when none does.
QString findSoundFile(const QString &bareName, const QStringList &folders);

} // namespace vremix
