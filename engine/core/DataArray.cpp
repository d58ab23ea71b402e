#include "DataArray.h"

// Which ranges live pools hold, and where each range's serials go on.
struct DataArraySerialRange
{
    bool mTaken;
    int mNext;   // 0: never taken, so the range's first serial
};

static DataArraySerialRange sDataArraySerialRanges[DATA_ARRAY_SERIAL_RANGES];   // process-wide

// Pools have always started at 0xD000; ranges are handed out from there upwards, around the ring.
constexpr int DATA_ARRAY_FIRST_RANGE = 0xD000 / DATA_ARRAY_SERIAL_RANGE_SIZE;

int DataArrayTakeSerialRange(int* pFirstSerial)
{
    for (int i = 0; i < DATA_ARRAY_SERIAL_RANGES; i++)
    {
        int range = (DATA_ARRAY_FIRST_RANGE + i) % DATA_ARRAY_SERIAL_RANGES;
        DataArraySerialRange* pRange = &sDataArraySerialRanges[range];
        if (pRange->mTaken)
            continue;
        pRange->mTaken = true;
        int first = range * DATA_ARRAY_SERIAL_RANGE_SIZE;
        *pFirstSerial = pRange->mNext != 0 ? pRange->mNext : (first != 0 ? first : 1);
        return range;
    }
    XASSERTFAIL("more live pools than serial ranges");
    return 0;
}

void DataArrayReturnSerialRange(int range, int nextSerial)
{
    XASSERT(range >= 0 && range < DATA_ARRAY_SERIAL_RANGES && sDataArraySerialRanges[range].mTaken);
    sDataArraySerialRanges[range].mTaken = false;
    sDataArraySerialRanges[range].mNext = nextSerial;
}
