/*
 * Turns play requests into pooled instances and drives the back end that makes them heard. A
 * request is filled in by SoundInitParams, tested against the sound's limits, given a slot and
 * handed to the back end. SoundUpdate then sends volume changes, ends finished fades and frees an
 * instance once the back end reports its buffer done. Stopping only halts an instance, so its slot
 * stays taken until such an update or SoundDisposeForGame. The pool and the volumes live in one
 * SoundAppData block made by SoundInitForApp, which needs gSoundInterface set beforehand.
 */
#include "Sound.h"

#include "SoundInterface.h"
#include "SoundOgg.h"

#include "Editor/SoundImport.h"
#include "app/App.h"
#include "app/GameState.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/SoundSchema.h"
#include "math/Rand.h"
#include "math/Scalar.h"
#include "math/XCurve.h"
#include "math/XWeightedArray.h"

#include <cmath>
#include <cstring>
#include <new>

SoundInterface* gSoundInterface = nullptr;   // made by the Windows entry, deleted by SoundDisposeForApp

// Null before SoundInitForApp and after SoundDisposeForApp; the code that reaches the pool or the
// volumes does not check it.
static SoundAppData* gpSoundAppData = nullptr;

constexpr float SOUND_CENTRE_PAN = 0.5f;

// The sound type's detach releases the buffer the back end cached for the sound.
static const bool sSoundTypeRegistered = [] {
    AssetRegistrySetOperations(ASSET_TYPE_SOUND, AssetTypeOps{nullptr, SoundAssetDetach, SoundImportFromSource, nullptr});
    return true;
}();

static int sNow()
{
    return GameGetTotalTime();
}

static SoundInstance* sInstanceFromId(DataId id)
{
    return DataArrayTryToGet(&gpSoundAppData->mInstances, id);
}

// Matches the requested sound or the permutation that plays, so stopping a permutation's asset
// also reaches instances started through its parent.
static bool sInstanceIsOf(const SoundInstance* pInstance, const XAsset* pSound)
{
    return pInstance->mPlayedSound == pSound || pInstance->mSound == pSound;
}

// Runs fn on every live instance in pool order; fn may free the instance it is given.
template <typename Fn>
static void sForEachInstance(Fn fn)
{
    DataId id = DataArrayFirstId(&gpSoundAppData->mInstances);
    // The id moves on before fn runs, which is what lets fn free its instance.
    while (id != DATAID_NULL)
        fn(DataArrayNextItemById(&gpSoundAppData->mInstances, &id));
}

// Silences the instance but keeps its slot and buffer; a later sInstanceUpdate frees them once the
// back end reports the buffer done.
static void sInstanceHalt(SoundInstance* pInstance)
{
    gSoundInterface->SoundInterfaceStop(*pInstance);
    pInstance->mPlaying = 0;
}

// ---- life cycle

void SoundInitForApp()
{
    XASSERT(gpSoundAppData == NULL);
    gpSoundAppData = new (XAllocZero(sizeof(SoundAppData))) SoundAppData();
    DataArrayInitialize(&gpSoundAppData->mInstances, SOUND_MAX_INSTANCES, "SoundInstances");
    gpSoundAppData->mEffectsVolume = SOUND_CLASS_VOLUME;
    gpSoundAppData->mMusicVolume = SOUND_CLASS_VOLUME;
    gpSoundAppData->mFocusVolume = 1.0f;
    XASSERT(gSoundInterface);
    gSoundInterface->SoundInterfaceInitForApp();
}

// Instances left from outside a game go before the back end that holds their buffers.
void SoundDisposeForApp()
{
    SoundDisposeForGame();
    gSoundInterface->SoundInterfaceDisposeForApp();
    delete gSoundInterface;
    gSoundInterface = nullptr;
    // The block was built by placement new, so its destructor is called by hand before the memory
    // goes back.
    gpSoundAppData->~SoundAppData();
    XAllocFree(gpSoundAppData, sizeof(SoundAppData));
    gpSoundAppData = nullptr;
}

void SoundDisposeForGame()
{
    // SoundInstanceFree does not stop the back end, so a halting pass over the whole pool comes
    // first.
    sForEachInstance(sInstanceHalt);
    sForEachInstance(SoundInstanceFree);
}

// ---- volume

static float sFadeFactor(const SoundInstance* pInstance)
{
    if (!pInstance->mFading)
        return 1.0f;
    int elapsed = WrapSubInt(sNow(), pInstance->mFadeStartTime);
    // Tested before the curve, so a duration of 0 means silence at once and the curve gets no
    // empty range.
    if (elapsed >= pInstance->mFadeDuration)
        return 0.0f;
    // A 500 ms fade begun at 1000 gives 0.75 at 1125, with 125 of 500 ms elapsed.
    return XCurveEvalFloat(0, pInstance->mFadeDuration, elapsed, 1.0f, 0.0f, XCURVE_LINEAR);
}

// Both definitions' volumes are multiplied in, so a sound that plays its own samples has its
// volume applied twice: 0.5 counts as 0.25. The clamp keeps the product in the 0..1 range the back
// end takes.
static float sInstanceComputeVolume(const SoundInstance* pInstance)
{
    float classVolume = pInstance->mMusic ? gpSoundAppData->mMusicVolume : gpSoundAppData->mEffectsVolume;
    float volume = classVolume * SoundGetDef(pInstance->mSound)->volume * SoundGetDef(pInstance->mPlayedSound)->volume;
    return Clamp01(volume * gpSoundAppData->mFocusVolume * sFadeFactor(pInstance));
}

// Instances already playing pick up the new values at the next SoundUpdate.
void SoundSetVolumes(float effectsVolume, float musicVolume)
{
    gpSoundAppData->mEffectsVolume = effectsVolume;
    gpSoundAppData->mMusicVolume = musicVolume;
}

SoundAppData* SoundGetAppData()
{
    return gpSoundAppData;
}

// ---- update

static void sInstanceUpdate(SoundInstance* pInstance)
{
    // A finished fade halts the sound here; its slot is freed by a later update, which no longer
    // enters this branch because mPlaying is 0.
    if (pInstance->mPlaying && pInstance->mFading &&
        WrapSubInt(sNow(), pInstance->mFadeStartTime) >= pInstance->mFadeDuration)
    {
        sInstanceHalt(pInstance);
        return;
    }
    float volume = sInstanceComputeVolume(pInstance);
    // An exact compare is enough: unchanged inputs give the same float, so a steady sound costs no
    // call.
    if (volume != pInstance->mVolume)
    {
        pInstance->mVolume = volume;
        gSoundInterface->SoundSetVolume(*pInstance, volume);
    }
    gSoundInterface->SoundInterfaceUpdate(*pInstance);
    // Halted instances get this far too, and this is where their slots are given back.
    if (gSoundInterface->SoundInterfaceIsBufferDone(*pInstance))
    {
        pInstance->mPlaying = 0;
        SoundInstanceFree(pInstance);
    }
}

void SoundUpdate()
{
    float step = AppIsActive() ? SOUND_FOCUS_STEP : -SOUND_FOCUS_STEP;
    // The clamp stops the fade at its ends: a step down from 0.02 gives 0, not -0.02. Stepping
    // before the instance pass lets this frame's volumes use the new value.
    gpSoundAppData->mFocusVolume = Clamp01(gpSoundAppData->mFocusVolume + step);
    sForEachInstance(sInstanceUpdate);
}

// ---- playing

// The sound itself when it has samples, then its permutations; entries beyond the list's
// capacity and empty ones are left out, so a stored definition cannot overrun it.
static XAsset* sPickPlayedSound(XAsset* pSound, const Sound* pDef)
{
    if (pDef->permutationCount == 0)
        return pSound;
    // Every candidate enters with weight 1, so own samples and three filled permutations make four
    // equal entries.
    XWeightedItem items[MAX_PERMUTATIONS];
    int pickCount = 0;
    if (pDef->pSoundImportData != nullptr)
        items[pickCount++] = XWeightedItem{(intptr_t)pSound, 1};
    // The limit is on entries taken, so at most 31 permutations fit when the sound's own samples
    // hold the first one.
    for (int i = 0; i < pDef->permutationCount && pickCount < MAX_PERMUTATIONS; i++)
    {
        if (pDef->permutation[i].soundasset != nullptr)
            items[pickCount++] = XWeightedItem{(intptr_t)pDef->permutation[i].soundasset, 1};
    }
    // Own samples count as one expected entry: with them and four permutations, one of them empty,
    // 4 is less than 5 and the message appears.
    if (pickCount < (pDef->pSoundImportData != nullptr) + pDef->permutationCount)
        XDebugPrintf("sound %s: permutations left out of the pick", AssetGetPath(pSound).CStr());
    // With no candidate at all the requested sound itself is returned.
    return pickCount > 0 ? (XAsset*)XWeightedArrayPick(items, pickCount)->mItem : pSound;
}

// The random choices are made here and not at play time, so params that are kept replay the same
// permutation and pitch.
void SoundInitParams(XAsset* pSound, SoundParams& params)
{
    const Sound* pDef = SoundGetDef(pSound);
    params = SoundParams{};
    params.mSound = pSound;
    params.mPlayedSound = sPickPlayedSound(pSound, pDef);
    // The draw starts at 0, so a positive range only raises the pitch. A range of 0 takes no
    // random number.
    params.mPitch = pDef->pitchRange == 0.0f ? 0.0f : RandFloatRange(0.0f, pDef->pitchRange);
}

static bool sPlayIsAdmitted(const SoundParams& params, int now)
{
    const Sound* pDef = SoundGetDef(params.mSound);
    int playing = 0;
    bool overlaps = false;
    sForEachInstance([&](SoundInstance* pInstance) {
        if (!pInstance->mPlaying)
            return;
        // The count looks at the requested sound alone, while the overlap test also catches
        // different requests that drew the same permutation.
        playing += pInstance->mSound == params.mSound;
        bool sameSound = pInstance->mPlayedSound == params.mPlayedSound || pInstance->mSound == params.mSound;
        // With minOverlapTime 100 and a start at 1000, a request at 1060 is refused and one at
        // 1100 passes.
        bool recent = WrapSubInt(now, pInstance->mStartTime) < pDef->minOverlapTime;
        overlaps |= sameSound && pDef->minOverlapTime > 0 && recent;
    });
    // A maximum below 1 means no limit; with 2, a third request is refused while two play.
    return !(pDef->maxSimulatanious >= 1 && playing >= pDef->maxSimulatanious) && !overlaps;
}

DataId SoundPlayWithParams(const SoundParams& params)
{
    int now = sNow();
    if (!sPlayIsAdmitted(params, now))
        return DATAID_NULL;
    DataArray<SoundInstance>* pInstances = &gpSoundAppData->mInstances;
    // A full pool drops the new sound and leaves the playing ones alone. Halted instances still
    // count as used until they are freed.
    if (pInstances->mUsedCount == pInstances->mMaxSize)
    {
        XDebugPrintf("Too many sounds, not playing %s", AssetGetPath(params.mPlayedSound).CStr());
        return DATAID_NULL;
    }
    SoundInstance* pInstance = DataArrayAlloc(pInstances);
    pInstance->mPlayedSound = params.mPlayedSound;
    pInstance->mSound = params.mSound;
    pInstance->mPitch = params.mPitch;
    pInstance->mMusic = params.mMusic;
    // Reads mSound, mPlayedSound and mMusic, so those must be filled in first.
    pInstance->mVolume = sInstanceComputeVolume(pInstance);
    // 12 semitones give a factor of about 2, and -12 about 0.5.
    float pitchFactor = pInstance->mPitch == 0.0f ? 1.0f : powf(SOUND_SEMITONE, pInstance->mPitch);
    if (!gSoundInterface->SoundInterfacePlay(*pInstance, pitchFactor, SOUND_CENTRE_PAN, pInstance->mVolume,
                                             params.mLoop != 0, params.mStartPosition))
    {
        // A refused play returns its slot at once, so the base back end, which plays nothing, does
        // not fill the pool.
        SoundInstanceFree(pInstance);
        return DATAID_NULL;
    }
    // Set only after the back end accepts, so a refused play never counts toward the limits.
    pInstance->mStartTime = now;
    pInstance->mPlaying = 1;
    return DataArrayGetId(pInstance);
}

static DataId sPlay(XAsset* pSound, bool loop, bool music, float extraSemitones)
{
    SoundParams params;
    SoundInitParams(pSound, params);
    params.mLoop = loop;
    params.mMusic = music;
    // Added to the random draw: a draw of 0.5 with 2 extra plays 2.5 semitones up.
    params.mPitch += extraSemitones;
    return SoundPlayWithParams(params);
}

DataId SoundPlay(XAsset* pSound)
{
    return sPlay(pSound, false, false, 0.0f);
}

DataId SoundPlayLooping(XAsset* pSound)
{
    return sPlay(pSound, true, false, 0.0f);
}

DataId SoundPlayMusic(XAsset* pSound, bool loop)
{
    return sPlay(pSound, loop, true, 0.0f);
}

DataId SoundPlayWithPitch(XAsset* pSound, float semitones)
{
    return sPlay(pSound, false, false, semitones);
}

// ---- stopping and pausing

void SoundInstanceStop(DataId id)
{
    if (SoundInstance* pInstance = sInstanceFromId(id))
        sInstanceHalt(pInstance);
}

void SoundStop(XAsset* pSound)
{
    sForEachInstance([&](SoundInstance* pInstance) {
        if (sInstanceIsOf(pInstance, pSound))
            sInstanceHalt(pInstance);
    });
}

static void sInstanceSaveAndStop(SoundInstance* pInstance, SoundParams* pParams)
{
    if (pParams != nullptr)
    {
        pParams->mPlayedSound = pInstance->mPlayedSound;
        pParams->mSound = pInstance->mSound;
        pParams->mLoop = pInstance->mLoop;
        pParams->mPitch = pInstance->mPitch;
        pParams->mMusic = pInstance->mMusic;
        // Read before the halt below, so that SoundPlayWithParams can later resume from this byte.
        pParams->mStartPosition = gSoundInterface->SoundInterfaceGetCurrentPosition(*pInstance);
    }
    sInstanceHalt(pInstance);
}

void SoundInstancePause(DataId id, SoundParams* pParams)
{
    // A null mSound afterwards tells the caller that nothing was paused. Such a record must not be
    // played, since playing reads the definition of mSound.
    if (pParams != nullptr)
        *pParams = SoundParams{};
    if (SoundInstance* pInstance = sInstanceFromId(id))
        sInstanceSaveAndStop(pInstance, pParams);
}

// The record holds one request, so only one instance of the sound may be paused into it.
void SoundPause(XAsset* pSound, SoundParams* pParams)
{
    if (pParams != nullptr)
        *pParams = SoundParams{};
    sForEachInstance([&](SoundInstance* pInstance) {
        if (!sInstanceIsOf(pInstance, pSound))
            return;
        // mSound is set only once an earlier match has filled the record, so this fires on the
        // second match.
        if (pParams != nullptr && pParams->mSound != nullptr)
            XASSERTFAIL("");
        sInstanceSaveAndStop(pInstance, pParams);
    });
}

// A fading flag rather than a non-zero start time: a fade may start at game time 0.
static void sInstanceFadeOut(SoundInstance* pInstance, int durationMs)
{
    pInstance->mFading = 1;
    // Calling this during a fade restarts it from full volume with the new duration. The ramp
    // itself is applied by sInstanceUpdate.
    pInstance->mFadeStartTime = sNow();
    pInstance->mFadeDuration = durationMs;
}

void SoundInstanceFadeOut(DataId id, int durationMs)
{
    if (SoundInstance* pInstance = sInstanceFromId(id))
        sInstanceFadeOut(pInstance, durationMs);
}

void SoundFadeOut(XAsset* pSound, int durationMs)
{
    sForEachInstance([&](SoundInstance* pInstance) {
        if (sInstanceIsOf(pInstance, pSound))
            sInstanceFadeOut(pInstance, durationMs);
    });
}

// ---- queries

bool SoundInstanceIsPlaying(DataId id)
{
    SoundInstance* pInstance = sInstanceFromId(id);
    // A halted instance can still hold its slot, so a live id alone does not mean the sound plays.
    return pInstance != nullptr && pInstance->mPlaying;
}

bool SoundIsPlaying(XAsset* pSound)
{
    bool playing = false;
    sForEachInstance([&](SoundInstance* pInstance) {
        playing |= pInstance->mPlaying && sInstanceIsOf(pInstance, pSound);
    });
    return playing;
}

XAsset* SoundInstanceGetAsset(DataId id)
{
    SoundInstance* pInstance = sInstanceFromId(id);
    return pInstance != nullptr ? pInstance->mPlayedSound : nullptr;
}

bool SoundInstanceIsLooping(DataId id)
{
    SoundInstance* pInstance = sInstanceFromId(id);
    return pInstance != nullptr && pInstance->mLoop;
}

int SoundInstanceGetPosition(DataId id)
{
    SoundInstance* pInstance = sInstanceFromId(id);
    return pInstance != nullptr ? gSoundInterface->SoundInterfaceGetCurrentPosition(*pInstance) : 0;
}

// ---- data

Sound* SoundGetDef(XAsset* pSound)
{
    XASSERT_CHECK(pSound->assetType == ASSET_TYPE_SOUND, "assetPtr->assetType == ASSET_TYPE_SOUND", "");
    return (Sound*)AssetGetPtr(pSound);
}

// A hardware-buffer read the catalog refuses leaves silence rather than stale bytes.
static void sReadPcm(SoundInstance& instance, int offset, void* pDestination, int size)
{
    const DefSoundImportData* pSoundData = SoundGetDef(instance.mPlayedSound)->pSoundImportData;
    // The bits field goes to the catalog as a plain integer and is not read through here.
    if (!AssetCatalogLoadHWBuffer(instance.mPlayedSound, pDestination, (uint32_t)offset, (uint32_t)size,
                                  (uintptr_t)pSoundData->bits))
        memset(pDestination, 0, (size_t)size);
}

typedef void (*SoundBitsReader)(SoundInstance& instance, int offset, void* pDestination, int size);

// Indexed by storage format; only PCM and OGG play.
static const SoundBitsReader kSoundBitsReaders[] = {nullptr, sReadPcm, SoundOggReadBits};

void SoundReadBits(SoundInstance& instance, int offset, void* pDestination, int size)
{
    Sound* pDef = nullptr;
    // Held until the function returns, so the definition stays loaded while the chosen reader
    // works.
    DefAutoLock lock(instance.mPlayedSound, ASSET_TYPE_SOUND, (void**)&pDef);
    const DefSoundImportData* pSoundData = pDef->pSoundImportData;
    XASSERT_CHECK(pSoundData != nullptr, "pSoundData", "");
    // The reader table has a null first entry and is indexed unchecked, so the format must be one
    // this test accepts.
    XASSERT(SoundDataIsPlayable(pSoundData));
    kSoundBitsReaders[pSoundData->soundStorageFormat](instance, offset, pDestination, size);
}

bool SoundDataIsPlayable(const DefSoundImportData* pSoundData)
{
    int format = pSoundData->soundStorageFormat;
    if (format != SOUND_STORAGE_PCM && format != SOUND_STORAGE_OGG)
        return false;
    bool bitsOk = pSoundData->bitsPerSample == 16 || (pSoundData->bitsPerSample == 8 && format == SOUND_STORAGE_PCM);
    bool channelsOk = pSoundData->numChannels == 1 || pSoundData->numChannels == 2;
    bool rateOk = pSoundData->sampleRate >= SOUND_MIN_RATE && pSoundData->sampleRate <= SOUND_MAX_RATE;
    if (!bitsOk || !channelsOk || !rateOk)
        return false;
    // The tests above leave only frames of 1, 2 or 4 bytes, so the remainder below never divides
    // by zero. 16-bit stereo gives 2 * 16 / 8 = 4, and a decoded size of 4002 is then refused.
    int frameBytes = pSoundData->numChannels * pSoundData->bitsPerSample / 8;
    bool sizeOk = pSoundData->decodedSize >= SOUND_MIN_DECODED_SIZE && pSoundData->decodedSize % frameBytes == 0;
    // Ogg bytes are compressed and may be fewer. PCM is read at its decoded offset, so a shorter
    // store would be read past its end.
    return sizeOk && (format == SOUND_STORAGE_OGG || pSoundData->bitsCount >= pSoundData->decodedSize);
}

void SoundInstanceFree(SoundInstance* pInstance)
{
    // The decoder and the buffer go before the slot, because the instance holds the pointers to
    // both. Only an Ogg sound that was read has a decoder.
    if (pInstance->mDecoderData != nullptr)
        SoundOggReaderClose(*pInstance);
    gSoundInterface->SoundInterfaceFreeInstanceBuffer(*pInstance);
    DataArrayFree(&gpSoundAppData->mInstances, pInstance);
}

// Purges can run with no back end (tools and tests that start only the data system).
void SoundAssetDetach(XAsset* pSound, void*)
{
    if (gSoundInterface != nullptr)
        gSoundInterface->SoundInterfaceFreeSoundBuffer(pSound);
}

XAsset* SoundAssetFromName(const char* name)
{
    XString path(name);
    // Callers leave the extension off: ui/beep looks up ui/beep.sound.
    path += ".sound";
    return AssetPtrFromPath(path, ASSET_TYPE_SOUND);
}
