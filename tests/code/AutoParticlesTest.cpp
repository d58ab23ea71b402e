/*
 * Checks particle systems that are asked for by key and frame stamp and that disappear once no
 * request renews them. The tests create systems through Request, then move on with
 * AutoParticlesEndFrame, AutoParticlesUpdate or AutoParticlesClear. Afterwards they compare two
 * views: the keyed entries, read through AutoParticleFind and SystemOf, and the particle pool,
 * counted by LiveSystems. The two can disagree for a while, because a system may be destroyed
 * while its entry still holds the id.
 */
#include "code/AutoParticles.h"
#include "code/GameAssets.h"
#include "render/Particle.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class AutoParticlesTest : public GameFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so the keyed entries live entirely
        // within its lifetime.
        GameFixture::SetUp();
        AutoParticlesInitForApp();
    }

    void TearDown() override
    {
        AutoParticlesDisposeForApp();
        GameFixture::TearDown();
    }

    ParticleSystem* Request(intptr_t key, int frame, Vec2 position = Vec2{10.0f, 20.0f})
    {
        return AutoParticleGet(key, gPrt_particle_minimap_dot, position, frame);
    }

    // 0 means that the key has no entry, which is why the first test asserts nonzero ids before
    // relying on them.
    static uint32_t SystemOf(intptr_t key)
    {
        AutoParticle* pEntry = AutoParticleFind(key);
        return pEntry != nullptr ? pEntry->mSystemId : 0;
    }

    static int LiveSystems()
    {
        int count = 0;
        ParticleSystem* pSystem = nullptr;
        while (ParticleIterateNextActive(&pSystem))
            count++;
        return count;
    }

    // Only the addresses of the two elements matter: they give two distinct keys.
    const int mThings[2] = {};
    const intptr_t mKeyA = AutoParticleKey(&mThings[0]);
    const intptr_t mKeyB = AutoParticleKey(&mThings[1]);
};

TEST_F(AutoParticlesTest, AKeyMissingFromAFrameLosesItsSystemAtTheFramesEnd)
{
    Request(mKeyA, 1);
    Request(mKeyB, 1);
    AutoParticlesEndFrame(1);
    uint32_t systemA = SystemOf(mKeyA), systemB = SystemOf(mKeyB);
    ASSERT_NE(systemA, 0u);
    ASSERT_NE(systemB, 0u);

    Request(mKeyA, 2);
    AutoParticlesEndFrame(2);
    EXPECT_EQ(SystemOf(mKeyA), systemA);
    EXPECT_EQ(AutoParticleFind(mKeyB), nullptr);
    EXPECT_EQ(ParticleTryToGet(systemB), nullptr);
    EXPECT_EQ(LiveSystems(), 1);

    // Asked again later, it starts a system of its own.
    ParticleSystem* pAgain = Request(mKeyB, 3);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_NE(ParticleGetId(pAgain), systemB);
}

TEST_F(AutoParticlesTest, ARedrawWithTheSameStampKeepsWhatTheFrameBeforeAskedFor)
{
    Request(mKeyA, 5);
    Request(mKeyB, 5);
    AutoParticlesEndFrame(5);
    // B is left out of the redraw, but its stamp is still 5, the frame being ended, so it stays.
    Request(mKeyA, 5);
    AutoParticlesEndFrame(5);
    EXPECT_NE(AutoParticleFind(mKeyB), nullptr);
    EXPECT_EQ(LiveSystems(), 2);
}

TEST_F(AutoParticlesTest, TwoRequestsInOneFrameKeepOneSystemAtTheSecondPosition)
{
    ParticleSystem* pFirst = Request(mKeyA, 7, Vec2{100.0f, 50.0f});
    ParticleSystem* pSecond = Request(mKeyA, 7, Vec2{300.0f, 250.0f});
    EXPECT_EQ(pSecond, pFirst);
    EXPECT_EQ(ParticleGetPosition(pSecond), (Vec2{300.0f, 250.0f}));
    EXPECT_EQ(pSecond->mMatrix.m34, 0.0f);
    EXPECT_EQ(pSecond->mAsset, gPrt_particle_minimap_dot);
    EXPECT_EQ(LiveSystems(), 1);
    EXPECT_EQ(AutoParticleFind(mKeyA)->mFrameStamp, 7);
}

TEST_F(AutoParticlesTest, ASystemThatFinishedDropsOutAtTheNextUpdate)
{
    ParticleSystem* pSystem = Request(mKeyA, 1);
    Request(mKeyB, 1);
    pSystem->mDone = true;
    // This frees the system but leaves A's entry behind, holding a dead id, until
    // AutoParticlesUpdate drops it.
    ParticleRemoveFinished();
    EXPECT_NE(AutoParticleFind(mKeyA), nullptr);
    AutoParticlesUpdate(1);
    EXPECT_EQ(AutoParticleFind(mKeyA), nullptr);
    EXPECT_NE(AutoParticleFind(mKeyB), nullptr);
}

TEST_F(AutoParticlesTest, AFullPoolStoresAndDrawsNothing)
{
    ParticleSystem* pStale = Request(mKeyB, 1);
    // B keeps an entry whose system is gone, so its next request needs a new system. With the pool
    // full that fails, and the stale entry has to go as well.
    ParticleDestroy(pStale);
    while (ParticleCreateAtVec2(gPrt_particle_minimap_dot, Vec2{}) != nullptr)
    {
    }
    EXPECT_EQ(Request(mKeyA, 2), nullptr);
    EXPECT_EQ(AutoParticleFind(mKeyA), nullptr);
    EXPECT_EQ(Request(mKeyB, 2), nullptr);
    EXPECT_EQ(AutoParticleFind(mKeyB), nullptr);
    AutoParticleDraw(mKeyA, gPrt_particle_minimap_dot, Vec2{}, 2);
    EXPECT_EQ(AutoParticleFind(mKeyA), nullptr);
}

// Addresses differing only above the low 32 bits are two keys.
TEST_F(AutoParticlesTest, KeysArePointerSized)
{
    // high is 0x10000001000; cut to 32 bits it would become 0x1000, the same key as low.
    const intptr_t low = 0x1000, high = low | ((intptr_t)1 << 40);
    Request(low, 1);
    Request(high, 1);
    EXPECT_NE(SystemOf(low), SystemOf(high));
    EXPECT_EQ(LiveSystems(), 2);
}

TEST_F(AutoParticlesTest, ClearingDestroysEverySystemAndEntry)
{
    Request(mKeyA, 1);
    ParticleSystem* pB = Request(mKeyB, 1);
    ParticleDestroy(pB);
    AutoParticlesClear();
    EXPECT_EQ(AutoParticleFind(mKeyA), nullptr);
    EXPECT_EQ(AutoParticleFind(mKeyB), nullptr);
    EXPECT_EQ(LiveSystems(), 0);
}

} // namespace
