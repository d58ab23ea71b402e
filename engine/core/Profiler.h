// The frame profiler and GPU event markers.
#pragma once

struct InputData;

void ProfilerInitForApp();
void ProfilerDisposeForApp();
void ProfilerBeginFrame();
void ProfilerEndFrame();
void GpuEventBegin(const char* name);
void GpuEventEnd();
bool ProfilerHandleKey(const InputData* pEvent);   // true: the profiler took the key

// A timed scope named after the instrumented function, with an optional suffix.
class PerfEvent
{
public:
    PerfEvent(const char* name, const char* suffix) { (void)name; (void)suffix; }
};

// A GPU marker around a scope.
class GpuEventScope
{
public:
    explicit GpuEventScope(const char* name) { GpuEventBegin(name); }
    ~GpuEventScope() { GpuEventEnd(); }
};
