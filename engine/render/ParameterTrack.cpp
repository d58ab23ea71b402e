/*
 * Evaluates keyed scalar tracks for a time and a random input, and supplies repeatable hashed
 * random numbers and two-dimensional simplex noise. A track finds the two keys around the time,
 * takes a value from each key's range with the same input x, and blends the two. SimplexNoise2D
 * reads a table that SimplexNoiseInit must have filled first.
 */
#include "ParameterTrack.h"

#include "core/XAssert.h"
#include "math/Random.h"
#include "math/XCurve.h"

#include <cstring>

// Indexed by distribution: the curve that shapes the random input.
static const int sTrackDistributionCurves[TRACK_DISTRIBUTION_COUNT] = {
    XCURVE_LINEAR,          // Uniform
    XCURVE_EASE_OUT,        // Low
    XCURVE_FAST_IN_OUT,     // Mid
    XCURVE_EASE_IN,         // High
    XCURVE_EASE_IN_OUT,     // Low And High
};

bool TrackDistributionIsValid(int distribution)
{
    return distribution >= 0 && distribution < TRACK_DISTRIBUTION_COUNT;
}

float TrackScalarRangeValue(const ParamRange* pRange, float x, int distribution)
{
    XASSERT_CHECK(TrackDistributionIsValid(distribution), "TrackDistributionIsValid(distribution)", "");
    return XCurveEvalNormal(x, pRange->min, pRange->max, sTrackDistributionCurves[distribution]);
}

// Keys have to be in ascending time for the first match to be the right one. Returning pCount
// means that time lies after the last key.
static int sTrackFirstKeyNotBefore(const DefScalarTrack* pTrack, float time)
{
    for (int i = 0; i < pTrack->pCount; i++)
    {
        if (pTrack->p[i].t >= time)
            return i;
    }
    return pTrack->pCount;
}

float EvalScalarTrack(const DefScalarTrack* pTrack, float time, int loopCount, float x)
{
    XASSERT_CHECK(pTrack->pCount > 0, "pTrack->pCount > 0", "");
    const ParamRange* pLast = &pTrack->p[pTrack->pCount - 1];
    if (pTrack->playOnceAndHold && loopCount >= 1)
        return TrackScalarRangeValue(pLast, x, pTrack->distribution);
    int i = sTrackFirstKeyNotBefore(pTrack, time);
    if (i == 0)
        return TrackScalarRangeValue(&pTrack->p[0], x, pTrack->distribution);
    if (i == pTrack->pCount)
        return TrackScalarRangeValue(pLast, x, pTrack->distribution);
    // Key i-1 lies before time and key i not, so the span is never empty.
    const ParamRange* pFrom = &pTrack->p[i - 1];
    const ParamRange* pTo = &pTrack->p[i];
    // Using one x for both keys keeps the same relative place in the range while the range
    // changes.
    float from = TrackScalarRangeValue(pFrom, x, pTrack->distribution);
    float to = TrackScalarRangeValue(pTo, x, pTrack->distribution);
    // The key being approached supplies the curve. With keys at 0 and 2, time 0.5 gives a fraction
    // of 0.25.
    return XCurveEvalNormal((time - pFrom->t) / (pTo->t - pFrom->t), from, to, pTo->curve);
}

// Thomas Wang's 32-bit integer hash; unsigned, so every step wraps.
uint32_t ParticleRandomHash(uint32_t a)
{
    a = ~a + (a << 15);
    a ^= a >> 12;
    a += a << 2;
    a ^= a >> 4;
    a *= 2057;
    a ^= a >> 16;
    return a;
}

// The low 23 bits become the mantissa of a float in [1, 2).
float ParticleRandomUnit(uint32_t a)
{
    // 0x3F800000 is the bit pattern of 1.0f. With a = 0x400000 the float is 1.5 and the result
    // 0.5; 1 itself is not reached.
    uint32_t bits = (a & 0x7FFFFFu) | 0x3F800000u;
    float f;
    memcpy(&f, &bits, sizeof(f));
    return f - 1.0f;
}

// ---- Simplex noise ----

static const float SIMPLEX_F2 = 0.36602540378f;    // (sqrt(3) - 1) / 2
static const float SIMPLEX_G2 = 0.21132486540f;    // (3 - sqrt(3)) / 6

// The 12 edge directions of a cube; 2-D noise reads their x and y.
static const Vec3 sSimplexGradients[12] = {
    {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
    {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1},
};

void SimplexNoiseInit(SimplexNoiseTable* pTable)
{
    int shuffled[256];
    for (int i = 0; i < 256; i++)
        shuffled[i] = i;
    ShuffleInts(shuffled, 256);
    // The permutation is stored twice so that lookups need no wrapping: the largest index in
    // SimplexNoise2D is 255 + 1 + 255 = 511.
    for (int i = 0; i < 512; i++)
    {
        pTable->perm[i] = shuffled[i & 255];
        pTable->permMod12[i] = pTable->perm[i] % 12;
    }
}

int FastFloor(float x)
{
    // The cast rounds towards zero, so negative fractions need one less: -1.5 becomes -1, then -2,
    // while -2.0 stays.
    int truncated = (int)x;
    return x < (float)truncated ? truncated - 1 : truncated;
}

float SimplexGradDot(Vec3 gradient, float x, float y)
{
    return gradient.x * x + gradient.y * y;
}

static float sSimplexCorner(int gradient, float x, float y)
{
    // The weight is t to the fourth power and reaches zero at a squared distance of 0.5, so a
    // corner fades out smoothly.
    float t = 0.5f - x * x - y * y;
    if (t < 0.0f)
        return 0.0f;
    t *= t;
    return t * t * SimplexGradDot(sSimplexGradients[gradient], x, y);
}

float SimplexNoise2D(const SimplexNoiseTable* pTable, Vec2 point)
{
    float s = (point.x + point.y) * SIMPLEX_F2;
    int i = FastFloor(point.x + s);
    int j = FastFloor(point.y + s);
    float t = (float)(i + j) * SIMPLEX_G2;
    float x0 = point.x - ((float)i - t);
    float y0 = point.y - ((float)j - t);
    // The lower or the upper triangle of the skewed cell.
    int i1 = x0 > y0 ? 1 : 0;
    int j1 = 1 - i1;
    float x1 = x0 - (float)i1 + SIMPLEX_G2;
    float y1 = y0 - (float)j1 + SIMPLEX_G2;
    float x2 = x0 - 1.0f + 2.0f * SIMPLEX_G2;
    float y2 = y0 - 1.0f + 2.0f * SIMPLEX_G2;
    // The mask also wraps negative cells, -1 to 255, so the gradients repeat every 256 cells.
    int ii = i & 255;
    int jj = j & 255;
    const int* perm = pTable->perm;
    const int* permMod12 = pTable->permMod12;
    float n0 = sSimplexCorner(permMod12[ii + perm[jj]], x0, y0);
    float n1 = sSimplexCorner(permMod12[ii + i1 + perm[jj + j1]], x1, y1);
    float n2 = sSimplexCorner(permMod12[ii + 1 + perm[jj + 1]], x2, y2);
    return 70.0f * (n0 + n1 + n2);
}
