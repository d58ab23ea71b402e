/*
 * Turns the monotonic clock's seconds and nanoseconds into one 64-bit tick count and reports its
 * fixed rate.
 */
#include "WinTime.h"

#include <ctime>

static const LONGLONG kCounterFrequency = 10000000;

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return FALSE;
    // 2 s and 350 ns give 20000003.
    count->QuadPart = (LONGLONG)now.tv_sec * kCounterFrequency + now.tv_nsec / 100;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = kCounterFrequency;
    return TRUE;
}
