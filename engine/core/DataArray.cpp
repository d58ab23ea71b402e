#include "DataArray.h"

// The furthest serial any life of pools of one name reached. Pools that share a name (game pools
// rebuilt each game, or two pools of one name) therefore never start inside a range an earlier life
// handed out, until 0xFFFF serials have gone by.
struct DataArraySerials
{
    char mName[32];
    uint32_t mNext;
};

static DataArraySerials sDataArraySerials[DATA_ARRAY_MAX_NAMES];
static int sDataArraySerialsCount = 0;

// Serials run 1 .. 0xFFFF and wrap past 0, so distances are taken on that ring of 0xFFFF values.
static uint32_t DataArraySerialDistance(uint32_t from, uint32_t to)
{
    return (to + 0xFFFF - from) % 0xFFFF;
}

static DataArraySerials* DataArrayFindSerials(const char* pName)
{
    for (int i = 0; i < sDataArraySerialsCount; i++)
    {
        if (strcmp(sDataArraySerials[i].mName, pName) == 0)
            return &sDataArraySerials[i];
    }
    XASSERT(sDataArraySerialsCount < DATA_ARRAY_MAX_NAMES);
    XASSERT(strlen(pName) < sizeof(sDataArraySerials[0].mName));
    DataArraySerials* pSerials = &sDataArraySerials[sDataArraySerialsCount++];
    strcpy(pSerials->mName, pName);
    // Names at different addresses start at different serials.
    pSerials->mNext = 0xD000u | (uint32_t)((uintptr_t)pName & 0xFFF);
    return pSerials;
}

uint32_t DataArrayTakeStartSerial(const char* pName)
{
    return DataArrayFindSerials(pName)->mNext;
}

// Measured from the life's own start, a life that outlived a newer one of the same name cannot pull
// the mark back.
void DataArrayReturnSerial(const char* pName, uint32_t firstSerial, uint32_t nextSerial)
{
    DataArraySerials* pSerials = DataArrayFindSerials(pName);
    uint32_t reached = DataArraySerialDistance(firstSerial, nextSerial);
    if (reached > DataArraySerialDistance(firstSerial, pSerials->mNext))
        pSerials->mNext = nextSerial;
}
