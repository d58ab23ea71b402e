/*
 * Turns tick counts into milliseconds for timers and laps. Readings come from the performance
 * counter or from a source set in its place, while the frequency is always the counter's, so such
 * a source must count in the same unit. The frequency is fetched once, on first use, and fills
 * gMsPerTick too.
 */
#include "XTime.h"

#include "WinTime.h"

static XTickSource gTickSource = nullptr;
static uint64_t gTickFrequency = 0;
static float gMsPerTick = 0.0f;
static bool gTimerStarted = false;
static uint64_t gTimerOrigin = 0;

uint64_t XGetTicks()
{
    if (gTickSource != nullptr)
        return gTickSource();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return (uint64_t)count.QuadPart;
}

uint64_t XGetTickFrequency()
{
    if (gTickFrequency == 0)
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        gTickFrequency = (uint64_t)frequency.QuadPart;
        gMsPerTick = 1000.0f / (float)gTickFrequency;
    }
    return gTickFrequency;
}

int XTicksToMs(uint64_t ticks)
{
    // Whole seconds first, so ticks × 1000 cannot overflow; the result equals ticks × 1000 / f.
    uint64_t frequency = XGetTickFrequency();
    // At 10000000 ticks a second, 25000000 ticks give 2 × 1000 plus 5000000 × 1000 / 10000000 =
    // 500, so 2500.
    uint64_t ms = ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
    return (int)(uint32_t)ms;
}

float XTicksToMsFloat(uint64_t t0, uint64_t t1)
{
    // Called only to make sure gMsPerTick is set.
    XGetTickFrequency();
    return (float)(t1 - t0) * gMsPerTick;
}

int TimerGetTimeMs()
{
    uint64_t now = XGetTicks();
    // The first call sets the origin and so returns 0.
    if (!gTimerStarted)
    {
        gTimerStarted = true;
        gTimerOrigin = now;
    }
    return XTicksToMs(now - gTimerOrigin);
}

uint64_t TimerGetTicks()
{
    return XGetTicks();
}

int TimerGetElapsedMs(uint64_t stamp)
{
    return XTicksToMs(XGetTicks() - stamp);
}

int TimerGetLapMs(uint64_t* pStamp)
{
    // One reading both ends this lap and starts the next, so no time falls between them.
    uint64_t now = XGetTicks();
    int elapsed = XTicksToMs(now - *pStamp);
    *pStamp = now;
    return elapsed;
}

void XTimeSetTickSource(XTickSource source)
{
    gTickSource = source;
    // The old origin means nothing to the new source, so the next TimerGetTimeMs starts again from
    // 0. Stamps taken earlier don't carry over either.
    gTimerStarted = false;
}
