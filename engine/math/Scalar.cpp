/*
 * Holds the scalar functions that check their input, loop or reinterpret bits.
 */
#include "Scalar.h"

#include "core/XAssert.h"

#include <bit>

int LerpInt(int a, int b, float t)
{
    // From 3 to 8 at 0.5 the step 2.5 rounds to 3, giving 6.
    return WrapAddInt(a, RoundToInt((float)WrapSubInt(b, a) * t));
}

float WrapAngle(float a)
{
    // fmod keeps the sign of a, so negative angles need one more turn.
    float r = std::fmod(a, TWO_PI);
    if (r >= 0.0f)
        return r;
    // A tiny negative remainder plus TWO_PI rounds up to TWO_PI itself, which is the angle 0.
    float wrapped = r + TWO_PI;
    return wrapped < TWO_PI ? wrapped : 0.0f;
}

int LogBase2(uint32_t n)
{
    XASSERT(n > 0);
    int count = 0;
    while (n > 1)
    {
        count++;
        n >>= 1;
    }
    return count;
}

int CeilingPowerOf2(int n)
{
    XASSERT((n & 0x80000000) == 0);
    XASSERTMSG(n <= 0x40000000, "the next power of two does not fit an int");
    uint32_t u = (uint32_t)n;
    // For 5 the floor 4 doubles to 8; 0 stays 0 because its floor is 0.
    return IsPowerOf2(u) ? n : (int)(FloorPowerOf2(u) << 1);
}

uint32_t FloatToDword(float f)
{
    return std::bit_cast<uint32_t>(f);
}

float DwordToFloat(uint32_t u)
{
    return std::bit_cast<float>(u);
}

float Clamp(float x, float min, float max)
{
    XASSERT(min <= max);
    // A NaN x fails both comparisons and is returned unchanged.
    if (min > x)
        return min;
    if (max < x)
        return max;
    return x;
}
