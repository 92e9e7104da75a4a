#pragma once

#include "common/Profile.h"
#include "common/platform/Sound.h"

#include <QString>

#include <memory>

namespace vremix {

// Stands for the Qt Multimedia sound service, which lives in a module of its
// own and is loaded on the first play: most of the time the clock is silent,
// and the multimedia libraries would only cost memory. When the module cannot
// be loaded, the desktop bell marks each sequence.
class LazySoundService : public SoundService
{
public:
    LazySoundService(QString modulePath, QString soundFolder);
    ~LazySoundService() override;

    void play(const QStringList &pieces, std::function<void()> done = {}) override;
    void stopAll() override;
    bool isLoaded() const { return m_service != nullptr; }

    // The module beside the program.
    static QString modulePath(const Profile &profile);

private:
    QString m_modulePath;
    QString m_soundFolder;
    std::unique_ptr<SoundService> m_service;
    bool m_failed = false;
};

} // namespace vremix
