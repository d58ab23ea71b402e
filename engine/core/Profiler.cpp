#include "Profiler.h"
#include "ProfilerLocal.h"

#include "XAlloc.h"
#include "XAssert.h"
#include "XLog.h"
#include "XTime.h"

#include "D3D9.h"

#include <cstdarg>
#include <cstddef>
#include <cstring>

ProfilerGlobals* gProfilerGlobals = nullptr;

constexpr int GPU_EVENT_LABEL_SIZE = 256;

// Everything but the event stores, 64 of the 66 MB: only events below a frame's count are ever
// read, so their pages are left as the system handed them over until frames fill them.
static void sZeroAllButEventStores(ProfilerGlobals* pGlobals)
{
    const size_t frameRest = offsetof(ProfilerFrame, mEventCount);
    for (ProfilerFrame& frame : pGlobals->mFrames)
        memset((char*)&frame + frameRest, 0, sizeof(ProfilerFrame) - frameRest);
    const size_t globalsRest = offsetof(ProfilerGlobals, mCurrentFrame);
    memset((char*)pGlobals + globalsRest, 0, sizeof(ProfilerGlobals) - globalsRest);
}

// A repeated start-up keeps the recording: the controller reports that mistake itself.
void ProfilerInitForApp()
{
    if (gProfilerGlobals != nullptr)
        return;
    ProfilerGlobals* pGlobals = (ProfilerGlobals*)XAlloc((int)sizeof(ProfilerGlobals));
    sZeroAllButEventStores(pGlobals);
    pGlobals->mToggleCollecting = true;
    pGlobals->mPageRows = PROFILER_PAGE_ROWS;
    pGlobals->mFrameShown = PROFILER_FRAME_AVERAGE;
    pGlobals->mSelectedRow = -1;
    gProfilerGlobals = pGlobals;
    pGlobals->mIdlePoint = ProfilerAddFuncPoint("idle", "");
}

void ProfilerDisposeForApp()
{
    // Cleared before the release, whose own scopes must find no profiler.
    ProfilerGlobals* pGlobals = gProfilerGlobals;
    gProfilerGlobals = nullptr;
    XAllocFree(pGlobals, (int)sizeof(ProfilerGlobals));
}

int ProfilerAddFuncPoint(const char* name, const char* suffix)
{
    ProfilerGlobals* g = gProfilerGlobals;
    if (g == nullptr)
        return -1;
    XASSERT(gProfilerGlobals->mFuncPointCount < PROFILER_MAX_FUNC_POINTS);
    ProfilerFuncPoint* pPoint = &g->mFuncPoints[g->mFuncPointCount];
    pPoint->mName = name;
    pPoint->mSuffix = suffix;
    return g->mFuncPointCount++;
}

void ProfileAddEvent(int type, int pointIndex)
{
    ProfilerGlobals* g = gProfilerGlobals;
    if (g == nullptr || !g->mCollecting)
        return;
    ProfilerFrame* frame = &g->mFrames[g->mCurrentFrame];
    if (frame->mEventCount >= PROFILER_MAX_EVENTS_PER_FRAME)
    {
        frame->mOverflowed = true;
        return;
    }
    frame->mEvents[frame->mEventCount++] = ProfileEvent{XGetTicks(), pointIndex, type};
}

// A slot may hold an index from an earlier profiler (the application was started again in
// the same process), which names another point or none.
static bool sSlotIsCurrent(const ProfilerGlobals* g, int slot, const char* name)
{
    return slot >= 0 && slot < g->mFuncPointCount && g->mFuncPoints[slot].mName == name;
}

int ProfilerBeginEvent(const char* name, const char* suffix, int* pPointSlot)
{
    ProfilerGlobals* g = gProfilerGlobals;
    if (g == nullptr)
        return -1;
    if (!sSlotIsCurrent(g, *pPointSlot, name))
        *pPointSlot = ProfilerAddFuncPoint(name, suffix);
    ProfileAddEvent(PROFILE_EVENT_BEGIN, *pPointSlot);
    return *pPointSlot;
}

// A scope opened before the profiler existed has no point and records no end.
void ProfilerEndEvent(int pointIndex)
{
    if (pointIndex >= 0)
        ProfileAddEvent(PROFILE_EVENT_END, pointIndex);
}

void ProfilerBeginFrame()
{
    ProfilerGlobals* g = gProfilerGlobals;
    if (g->mCollecting)
        ProfileAddEvent(PROFILE_EVENT_END, g->mIdlePoint);
    if (g->mToggleCollecting)
    {
        g->mCollecting = !g->mCollecting;
        g->mToggleCollecting = false;
    }
    if (!g->mCollecting)
        return;
    g->mCurrentFrame = (g->mCurrentFrame + 1) % PROFILER_MAX_FRAMES;
    ProfilerFrame* frame = &g->mFrames[g->mCurrentFrame];
    frame->mEventCount = 0;
    frame->mCalculated = false;
    frame->mOverflowed = false;
}

// The idle scope opened here closes at the next frame start, so the time between frames is
// booked to "idle".
void ProfilerEndFrame()
{
    ProfilerGlobals* g = gProfilerGlobals;
    ProfileAddEvent(PROFILE_EVENT_BEGIN, g->mIdlePoint);
    if (!g->mCollecting || !g->mHesitationTrigger)
        return;
    const ProfilerFrame* frame = &g->mFrames[g->mCurrentFrame];
    XASSERT(frame->mEventCount > 0);
    if (XTicksToMsFloat(frame->mEvents[0].mTicks, XGetTicks()) > PROFILER_HESITATION_MS)
    {
        g->mToggleCollecting = true;
        g->mFrameShown = PROFILER_FRAME_NEWEST;
    }
}

void GpuEventBegin(const char* format, ...)
{
    char label[GPU_EVENT_LABEL_SIZE];
    va_list args;
    va_start(args, format);
    XVsnprintf(label, (int)sizeof(label), format, args);
    va_end(args);
}

void GpuEventEnd()
{
    D3DPERF_EndEvent();
}
