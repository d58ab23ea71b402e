// Random numbers: the 32-bit Mersenne Twister MT19937, the one-word LCG for values that must follow
// from a seed, and shuffles. Nearly everything draws from gRandom (the Rand helpers of Rand.h).
#pragma once

#include "math/BBox.h"

#include <cstdint>

constexpr int RANDOM_STATE_WORDS = 624;
constexpr uint32_t RANDOM_DEFAULT_SEED = 5489;
constexpr uint32_t RANDOM_INDEX_UNSEEDED = RANDOM_STATE_WORDS + 1;   // the first draw seeds with the default

struct Random
{
    uint32_t mState[RANDOM_STATE_WORDS];
    uint32_t mIndex;                    // next word to temper; RANDOM_STATE_WORDS: twist first

    constexpr Random() : mState{}, mIndex(RANDOM_INDEX_UNSEEDED) {}
};

struct RandomLcg
{
    uint32_t mState;
};

// The process-wide generator: never reset, so a run repeats its sequence for the same calls.
extern Random gRandom;

void RandomSeed(Random* pRandom, uint32_t seed);
uint32_t RandomNext(Random* pRandom);
int RandomInt(Random* pRandom, int maxPlusOne);         // [0, maxPlusOne); one draw
int RandomIntRange(Random* pRandom, int min, int max);  // [min, max], both included; one draw
float RandomFloat01(Random* pRandom);                   // [0, 1) in steps of 2^-23
float RandomFloat(Random* pRandom, float scale);
float RandomFloatRange(Random* pRandom, float min, float max);   // [min, max)
Vec2 RandomPointInDisc(Random* pRandom, Vec2 center, float radius);
Vec2 RandomUnitVec2(Random* pRandom);
Vec3 RandomVec3InBox(Random* pRandom, const BBox& box);

RandomLcg RandomLcgSeed(uint32_t seed);
uint32_t RandomLcgNext(RandomLcg* pLcg);                // the new state
float RandomLcgFloat01(RandomLcg* pLcg);

// In place from gRandom; nothing is drawn for a count of 0 or 1.
void ShuffleInts(int* pValues, int count);
void ShuffleVec2s(Vec2* pItems, int count);
