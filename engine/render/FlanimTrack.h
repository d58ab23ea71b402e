// Flanim vertex tracks: their stored encodings (little-endian bytes) and decoding a value at a frame.
#pragma once

#include "data/FlanimSchema.h"

#include <cstdint>

// Tracks of a vertex, in stored order.
enum FlanimTrackIndex
{
    FLANIM_TRACK_POINT = 0,      // Vec2: a shape's origin or a quad corner
    FLANIM_TRACK_UV = 1,         // Vec2: a quad corner's texture coordinate
    FLANIM_TRACK_SCALE = 2,      // Vec2: a shape's scale
    FLANIM_TRACK_ANGLES = 3,     // Vec2: a shape's x-axis and y-axis angles, radians
    FLANIM_TRACK_COLOR = 4,      // int: ColorRgbaI bytes
    FLANIM_TRACK_ADDITIVE = 5,   // int: ColorRgbaI bytes
    FLANIM_TRACK_IMAGE = 6,      // int: index into the image table
    FLANIM_TRACK_FLAGS = 7,      // int
    FLANIM_TRACK_COUNT = 8,
};
constexpr int FLANIM_VEC2_TRACK_COUNT = 4;

// Encodings: a value per frame, or runs (n values, then n uint16 start frames, the first 0).
enum FlanimEncoding
{
    FLANIM_ENCODING_VEC2_FRAMES = 1,
    FLANIM_ENCODING_INT_FRAMES = 2,
    FLANIM_ENCODING_VEC2_RUNS = 3,
    FLANIM_ENCODING_INT_RUNS = 4,
};
constexpr int FLANIM_VEC2_BYTES = 8;
constexpr int FLANIM_INT_BYTES = 4;
constexpr int FLANIM_RUN_START_BYTES = 2;

void FlanimTrackPutU16(uint8_t* pOut, uint16_t value);
void FlanimTrackPutU32(uint8_t* pOut, uint32_t value);
void FlanimTrackPutVec2(uint8_t* pOut, Vec2 value);
int32_t FlanimTrackIntFromColor(ColorRgbaI color);   // the colour's bytes in memory order, little-endian
ColorRgbaI FlanimTrackColorFromInt(int32_t value);

// A track's value at an absolute frame. Stored data is not trusted: a frame past either end reads
// the nearest one, and a track that is empty or of the wrong kind reads the track's neutral value
// (point, uv and angles 0, scale 1, colour opaque white, additive 0, image -1, flags 0).
Vec2 FlanimGetUncompressedParamVec2(const DefFlanimVertexList* pVertex, int track, int frame);
int32_t FlanimGetUncompressedParamInt(const DefFlanimVertexList* pVertex, int track, int frame);
