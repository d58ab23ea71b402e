// The standard library's MT19937 as the oracle of the engine's: seeded alike, it predicts every draw.
#pragma once

#include "math/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

// What RandomFloat01 makes of the oracle's next draw: its low 23 bits as a fraction of 2^23.
inline float OracleFloat01(std::mt19937& oracle)
{
    return (float)(oracle() & 0x7FFFFF) / 8388608.0f;
}

// gRandom and mOracle start every test from Seed.
template <uint32_t Seed>
class GRandomOracleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RandomSeed(&gRandom, Seed);
        mOracle.seed(Seed);
    }
    float OracleFloat01() { return ::OracleFloat01(mOracle); }
    std::mt19937 mOracle;
};
