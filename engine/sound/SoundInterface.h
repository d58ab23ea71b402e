// The sound back end behind one interface; the Windows entry creates the object before
// start-up and the front end deletes it at shutdown. The base plays nothing.
#pragma once

struct SoundInstance;
struct XAsset;

class SoundInterface
{
public:
    virtual ~SoundInterface() = default;    // deleted through this base
    virtual void SoundInterfaceInitForApp() {}
    virtual void SoundInterfaceDisposeForApp() {}
    virtual void SoundInterfaceAttach() {}  // once the main window exists
    // Pitch is a frequency factor, pan 0 (left) .. 1 (right), volume 0..1, the start a byte
    // position in the decoded data; false when the sound cannot play.
    virtual bool SoundInterfacePlay(SoundInstance&, float pitch, float pan, float volume, bool loop, int startPosition)
    {
        (void)pitch, (void)pan, (void)volume, (void)loop, (void)startPosition;
        return false;
    }
    virtual bool SoundInterfaceIsBufferDone(SoundInstance&) { return false; }
    virtual void SoundInterfaceUpdate(SoundInstance&) {}   // refills a streamed instance
    virtual void SoundSetVolume(SoundInstance&, float volume) { (void)volume; }
    virtual void SoundInterfaceStop(SoundInstance&) {}
    virtual int SoundInterfaceGetCurrentPosition(SoundInstance&) { return 0; }
    virtual void SoundInterfaceFreeInstanceBuffer(SoundInstance&) {}
    virtual void SoundInterfaceFreeSoundBuffer(XAsset*) {}   // the sound's cached buffer
};

extern SoundInterface* gSoundInterface;
