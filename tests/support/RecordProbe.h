// Probes for tests of pools and containers: the bytes a record was left with, and a record that
// shows in what order a container zeroes, constructs, destroys and fills it.
#pragma once

#include <cstddef>
#include <cstdint>

bool AllBytesAre(const void* p, size_t size, uint8_t value);

constexpr int TRACKED_RECORD_CONSTRUCTED_VALUE = 7;
extern int gTrackedRecordDestroyedValue;   // mValue as the last destructor saw it

// Its constructor sets only mValue, so mRest shows whether the storage was zeroed first; its
// destructor keeps the value it sees, so a fill before destruction shows. Both stay inline, so
// the compiler sees the construction together with the zeroing before it.
struct TrackedRecord
{
    TrackedRecord() { mValue = TRACKED_RECORD_CONSTRUCTED_VALUE; }
    ~TrackedRecord() { gTrackedRecordDestroyedValue = mValue; }
    int mValue;
    int mRest[5];
};
