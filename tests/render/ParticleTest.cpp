#include "render/Particle.h"
#include "app/GameState.h"

#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class ParticleTest : public MemoryFixture
{
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        gpGameData = &mGameData;
        ParticleInitForGame();
    }

    void TearDown() override
    {
        ParticleDisposeForGame();
        gpGameData = nullptr;
        MemoryFixture::TearDown();
    }

    GameData mGameData = {};
};

TEST_F(ParticleTest, SystemsArePlacedAndNamedByIdsThatGoStale)
{
    ParticleSystem* pSystem = ParticleCreateAtVec3(nullptr, Vec3{1.0f, 2.0f, 3.0f});
    ASSERT_NE(pSystem, nullptr);
    EXPECT_EQ(pSystem->mMatrix.m34, 3.0f);
    EXPECT_EQ(ParticleGetPosition(pSystem), (Vec2{1.0f, 2.0f}));
    ParticleSetPosition(pSystem, Vec2{5.0f, 6.0f});
    EXPECT_EQ(pSystem->mMatrix.m14, 5.0f);
    EXPECT_EQ(pSystem->mMatrix.m34, 0.0f);
    DataId id = ParticleGetId(pSystem);
    EXPECT_EQ(ParticleTryToGet(id), pSystem);
    ParticleDestroy(pSystem);
    EXPECT_EQ(ParticleTryToGet(id), nullptr);
    // A new system in the same slot gets another id.
    EXPECT_NE(ParticleGetId(ParticleCreateAtVec2(nullptr, Vec2{})), id);
}

TEST_F(ParticleTest, FinishedSystemsAreSkippedByTheWalkAndRemovedOncePerStep)
{
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 4; i++)
        systems.push_back(ParticleCreateAtVec2(nullptr, Vec2{}));
    systems[1]->mDone = systems[3]->mDone = true;
    DataId finished = ParticleGetId(systems[1]);
    int active = 0;
    for (ParticleSystem* pCursor = nullptr; ParticleIterateNextActive(&pCursor);)
        active++;
    EXPECT_EQ(active, 2);
    EXPECT_NE(ParticleTryToGet(finished), nullptr);
    ParticleRemoveFinished();
    EXPECT_EQ(ParticleTryToGet(finished), nullptr);
    EXPECT_EQ(ParticleTryToGet(ParticleGetId(systems[0])), systems[0]);
}

TEST_F(ParticleTest, AFullPoolCreatesNothing)
{
    for (int i = 0; i < PARTICLE_POOL_SIZE; i++)
        ASSERT_NE(ParticleCreateAtVec2(nullptr, Vec2{}), nullptr) << i;
    EXPECT_EQ(ParticleCreateAtVec2(nullptr, Vec2{}), nullptr);
    EXPECT_EQ(ParticleCreateAtVec3(nullptr, Vec3{}), nullptr);
}

} // namespace
