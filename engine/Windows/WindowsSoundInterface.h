// The sound back end on DirectSound: one secondary buffer per instance. A sound of at most four
// seconds is decoded once into a buffer cached for the sound and duplicated for every play; a
// longer one streams through a four-second ring refilled behind the play cursor.
#pragma once

#include "core/XMap.h"
#include "sound/SoundInterface.h"

#include "DirectSound.h"

struct DefSoundImportData;

// The cache is keyed by the sound's asset: a definition has no room for a pointer the stored
// format does not know.
struct SoundBufferKey
{
    XAsset* mpSound;
};

class WindowsSoundInterface : public SoundInterface
{
public:
    void SoundInterfaceInitForApp() override;
    void SoundInterfaceDisposeForApp() override;
    void SoundInterfaceAttach() override;
    bool SoundInterfacePlay(SoundInstance& instance, float pitch, float pan, float volume, bool loop,
                            int startPosition) override;
    bool SoundInterfaceIsBufferDone(SoundInstance& instance) override;
    void SoundInterfaceUpdate(SoundInstance& instance) override;
    void SoundSetVolume(SoundInstance& instance, float volume) override;
    void SoundInterfaceStop(SoundInstance& instance) override;
    int SoundInterfaceGetCurrentPosition(SoundInstance& instance) override;
    void SoundInterfaceFreeInstanceBuffer(SoundInstance& instance) override;
    void SoundInterfaceFreeSoundBuffer(XAsset* pSound) override;

private:
    IDirectSoundBuffer* DxSoundCreateBuffer(SoundInstance& instance, const DefSoundImportData* pSoundData,
                                            int startPosition);

    IDirectSound8* mpDirectSound = nullptr;   // null until attached, or without an audio device
    // Each cached buffer holds one reference for the cache and one per instance playing it.
    XMap<SoundBufferKey, IDirectSoundBuffer*> mSharedBuffers;
};

constexpr int SOUND_STREAM_SECONDS = 4;      // ring length; longer sounds stream
constexpr int SOUND_REFILL_MIN_BYTES = 8192;

void SoundInterfaceCreate();                 // sets gSoundInterface
LONG DxSoundVolumeFromFloat(float volume);   // hundredths of a decibel
