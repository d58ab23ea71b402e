// The sound back end behind one interface; the Windows entry creates the object.
#pragma once

class SoundInterface
{
public:
    virtual ~SoundInterface() = default;
    virtual void SoundInterfaceAttach() = 0;   // once the main window exists
};

extern SoundInterface* gSoundInterface;
