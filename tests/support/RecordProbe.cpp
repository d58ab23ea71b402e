/*
 * Checks raw memory bytewise, an empty range passing, and holds the tracked destructor's last
 * value.
 */
#include "RecordProbe.h"

int gTrackedRecordDestroyedValue = 0;

bool AllBytesAre(const void* p, size_t size, uint8_t value)
{
    for (size_t i = 0; i < size; i++)
    {
        if (((const uint8_t*)p)[i] != value)
            return false;
    }
    return true;
}
