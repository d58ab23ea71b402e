/*
 * Fills a block of 624 state words from a seed, then hands out one scrambled word per draw and
 * regenerates the block in place when it is used up. The int, float and vector functions all
 * reduce to RandomNext on the generator they are given. The LCG is separate and keeps its single
 * word with the caller. The shuffles take no generator: they go through RandIntRange and so
 * advance gRandom.
 */
#include "Random.h"

#include "Rand.h"
#include "core/XAssert.h"

#include <bit>
#include <utility>

// Initialised at compile time, so start-up code in other files can draw from it whatever the order
// of static initialisation.
constinit Random gRandom;

static const int RANDOM_SHIFT_WORDS = 397;
static const uint32_t RANDOM_MATRIX_A = 0x9908B0DF;

void RandomSeed(Random* pRandom, uint32_t seed)
{
    pRandom->mState[0] = seed;
    for (uint32_t i = 1; i < RANDOM_STATE_WORDS; i++)
    {
        uint32_t previous = pRandom->mState[i - 1];
        // Adding i keeps a seed of 0 from leaving the whole state zero: word 1 becomes 1, and the
        // later words follow from it.
        pRandom->mState[i] = 1812433253u * (previous ^ (previous >> 30)) + i;
    }
    // Marks the block as used up, so the seed words are twisted before one is handed out.
    pRandom->mIndex = RANDOM_STATE_WORDS;
}

static uint32_t sRandomTwistWord(uint32_t word, uint32_t next, uint32_t shifted)
{
    // The top bit comes from this word and the low 31 bits from its successor.
    uint32_t y = (word & 0x80000000u) | (next & 0x7FFFFFFFu);
    return shifted ^ (y >> 1) ^ ((y & 1u) ? RANDOM_MATRIX_A : 0u);
}

// In three runs so that no index needs a modulo.
static void sRandomTwist(Random* pRandom)
{
    uint32_t* s = pRandom->mState;
    const int n = RANDOM_STATE_WORDS, m = RANDOM_SHIFT_WORDS;
    int i = 0;
    // Here i runs from 0 to 226, so i + 397 stays within the block and reads words not yet
    // twisted.
    for (; i < n - m; i++)
        s[i] = sRandomTwistWord(s[i], s[i + 1], s[i + m]);
    // From 227 on the partner wraps to i - 227, a word this pass has already replaced. The
    // recurrence needs that new value, so the runs must go in ascending order.
    for (; i < n - 1; i++)
        s[i] = sRandomTwistWord(s[i], s[i + 1], s[i + m - n]);
    // The last word's successor is word 0, also already new.
    s[n - 1] = sRandomTwistWord(s[n - 1], s[0], s[m - 1]);
    pRandom->mIndex = 0;
}

uint32_t RandomNext(Random* pRandom)
{
    // The unseeded mark, 625, passes this test too. Seeding sets the index to 624 and the twist
    // sets it to 0, so both must happen before the read below.
    if (pRandom->mIndex >= RANDOM_STATE_WORDS)
    {
        if (pRandom->mIndex == RANDOM_INDEX_UNSEEDED)
            RandomSeed(pRandom, RANDOM_DEFAULT_SEED);
        sRandomTwist(pRandom);
    }
    uint32_t y = pRandom->mState[pRandom->mIndex++];
    // Tempering changes only the copy in y; the stored word stays as the next twist needs it.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

int RandomInt(Random* pRandom, int maxPlusOne)
{
    XASSERT(maxPlusOne > 0);
    // The plain remainder: no rejection of the top of the range.
    return (int)(RandomNext(pRandom) % (uint32_t)maxPlusOne);
}

int RandomIntRange(Random* pRandom, int min, int max)
{
    XASSERT(min <= max);
    // The span is counted unsigned, so even the full int range works; 0 means all 2^32 values.
    uint32_t span = (uint32_t)max - (uint32_t)min + 1u;
    uint32_t draw = RandomNext(pRandom);
    // For -2 to 3 the span is 6; a draw of 10 gives offset 4 and the result 2.
    uint32_t offset = span == 0 ? draw : draw % span;
    return (int)((uint32_t)min + offset);
}

// The draw's low 23 bits as the mantissa of a float in [1, 2).
static float sRandomMantissaFloat01(uint32_t draw)
{
    // The fixed bits are the exponent of 1.0. Mantissa bits all 0 give 0, all 1 give 1 - 2^-23, so
    // 1 is never reached.
    return std::bit_cast<float>(0x3F800000u | (draw & 0x007FFFFFu)) - 1.0f;
}

float RandomFloat01(Random* pRandom)
{
    return sRandomMantissaFloat01(RandomNext(pRandom));
}

float RandomFloat(Random* pRandom, float scale)
{
    return RandomFloat01(pRandom) * scale;
}

float RandomFloatRange(Random* pRandom, float min, float max)
{
    return min + RandomFloat01(pRandom) * (max - min);
}

Vec2 RandomPointInDisc(Random* pRandom, Vec2 center, float radius)
{
    Vec2 p;
    // Points in the square's corners are redrawn, which spreads the rest evenly over the disc;
    // each try costs two draws.
    do
    {
        p.x = RandomFloatRange(pRandom, -1.0f, 1.0f);
        p.y = RandomFloatRange(pRandom, -1.0f, 1.0f);
    } while (SqrLen(p) > 1.0f);
    return center + p * radius;
}

Vec2 RandomUnitVec2(Random* pRandom)
{
    return NormSafe(RandomPointInDisc(pRandom, Vec2{0.0f, 0.0f}, 1.0f));
}

Vec3 RandomVec3InBox(Random* pRandom, const BBox& box)
{
    float x = RandomFloatRange(pRandom, box.p0.x, box.p1.x);
    float y = RandomFloatRange(pRandom, box.p0.y, box.p1.y);
    float z = RandomFloatRange(pRandom, box.p0.z, box.p1.z);
    return Vec3{x, y, z};
}

RandomLcg RandomLcgSeed(uint32_t seed)
{
    return RandomLcg{seed};
}

uint32_t RandomLcgNext(RandomLcg* pLcg)
{
    // Unsigned arithmetic, so the product wraps modulo 2^32 as the recurrence needs.
    pLcg->mState = pLcg->mState * 1103515245u + 12345u;
    return pLcg->mState;
}

float RandomLcgFloat01(RandomLcg* pLcg)
{
    return sRandomMantissaFloat01(RandomLcgNext(pLcg));
}

template <typename T>
static void sShuffle(T* pItems, int count)
{
    // Each place swaps with itself or a later one, never with a settled one. Three items choose
    // among 3 and then 2, one path to each of the 6 orders; the last item has no choice left.
    for (int i = 0; i < count - 1; i++)
        std::swap(pItems[i], pItems[RandIntRange(i, count - 1)]);
}

void ShuffleInts(int* pValues, int count)
{
    sShuffle(pValues, count);
}

void ShuffleVec2s(Vec2* pItems, int count)
{
    sShuffle(pItems, count);
}
