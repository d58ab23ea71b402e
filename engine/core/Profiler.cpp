#include "Profiler.h"

// Nothing is timed until the profiler is built; the frame already opens and closes it.
void ProfilerInitForApp() {}
void ProfilerDisposeForApp() {}
void ProfilerBeginFrame() {}
void ProfilerEndFrame() {}
void GpuEventBegin(const char*) {}
void GpuEventEnd() {}

// No overlay yet, so no key of its own.
bool ProfilerHandleKey(const InputData*)
{
    return false;
}
