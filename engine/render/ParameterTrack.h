// Parameter tracks: keyed value ranges over a particle's normalised life, read with one random
// input in [0, 1) that picks the same relative place in every key's range. Also the stateless
// hash behind particles' per-attribute random numbers, and 2-D simplex noise.
#pragma once

#include "data/ParticleSchema.h"
#include "math/Vector.h"

#include <cstdint>

// How a key's random input is shaped before it picks a value of the key's range.
enum TrackDistribution
{
    TRACK_DISTRIBUTION_UNIFORM = 0,
    TRACK_DISTRIBUTION_LOW = 1,
    TRACK_DISTRIBUTION_MID = 2,
    TRACK_DISTRIBUTION_HIGH = 3,
    TRACK_DISTRIBUTION_LOW_AND_HIGH = 4,
};

constexpr int TRACK_DISTRIBUTION_COUNT = 5;

bool TrackDistributionIsValid(int distribution);
float TrackScalarRangeValue(const ParamRange* pRange, float x, int distribution);
// The track must hold a key. loopCount: the particle's restarts, for "playOnceAndHold".
float EvalScalarTrack(const DefScalarTrack* pTrack, float time, int loopCount, float x);

uint32_t ParticleRandomHash(uint32_t a);
float ParticleRandomUnit(uint32_t a);              // [0, 1) from the low 23 bits

struct SimplexNoiseTable
{
    int perm[512];                                 // a permutation of 0..255, twice
    int permMod12[512];                            // each perm entry modulo 12
};

void SimplexNoiseInit(SimplexNoiseTable* pTable);  // shuffles with gRandom
float SimplexNoise2D(const SimplexNoiseTable* pTable, Vec2 point);   // about -1..1
int FastFloor(float x);
float SimplexGradDot(Vec3 gradient, float x, float y);
