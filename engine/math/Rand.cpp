/*
 * Passes gRandom to the matching functions of Random.h and adds a percent roll and 3-D unit
 * vectors built on them. The generator's state is shared, so one more or one fewer call here
 * shifts whatever is drawn afterwards.
 */
#include "Rand.h"

#include "Random.h"

int RandInt(int maxPlusOne)
{
    return RandomInt(&gRandom, maxPlusOne);
}

int RandIntRange(int min, int max)
{
    return RandomIntRange(&gRandom, min, max);
}

float RandFloat01()
{
    return RandomFloat01(&gRandom);
}

float RandFloat(float scale)
{
    return RandomFloat(&gRandom, scale);
}

float RandFloatRange(float a, float b)
{
    return RandomFloatRange(&gRandom, a, b);
}

bool RandPercent(int percent)
{
    // The draw is one of the hundred values 0 to 99; a percent of 30 accepts 0 to 29.
    return RandIntRange(0, 99) < percent;
}

Vec2 RandUnitVec2()
{
    return RandomUnitVec2(&gRandom);
}

// Points outside the unit ball, or too near its centre to normalise, are drawn again.
static bool sRandUnitCandidateRejected(Vec3 v)
{
    return SqrLen(v) > 1.0f || Len(v) <= EPSILON;
}

Vec3 RandUnitVec3XZ()
{
    Vec3 v;
    // Normalising points from the whole square would favour its diagonals; keeping those in the
    // disc makes directions even. The number of draws therefore varies, two per try.
    do
    {
        v.x = RandFloatRange(-1.0f, 1.0f);
        v.y = 0.0f;
        v.z = RandFloatRange(-1.0f, 1.0f);
    } while (sRandUnitCandidateRejected(v));
    return Norm(v);
}

Vec3 RandUnitVec3()
{
    Vec3 v;
    do
    {
        v.x = RandFloatRange(-1.0f, 1.0f);
        v.y = RandFloatRange(-1.0f, 1.0f);
        v.z = RandFloatRange(-1.0f, 1.0f);
    } while (sRandUnitCandidateRejected(v));
    return Norm(v);
}
