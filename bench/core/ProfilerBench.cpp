// The profiler's recording cost per scope, collecting and not, against bare clock reads and a
// plain ring of 16-byte records; and its calculation over a full ring against one linear pass.
#include "core/Profiler.h"
#include "core/ProfilerLocal.h"
#include "core/XTime.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// Scopes per frame: both sides move to the next frame of their store this often.
constexpr int SCOPES_PER_FRAME = 32768;

// Ends the program at once, without destructors, because a time measured over a wrong result would
// mean nothing.
void Fail(const char* what)
{
    fprintf(stderr, "ProfilerBench: %s\n", what);
    abort();
}

// A profiler that is collecting, with every frame's store already touched once.
struct CollectingProfiler
{
    CollectingProfiler()
    {
        ProfilerInitForApp();
        for (int frame = 0; frame < PROFILER_MAX_FRAMES; frame++)
        {
            ProfilerBeginFrame();
            for (int i = 0; i < SCOPES_PER_FRAME; i++)
                Scope();
            ProfilerEndFrame();
        }
    }
    ~CollectingProfiler()
    {
        ProfilerDisposeForApp();
    }

    // The PerfEvent lives only for this call: its construction and destruction give the begin and
    // end events that ScopeCollectingPerfEvent checks for.
    static void Scope()
    {
        static int sPerfSlot = -1;
        PerfEvent perf("BenchScope", "", &sPerfSlot);
    }
};

struct RingRecord
{
    uint64_t mTicks;
    int32_t mPoint;
    int32_t mType;
};
// 8 + 4 + 4 bytes without padding, so the ring writes exactly 16 bytes per event.
static_assert(sizeof(RingRecord) == 16);

// The baseline store: the same 40 frames of records, each frame refilled from its start.
struct PlainRing
{
    // The vector zero-fills its records when built, so the memory is already touched before
    // timing, as the warm-up in CollectingProfiler does for the profiler.
    std::vector<RingRecord> mRecords =
        std::vector<RingRecord>((size_t)PROFILER_MAX_FRAMES * PROFILER_MAX_EVENTS_PER_FRAME);
    int mFrame = 0;
    int mCount = 0;

    void NextFrame()
    {
        mFrame = (mFrame + 1) % PROFILER_MAX_FRAMES;
        mCount = 0;
    }

    // Nothing here checks for a full frame. The caller must call NextFrame in time: at 32768
    // scopes of two records each, a frame takes 65536 records.
    void Add(int type)
    {
        uint64_t ticks = (uint64_t)std::chrono::steady_clock::now().time_since_epoch().count();
        mRecords[(size_t)mFrame * PROFILER_MAX_EVENTS_PER_FRAME + (size_t)mCount++] = RingRecord{ticks, 1, type};
    }
};

void ScopeCollectingPerfEvent(benchmark::State& state)
{
    CollectingProfiler profiler;
    // Checked before timing: one scope stores a begin and an end.
    ProfilerBeginFrame();
    CollectingProfiler::Scope();
    const ProfilerFrame& frame = gProfilerGlobals->mFrames[gProfilerGlobals->mCurrentFrame];
    if (frame.mEventCount != 2 || frame.mEvents[0].mEventType != PROFILE_EVENT_BEGIN ||
        frame.mEvents[1].mEventType != PROFILE_EVENT_END)
        Fail("a scope did not store its two events");
    // The scope checked above already sits in this frame, so counting starts at 1. The frame
    // changes when the count reaches 32768, before the next scope is stored, so no frame takes
    // more than 32768 scopes.
    int scopes = 1;
    for (auto _ : state)
    {
        if (scopes++ == SCOPES_PER_FRAME)
        {
            ProfilerEndFrame();
            ProfilerBeginFrame();
            scopes = 1;
        }
        CollectingProfiler::Scope();
    }
    state.SetItemsProcessed(state.iterations());
}

void ScopeCollectingSteadyClockPair(benchmark::State& state)
{
    // The counter drives no store here; it only gives this loop the same count and branch as the
    // loops that do change frames.
    int scopes = 0;
    for (auto _ : state)
    {
        if (scopes++ == SCOPES_PER_FRAME)
            scopes = 1;
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
    }
    state.SetItemsProcessed(state.iterations());
}

void ScopeCollectingSteadyClockRing(benchmark::State& state)
{
    PlainRing ring;
    ring.Add(PROFILE_EVENT_BEGIN);
    ring.Add(PROFILE_EVENT_END);
    if (ring.mCount != 2 || ring.mRecords[1].mTicks < ring.mRecords[0].mTicks)
        Fail("the ring did not store its two records");
    int scopes = 1;
    for (auto _ : state)
    {
        if (scopes++ == SCOPES_PER_FRAME)
        {
            ring.NextFrame();
            scopes = 1;
        }
        ring.Add(PROFILE_EVENT_BEGIN);
        ring.Add(PROFILE_EVENT_END);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void ScopeStoppedPerfEvent(benchmark::State& state)
{
    CollectingProfiler profiler;
    // Set before ProfilerBeginFrame because the check below expects mCollecting to be false once
    // that call has returned.
    gProfilerGlobals->mToggleCollecting = true;
    ProfilerBeginFrame();
    // Counted after the frame has begun, so only events added by the scope itself can make the
    // check fail.
    int before = gProfilerGlobals->mFrames[gProfilerGlobals->mCurrentFrame].mEventCount;
    CollectingProfiler::Scope();
    const ProfilerFrame& frame = gProfilerGlobals->mFrames[gProfilerGlobals->mCurrentFrame];
    if (gProfilerGlobals->mCollecting || frame.mEventCount != before)
        Fail("a scope was stored while not collecting");
    for (auto _ : state)
        CollectingProfiler::Scope();
    state.SetItemsProcessed(state.iterations());
}

void ScopeStoppedEmptyLoop(benchmark::State& state)
{
    // The barrier emits no instructions, which leaves the bare cost of the benchmark loop to
    // compare a stopped scope with.
    for (auto _ : state)
        benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

constexpr int CALC_POINTS = 100;
// Must be even: each begin needs its end, so an odd count would leave one scope open when
// MakeNestedFrame returns.
constexpr int CALC_EVENTS_PER_FRAME = 10000;

// Nested scopes: a walk that opens a scope while it can (at most 8 deep), else closes one,
// with a few microseconds between events. Ends balanced.
std::vector<ProfileEvent> MakeNestedFrame(uint32_t seed, uint64_t* pTicks)
{
    std::vector<ProfileEvent> events;
    std::vector<int> open;
    uint32_t random = seed;
    while ((int)events.size() < CALC_EVENTS_PER_FRAME)
    {
        // A linear congruential step that wraps at 32 bits, so a seed gives the same frame in
        // every run. The top byte spaces events 10 to 265 ticks apart, bit 8 chooses between
        // closing and opening, and the bits from 9 up pick the point.
        random = random * 1664525u + 1013904223u;
        *pTicks += 10 + (random >> 24);
        int remaining = CALC_EVENTS_PER_FRAME - (int)events.size();
        // Closing is forced once the open scopes need all the events left. With 9997 events stored
        // and 3 scopes open, 3 remain, so the last three are all ends.
        bool mustClose = open.size() >= 8 || (int)open.size() >= remaining;
        if (!open.empty() && (mustClose || (random & 0x100) != 0))
        {
            events.push_back(ProfileEvent{*pTicks, open.back(), PROFILE_EVENT_END});
            open.pop_back();
        }
        else
        {
            // Points run from 1 to 100. Index 0 is never used, so its sums stay zero and
            // CheckSumsEqual expects the same of the profiler.
            int point = 1 + (int)((random >> 9) % CALC_POINTS);
            open.push_back(point);
            events.push_back(ProfileEvent{*pTicks, point, PROFILE_EVENT_BEGIN});
        }
    }
    return events;
}

// The profiler with 40 recorded frames and recording stopped, so every frame is summed.
struct RecordedRing
{
    RecordedRing()
    {
        ProfilerInitForApp();
        for (int i = 0; i < CALC_POINTS; i++)
            ProfilerAddFuncPoint("BenchPoint", "");
        gProfilerGlobals->mToggleCollecting = false;
        // Carried from frame to frame, so ticks keep rising through the whole ring.
        uint64_t ticks = 0;
        for (int f = 0; f < PROFILER_MAX_FRAMES; f++)
        {
            std::vector<ProfileEvent> events = MakeNestedFrame((uint32_t)f + 1, &ticks);
            ProfilerFrame* frame = &gProfilerGlobals->mFrames[f];
            std::copy(events.begin(), events.end(), frame->mEvents);
            frame->mEventCount = (int)events.size();
        }
    }
    ~RecordedRing()
    {
        ProfilerDisposeForApp();
    }

    // Clears each frame's calculated mark so that ProfilerCalc sums it again; otherwise later
    // iterations would time the cached result.
    void Invalidate()
    {
        for (ProfilerFrame& frame : gProfilerGlobals->mFrames)
            frame.mCalculated = false;
    }
};

struct PointSums
{
    std::vector<float> mTotalMs = std::vector<float>(CALC_POINTS + 1);
    std::vector<float> mInsideMs = std::vector<float>(CALC_POINTS + 1);
    std::vector<int> mCalled = std::vector<int>(CALC_POINTS + 1);
};

// The baseline: every event read once, in order, with the same per-frame figures summed the same
// way, but no frame records, cache or sorting.
void LinearPass(const ProfilerGlobals* g, PointSums* pSums, PointSums* pFrame)
{
    // The caller's vectors are reused and reset here, so the timed loop allocates nothing for
    // them.
    std::fill(pSums->mTotalMs.begin(), pSums->mTotalMs.end(), 0.0f);
    std::fill(pSums->mInsideMs.begin(), pSums->mInsideMs.end(), 0.0f);
    std::fill(pSums->mCalled.begin(), pSums->mCalled.end(), 0);
    const ProfileEvent* stack[PROFILER_MAX_STACK_SIZE];
    float childMs[PROFILER_MAX_STACK_SIZE];
    for (const ProfilerFrame& frame : g->mFrames)
    {
        std::fill(pFrame->mTotalMs.begin(), pFrame->mTotalMs.end(), 0.0f);
        std::fill(pFrame->mInsideMs.begin(), pFrame->mInsideMs.end(), 0.0f);
        std::fill(pFrame->mCalled.begin(), pFrame->mCalled.end(), 0);
        int depth = 0;
        for (int i = 0; i < frame.mEventCount; i++)
        {
            const ProfileEvent* e = &frame.mEvents[i];
            if (e->mEventType == PROFILE_EVENT_BEGIN)
            {
                stack[depth] = e;
                childMs[depth++] = 0.0f;
                continue;
            }
            // Relies on balanced events: the matching begin is on top of the stack. Neither this
            // nor the push checks the depth, which MakeNestedFrame keeps to 8.
            depth--;
            float ms = XTicksToMsFloat(stack[depth]->mTicks, e->mTicks);
            pFrame->mCalled[e->mFuncPointIndex]++;
            pFrame->mTotalMs[e->mFuncPointIndex] += ms;
            // Inside time leaves out direct children: a 10 ms scope with children of 3 and 2 ms
            // adds 10 to the total and 5 here. A point nested in itself adds both durations to its
            // total.
            pFrame->mInsideMs[e->mFuncPointIndex] += ms - childMs[depth];
            if (depth > 0)
                childMs[depth - 1] += ms;
        }
        // Each frame is summed on its own before joining the totals. Float addition depends on
        // order, and adding events straight to the totals could round differently from the
        // profiler.
        for (int p = 0; p <= CALC_POINTS; p++)
        {
            pSums->mTotalMs[p] += pFrame->mTotalMs[p];
            pSums->mInsideMs[p] += pFrame->mInsideMs[p];
            pSums->mCalled[p] += pFrame->mCalled[p];
        }
    }
}

void CheckSumsEqual(const PointSums& sums)
{
    for (int p = 0; p <= CALC_POINTS; p++)
    {
        const ProfilerFuncPoint& point = gProfilerGlobals->mFuncPoints[p];
        // The floats are compared exactly, with no tolerance, so a change to the order of
        // additions on either side can fail this check even when the arithmetic is right.
        if (point.mCalled != sums.mCalled[p] || point.mTotalMs != sums.mTotalMs[p] ||
            point.mInsideMs != sums.mInsideMs[p])
            Fail("the calculation and the linear pass disagree");
    }
}

void CalcRingProfilerCalc(benchmark::State& state)
{
    RecordedRing ring;
    // The result is checked against the linear pass once, before timing, so the loop measures a
    // calculation known to agree with its baseline.
    ring.Invalidate();
    ProfilerCalc();
    PointSums sums;
    PointSums frame;
    LinearPass(gProfilerGlobals, &sums, &frame);
    CheckSumsEqual(sums);
    for (auto _ : state)
    {
        // Runs inside the timed loop, but it writes only one flag per frame against 10000 events
        // summed for each.
        ring.Invalidate();
        ProfilerCalc();
        benchmark::DoNotOptimize(gProfilerGlobals->mCalculatedFunctionCount);
    }
    state.SetItemsProcessed(state.iterations() * PROFILER_MAX_FRAMES * CALC_EVENTS_PER_FRAME);
}

void CalcRingLinearPass(benchmark::State& state)
{
    RecordedRing ring;
    PointSums sums;
    PointSums frame;
    // LinearPass only reads the ring and keeps no cache, so nothing has to be invalidated between
    // iterations.
    for (auto _ : state)
    {
        LinearPass(gProfilerGlobals, &sums, &frame);
        benchmark::DoNotOptimize(sums.mTotalMs.data());
    }
    state.SetItemsProcessed(state.iterations() * PROFILER_MAX_FRAMES * CALC_EVENTS_PER_FRAME);
}

// The part before the slash groups the cases, and the text after _vs_ repeats the name of the
// baseline in that group, so the two must be renamed together.
BENCHMARK(ScopeCollectingPerfEvent)->Name("ScopeCollecting/PerfEvent_vs_SteadyClockRing");
BENCHMARK(ScopeCollectingSteadyClockPair)->Name("ScopeCollecting/SteadyClockPair");
BENCHMARK(ScopeCollectingSteadyClockRing)->Name("ScopeCollecting/SteadyClockRing");
BENCHMARK(ScopeStoppedPerfEvent)->Name("ScopeStopped/PerfEvent_vs_EmptyLoop");
BENCHMARK(ScopeStoppedEmptyLoop)->Name("ScopeStopped/EmptyLoop");
BENCHMARK(CalcRingProfilerCalc)->Name("CalcRing/ProfilerCalc_vs_LinearPass");
BENCHMARK(CalcRingLinearPass)->Name("CalcRing/LinearPass");

} // namespace
