// The SDF maker: a texture's alpha turned into a signed distance field. The outline where alpha
// crosses one half is found by marching squares; every pixel of an image larger by a border on
// each side gets its distance to the nearest outline segment, negative inside the shape, stored in
// red (the fraction) and green (the whole pixels, offset by 127) of "<name>_sdf.png", whose texture
// "<name>_sdf.texture" compiles from it on its next use.
#pragma once

#include "math/Vector.h"

#include <cstdint>
#include <vector>

struct ImageSpec;
struct XAsset;

struct SdfLineSeg
{
    Vec2 p0;                                    // on the first edge of its cell's case
    Vec2 p1;
};

constexpr float SDF_LEVEL = 0.5f;
constexpr float SDF_FAR_SQR_DISTANCE = 1000000.0f;   // the search's start: no segment nearer
constexpr float SDF_REJECT_MARGIN = 5.7f;            // a segment whose start is this much further is skipped
constexpr int SDF_INSIDE_ALPHA = 127;                // alpha bytes above it are inside
constexpr int SDF_ZERO_GREEN = 127;

// The SDF texture's handle, or null with one line saying why, before any work: "SdfCreate: failed
// to load %s: <why>" (a source that is not one PNG or JPEG image of at least 2 × 2 pixels) or
// "SdfCreate: failed to make the SDF of %s: <why>" (a border below 0, or one that makes more than
// the SDF's own texture can store); or with "SdfCreate: failed to write %s". Null, with nothing
// written, when a stop signal came first.
XAsset* SdfCreate(XAsset* pTexture, int border);
// Source ARGB8888 tightly pitched; the output (source size + 2 × border each way) is the caller's.
// False when a stop signal (PlatformStopSignal) ended it between two rows.
bool SdfCreateFromImage(const ImageSpec* pSource, ImageSpec* pOutput, int border);
// The segment of the cell at (x, y) of the source, when its case has one.
void SdfFindMarchingCubeLines(const ImageSpec* pSource, int x, int y, std::vector<SdfLineSeg>* pSegments, int border);
float SdfSqrDistToSegment(Vec2 p, const SdfLineSeg& segment);
// Output pixel (x, y) reads source pixel (x - border, y - border); 0 outside the source.
uint32_t SdfSampleAlphaPixel(int x, int y, const ImageSpec* pSource, int border);
float SdfSampleAlpha(int x, int y, const ImageSpec* pSource, int border);   // 0 .. 1
// The pixel word of a signed distance (negative inside).
uint32_t SdfEncodeDistance(float distance);
