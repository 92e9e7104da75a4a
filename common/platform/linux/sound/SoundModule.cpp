// The entry point of the sound module: the program loads it the first time it
// plays something, so an idle clock never maps Qt Multimedia.
#include "common/platform/linux/sound/QtSoundService.h"

extern "C" Q_DECL_EXPORT vremix::SoundService *vremixCreateSoundService(const QString &soundFolder)
{
    return new vremix::QtSoundService(soundFolder);
}
