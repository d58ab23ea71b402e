#include "Sound.h"

#include "SoundInterface.h"

SoundInterface* gSoundInterface = nullptr;

// Nothing to do until this module is built; the start-up and frame order already call it.
void SoundInitForApp() {}
void SoundDisposeForApp() {}
void SoundUpdate() {}
void SoundDisposeForGame() {}

DataId SoundPlay(XAsset*)
{
    return DATAID_NULL;
}
