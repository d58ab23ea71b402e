// The high-resolution clock and the millisecond timers built on it.
#pragma once

#include <cstdint>

uint64_t XGetTicks();
uint64_t XGetTickFrequency();
int XTicksToMs(uint64_t ticks);                 // truncated
float XTicksToMsFloat(uint64_t t0, uint64_t t1);

int TimerGetTimeMs();                           // since this function's first call
uint64_t TimerGetTicks();                       // a stamp for the two below
int TimerGetElapsedMs(uint64_t stamp);
int TimerGetLapMs(uint64_t* pStamp);            // then the stamp moves to now

// Tests drive time themselves: the source replaces the performance counter (null restores it)
// and the timer origin is taken again at the next TimerGetTimeMs.
typedef uint64_t (*XTickSource)();
void XTimeSetTickSource(XTickSource source);
