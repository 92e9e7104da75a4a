/*
 * Plays sound pieces through a module loaded on the first play() with the sound folder. If the
 * module cannot load, a warning is logged once and each play beeps instead.
 */
#include "common/platform/linux/LazySoundService.h"

#include "common/platform/linux/ModuleFactory.h"

#include <QApplication>

namespace vremix {

using CreateSoundService = SoundService *(*)(const QString &);

LazySoundService::LazySoundService(QString modulePath, QString soundFolder)
    : m_modulePath(std::move(modulePath)), m_soundFolder(std::move(soundFolder))
{
}

LazySoundService::~LazySoundService() = default;

QString LazySoundService::modulePath(const Profile &profile)
{
    return profile.moduleFile(u"libvremix_sound.so");
}

void LazySoundService::play(const QStringList &pieces, std::function<void()> done)
{
    if (!m_service && !m_failed) {
        QString problem;
        if (const auto create = moduleFactory<CreateSoundService>(
                m_modulePath, "vremixCreateSoundService", &problem))
            m_service.reset(create(m_soundFolder));
        else
            qWarning("clock: no sound module (%s): %s", qPrintable(m_modulePath),
                     qPrintable(problem));
        // m_failed stops later calls from retrying the load.
        m_failed = !m_service;
    }
    if (m_service) {
        m_service->play(pieces, std::move(done));
        return;
    }
    // This fallback calls done at once, inside play().
    QApplication::beep();
    if (done)
        done();
}

void LazySoundService::stopAll()
{
    // Does nothing while no module has been loaded.
    if (m_service)
        m_service->stopAll();
}

} // namespace vremix
