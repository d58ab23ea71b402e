// The sound back end: a software mixer over SDL2 audio.
#pragma once

#include "sound/SoundInterface.h"

class WindowsSoundInterface : public SoundInterface
{
public:
    void SoundInterfaceAttach() override {}   // no device until this back end is built
};
