// The sound back end behind one interface; the Windows entry creates the object.
#pragma once

class SoundInterface
{
public:
    virtual ~SoundInterface() = default;
};

extern SoundInterface* gSoundInterface;
