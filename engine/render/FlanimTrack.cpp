/*
 * Packs and reads the values of a vertex's animation tracks. Numbers are stored byte by byte,
 * lowest byte first, so neither the host's byte order nor alignment matters. Both readers go
 * through sFlanimFindValue, which finds a frame's value in a track stored either per frame or as
 * runs of a repeated value; a track that holds nothing of the asked kind gives its neutral value.
 */
#include "FlanimTrack.h"

#include "core/XAssert.h"

#include <cstring>

// Indexed by track number, so entries must stay in track order; the int table starts at
// FLANIM_VEC2_TRACK_COUNT.
static const Vec2 sFlanimNeutralVec2[FLANIM_VEC2_TRACK_COUNT] = {
    {0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
};
// Opaque white, nothing added, no image, no flags.
static const int32_t sFlanimNeutralInt[FLANIM_TRACK_COUNT - FLANIM_VEC2_TRACK_COUNT] = {-1, 0, -1, 0};

void FlanimTrackPutU16(uint8_t* pOut, uint16_t value)
{
    pOut[0] = (uint8_t)value;
    pOut[1] = (uint8_t)(value >> 8);
}

void FlanimTrackPutU32(uint8_t* pOut, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        pOut[i] = (uint8_t)(value >> (8 * i));
}

void FlanimTrackPutVec2(uint8_t* pOut, Vec2 value)
{
    uint32_t bits[2];
    memcpy(bits, &value, sizeof(bits));
    FlanimTrackPutU32(pOut, bits[0]);
    FlanimTrackPutU32(pOut + 4, bits[1]);
}

static uint32_t sFlanimGetU32(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static int sFlanimGetU16(const uint8_t* p)
{
    return (int)p[0] | (int)p[1] << 8;
}

int32_t FlanimTrackIntFromColor(ColorRgbaI color)
{
    return (int32_t)((uint32_t)color.r | (uint32_t)color.g << 8 | (uint32_t)color.b << 16 | (uint32_t)color.a << 24);
}

ColorRgbaI FlanimTrackColorFromInt(int32_t value)
{
    uint32_t bits = (uint32_t)value;
    // Red is the lowest byte, matching FlanimTrackIntFromColor. The neutral -1 has every bit set
    // and gives 255 in all four channels.
    return ColorRgbaI{(uint8_t)bits, (uint8_t)(bits >> 8), (uint8_t)(bits >> 16), (uint8_t)(bits >> 24)};
}

// Where the track's value at the frame is stored, or null when the track holds none of this kind.
static const uint8_t* sFlanimFindValue(const DefFlanimCompressedData* pData, int valueBytes, int frameType,
                                       int runType, int frame)
{
    if (pData->mCompressedData == nullptr || pData->mCompressedDataCount <= 0)
        return nullptr;
    if (pData->mCompressionType == frameType)
    {
        int frames = pData->mCompressedDataCount / valueBytes;
        if (frames == 0)
            return nullptr;
        // Frames outside the track hold its nearest end: with 3 stored frames, -1 reads frame 0
        // and 7 reads frame 2.
        int index = frame < 0 ? 0 : (frame >= frames ? frames - 1 : frame);
        return pData->mCompressedData + index * valueBytes;
    }
    if (pData->mCompressionType != runType)
        return nullptr;
    // All the run values come first, followed by one 16-bit start frame per run.
    int runs = pData->mCompressedDataCount / (valueBytes + FLANIM_RUN_START_BYTES);
    if (runs == 0)
        return nullptr;
    const uint8_t* pStarts = pData->mCompressedData + runs * valueBytes;
    int run = 1;
    // Starts must ascend, as the scan stops at the first one beyond the frame: with starts 0, 5
    // and 9, frame 6 stops at run = 2 and reads the second value. The first start is never read,
    // so earlier frames take the first value.
    while (run < runs && frame >= sFlanimGetU16(pStarts + run * FLANIM_RUN_START_BYTES))
        run++;
    return pData->mCompressedData + (run - 1) * valueBytes;
}

Vec2 FlanimGetUncompressedParamVec2(const DefFlanimVertexList* pVertex, int track, int frame)
{
    XASSERT(track >= 0 && track < FLANIM_VEC2_TRACK_COUNT);
    const uint8_t* pValue = sFlanimFindValue(&pVertex->mCompressedData[track], FLANIM_VEC2_BYTES,
                                             FLANIM_ENCODING_VEC2_FRAMES, FLANIM_ENCODING_VEC2_RUNS, frame);
    if (pValue == nullptr)
        return sFlanimNeutralVec2[track];
    uint32_t bits[2] = {sFlanimGetU32(pValue), sFlanimGetU32(pValue + 4)};
    Vec2 value;
    memcpy(&value, bits, sizeof(value));
    return value;
}

int32_t FlanimGetUncompressedParamInt(const DefFlanimVertexList* pVertex, int track, int frame)
{
    XASSERT(track >= FLANIM_VEC2_TRACK_COUNT && track < FLANIM_TRACK_COUNT);
    const uint8_t* pValue = sFlanimFindValue(&pVertex->mCompressedData[track], FLANIM_INT_BYTES,
                                             FLANIM_ENCODING_INT_FRAMES, FLANIM_ENCODING_INT_RUNS, frame);
    if (pValue == nullptr)
        return sFlanimNeutralInt[track - FLANIM_VEC2_TRACK_COUNT];
    return (int32_t)sFlanimGetU32(pValue);
}
