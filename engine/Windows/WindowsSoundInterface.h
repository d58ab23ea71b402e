// The sound back end: a software mixer over SDL2 audio.
#pragma once

#include "sound/SoundInterface.h"

class WindowsSoundInterface : public SoundInterface
{
};
