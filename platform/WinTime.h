// The high-resolution performance counter.
#pragma once

#include "WinTypes.h"

// Counts 100-nanosecond units of the monotonic clock (10 MHz, like most Windows machines).
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
