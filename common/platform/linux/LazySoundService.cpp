#include "common/platform/linux/LazySoundService.h"

#include <QApplication>
#include <QLibrary>

namespace vremix {

using CreateSoundService = SoundService *(*)(const QString &);

LazySoundService::LazySoundService(QString modulePath, QString soundFolder)
    : m_modulePath(std::move(modulePath)), m_soundFolder(std::move(soundFolder))
{
}

LazySoundService::~LazySoundService() = default;

QString LazySoundService::modulePath(const QString &programDir)
{
    return programDir + QStringLiteral("libvremix_sound.so");
}

void LazySoundService::play(const QStringList &pieces, std::function<void()> done)
{
    if (!m_service && !m_failed) {
        // The module stays loaded until the program ends: QLibrary keeps it.
        QLibrary module(m_modulePath);
        const auto create =
            reinterpret_cast<CreateSoundService>(module.resolve("vremixCreateSoundService"));
        if (create)
            m_service.reset(create(m_soundFolder));
        else
            qWarning("clock: no sound module (%s): %s", qPrintable(m_modulePath),
                     qPrintable(module.errorString()));
        m_failed = !m_service;
    }
    if (m_service) {
        m_service->play(pieces, std::move(done));
        return;
    }
    QApplication::beep();
    if (done)
        done();
}

void LazySoundService::stopAll()
{
    if (m_service)
        m_service->stopAll();
}

} // namespace vremix
