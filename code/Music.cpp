/*
 * Plays one track at a time and remembers one to follow. A play request starts, resumes or queues
 * a track, and MusicUpdate starts the queued one once nothing is playing, so it must be called
 * regularly. The functions share gpMusicData, so MusicInitForApp has to come before the others.
 */
#include "Music.h"

#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "sound/Sound.h"

constexpr int MUSIC_FADE_MS = 100;

struct MusicData
{
    DataId mCurrent;                // the track started last; 0 none
    XAsset* mpDeferredTrack;        // starts once the current track has ended
    bool mDeferredLoop;
    SoundParams mPausedParams;      // with its play position
    bool mPaused;
};

static MusicData* gpMusicData = nullptr;   // made at application start, freed at its end

void MusicInitForApp()
{
    // Zeroed memory is a valid start: no track, none queued, not paused.
    XASSERT(gpMusicData == nullptr);
    gpMusicData = (MusicData*)XAllocZero((int)sizeof(MusicData));
}

void MusicDisposeForApp()
{
    XAllocFree(gpMusicData, (int)sizeof(MusicData));
    gpMusicData = nullptr;
}

void MusicPlay(XAsset* pTrack, bool loop, int mode)
{
    MusicData* pData = gpMusicData;
    if (pData->mPaused)
    {
        // Asking for the paused track carries on from its saved position; another track drops it.
        if (pTrack == pData->mPausedParams.mSound)
        {
            MusicResume();
            return;
        }
        // While the flag stands MusicUpdate returns early, so a deferred track would never start.
        pData->mPaused = false;
    }
    if (SoundInstanceIsPlaying(pData->mCurrent) && SoundInstanceGetAsset(pData->mCurrent) == pTrack)
        return;
    if (mode == MUSIC_MODE_DEFERRED)
    {
        // There is one slot: a new request replaces the one waiting.
        pData->mpDeferredTrack = pTrack;
        pData->mDeferredLoop = loop;
        return;
    }
    MusicStop(mode);
    pData->mCurrent = SoundPlayMusic(pTrack, loop);
}

void MusicStop(int mode)
{
    MusicData* pData = gpMusicData;
    if (pData->mPaused)
    {
        // The paused sound is already silent, so forgetting it is enough.
        pData->mPaused = false;
        return;
    }
    if (pData->mCurrent == DATAID_NULL)
        return;
    if (mode == MUSIC_MODE_FADE)
    {
        SoundInstanceFadeOut(pData->mCurrent, MUSIC_FADE_MS);
        // The id is given up at once while the sound fades on its own, so the next track need not
        // wait.
        pData->mCurrent = DATAID_NULL;
    }
    else if (mode == MUSIC_MODE_CUT)
        SoundInstanceStop(pData->mCurrent);
    else
        XASSERTFAIL("");
}

void MusicUpdate()
{
    MusicData* pData = gpMusicData;
    if (pData->mPaused || pData->mpDeferredTrack == nullptr || SoundInstanceIsPlaying(pData->mCurrent))
        return;
    pData->mCurrent = SoundPlayMusic(pData->mpDeferredTrack, pData->mDeferredLoop);
    pData->mpDeferredTrack = nullptr;
}

void MusicPause()
{
    MusicData* pData = gpMusicData;
    if (!SoundInstanceIsPlaying(pData->mCurrent))
        return;
    SoundInstancePause(pData->mCurrent, &pData->mPausedParams);
    pData->mPaused = true;
}

void MusicResume()
{
    MusicData* pData = gpMusicData;
    if (!pData->mPaused)
        return;
    // The resumed sound is a new instance, so the id has to be replaced.
    pData->mCurrent = SoundPlayWithParams(pData->mPausedParams);
    pData->mPaused = false;
}
