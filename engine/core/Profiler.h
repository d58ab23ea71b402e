// The frame profiler: timed scopes recorded into a ring of frames, an overlay of per-function
// times driven by its own keys, and GPU event markers for graphics debuggers.
#pragma once

#include "XDefs.h"

struct InputData;

// Recording starts with the first frame. Scopes opened before this record nothing.
void ProfilerInitForApp();
void ProfilerDisposeForApp();
void ProfilerBeginFrame();                          // before the simulation
void ProfilerEndFrame();                            // after the renderer's frame

int ProfilerAddFuncPoint(const char* name, const char* suffix);   // -1 while no profiler exists
// Registers the point on first use (*pPointSlot -1) and records the begin; the point index.
int ProfilerBeginEvent(const char* name, const char* suffix, int* pPointSlot);
void ProfilerEndEvent(int pointIndex);

void ProfilerDraw();                                // the overlay, while debug flag 0x80 is set
void ProfilerDrawGraph();                           // the recent frames' bars, bottom left
bool ProfilerHandleKey(const InputData* pEvent);    // true: the profiler took the event

// A timed scope. Each instrumented site keeps its point index in a static int, -1 until its
// first use; the texts are borrowed, so they must be literals.
class PerfEvent
{
public:
    PerfEvent(const char* name, const char* suffix, int* pPointSlot)
        : mPointIndex(ProfilerBeginEvent(name, suffix, pPointSlot))
    {
    }
    ~PerfEvent() { ProfilerEndEvent(mPointIndex); }
    PerfEvent(const PerfEvent&) = delete;
    PerfEvent& operator=(const PerfEvent&) = delete;

private:
    int mPointIndex;
};

// The marker text is formatted but not passed on; the end goes to the device.
void GpuEventBegin(const char* format, ...) XPRINTF_FORMAT(1, 2);
void GpuEventEnd();

// A GPU marker around a scope.
class GpuEventScope
{
public:
    explicit GpuEventScope(const char* label) { GpuEventBegin("%s", label); }
    ~GpuEventScope() { GpuEventEnd(); }
    GpuEventScope(const GpuEventScope&) = delete;
    GpuEventScope& operator=(const GpuEventScope&) = delete;
};
