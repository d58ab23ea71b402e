/*
 * Checks the particle system by running small effects for a known number of steps and comparing
 * instance state with values worked out by hand. A test joins attribute texts, loads them through
 * NewParticle or Launcher, creates a system, steps it and reads its emitters through Top or
 * ParticleChildren. One step is 0.01 seconds: spawn rates, launch speeds, spin speeds and
 * accelerations are per second, while durations and fades count steps and the Velocity tracks hold
 * movement per step. An instance's life runs from 0 to 1, whatever its duration.
 */
#include "ParticleFixture.h"

#include "render/ParticleDef.h"

#include "math/Random.h"
#include "math/Scalar.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class ParticleSystemTest : public ParticleFixture
{
protected:
    // A launcher (definition 0) with the given attributes and one kind of particle (definition 1).
    XAsset* Launcher(const std::string& launcher, const std::string& particle = "")
    {
        // The launcher's life of 10000 steps outlasts the runs here, so a launcher does not end in
        // the middle of a test. The indent of 1 puts the second definition below the first.
        return NewParticle("launcher", {launcher + ParticleTrack("ParticleDuration", 10000.0f),
                                        ParticleValue("Indent", "1") + particle});
    }

    // With a single definition at indent 0 the head is the launcher itself. The list is empty once
    // the system has finished, so tests read this before that point.
    static ParticleEmitter* Top(ParticleSystem* pSystem) { return &pSystem->mEmitterList.GetHead(); }
};

// No attributes: one instance drawing nothing whose life grows by 0.01 per step; the float sum
// is still below 1 after 100 steps, so it dies on the 101st.
TEST_F(ParticleSystemTest, ABareEmitterEndsOnTheHundredAndFirstStep)
{
    ParticleSystem* pSystem = Create(NewParticle("bare", {""}));
    DataId id = ParticleGetId(pSystem);
    // The top instance exists as soon as the system is created, before any step.
    EXPECT_EQ(pSystem->mLiveCount, 1);
    Step(pSystem, 100);
    EXPECT_FALSE(pSystem->mDone);
    EXPECT_LT(Top(pSystem)->mTime, 1.0f);
    EXPECT_GT(Top(pSystem)->mTime, 0.9999f);
    Step(pSystem);
    EXPECT_TRUE(pSystem->mDone);
    EXPECT_TRUE(pSystem->mEmitterList.IsEmpty());
    EXPECT_EQ(pSystem->mLiveCount, 0);
    EXPECT_EQ(pSystem->mTickCount, 101);

    ParticleSystem* pCursor = nullptr;
    EXPECT_FALSE(ParticleIterateNextActive(&pCursor)) << "a finished system is skipped";
    EXPECT_EQ(ParticleTryToGet(id), pSystem);
    // Finishing only marks the system: its id still finds it until this call takes it out of the
    // pool.
    ParticleRemoveFinished();
    EXPECT_EQ(ParticleTryToGet(id), nullptr);
    EXPECT_EQ(ParticleGetDataArray()->mUsedCount, 0);
}

TEST_F(ParticleSystemTest, SpawnRateLaunchesPerSecond)
{
    // A rate of 50 is half a particle per step, and the fraction is carried over, so one is
    // launched on every second step. A rate of 150 is 1.5 per step, which gives 1 and 2 in turn.
    struct Case
    {
        float mRate;
        std::vector<int> mLaunches;          // per step
    } cases[] = {
        {50.0f, {0, 1, 0, 1, 0, 1}},
        {150.0f, {1, 2, 1, 2, 1, 2}},
        {0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mRate);
        ParticleSystem* pSystem = Create(Launcher(ParticleTrack("SpawnRate", c.mRate)));
        for (int launches : c.mLaunches)
        {
            // The launch count is a running total, so the launches of one step are the difference
            // across it.
            int before = Top(pSystem)->mLaunchedCount;
            Step(pSystem);
            EXPECT_EQ(Top(pSystem)->mLaunchedCount - before, launches);
        }
        ParticleDestroy(pSystem);
    }
}

// Children that die during a step are replaced at the start of the next.
TEST_F(ParticleSystemTest, SpawnMinTopsUpAtTheStartOfEveryStep)
{
    ParticleSystem* pSystem =
        Create(Launcher(ParticleTrack("SpawnMin", 5.0f), ParticleTrack("ParticleDuration", 3.0f)));
    // A duration of 3 adds a third of a life per step, and children already age in the step that
    // launches them. Five launched in step 1 therefore die in step 3, and the next five appear in
    // step 4.
    const int expected[] = {5, 5, 0, 5, 5, 0};
    for (int count : expected)
    {
        Step(pSystem);
        EXPECT_EQ(Top(pSystem)->mChildren.GetCount(), count);
    }
    EXPECT_EQ(Top(pSystem)->mLaunchedCount, 10);
    // After step 6 both groups of five are dead, which leaves the launcher as the one live
    // instance.
    EXPECT_EQ(pSystem->mLiveCount, 1);
}

TEST_F(ParticleSystemTest, LimitsOnLiveAndLaunchedChildren)
{
    struct Case
    {
        const char* mLabel;
        std::string mLauncher;
        int mLive;
        int mLaunched;
    } cases[] = {
        {"max launched over a high rate", ParticleTrack("SpawnRate", 1000.0f) + ParticleTrack("SpawnMaxLaunched", 3.0f), 3, 3},
        {"max launched over a minimum", ParticleTrack("SpawnMin", 10.0f) + ParticleTrack("SpawnMaxLaunched", 3.0f), 3, 3},
        {"max live", ParticleTrack("SpawnRate", 1000.0f) + ParticleTrack("SpawnMax", 4.0f), 4, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The rate of 1000 is 10 launches per step, or 200 over the 20 steps, so the limits are
        // what hold the counts down. Children live 1000 steps and none dies in the run, which is
        // why the live and launched numbers agree.
        ParticleSystem* pSystem = Create(Launcher(c.mLauncher, ParticleTrack("ParticleDuration", 1000.0f)));
        Step(pSystem, 20);
        EXPECT_EQ(Top(pSystem)->mChildren.GetCount(), c.mLive);
        EXPECT_EQ(Top(pSystem)->mLaunchedCount, c.mLaunched);
        ParticleDestroy(pSystem);
    }
}

// Indents 0, 1, 2, 1, 0, 1: definition 0 launches 1 and 3, whose particles of definition 1
// launch 2; definition 4 launches 5.
TEST_F(ParticleSystemTest, IndentsNestDefinitions)
{
    std::vector<std::string> emitters;
    for (const char* indent : {"0", "1", "2", "1", "0", "1"})
        emitters.push_back(ParticleValue("Indent", indent) + ParticleTrack("SpawnMin", 1.0f) +
                           ParticleTrack("ParticleDuration", 1000.0f));
    ParticleSystem* pSystem = Create(NewParticle("nest", emitters));
    // One step fills all three levels, because a particle launched in a step launches its own
    // children in that same step.
    Step(pSystem);
    // The top instances stand in definition order, 0 before 4, unlike launched children, where the
    // later launch comes first.
    std::vector<ParticleEmitter*> top = ParticleChildren(pSystem->mEmitterList);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->mEmitterIndex, 0);
    EXPECT_EQ(top[1]->mEmitterIndex, 4);
    std::vector<ParticleEmitter*> first = ParticleChildren(top[0]->mChildren);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->mEmitterIndex, 3) << "newest first";
    EXPECT_EQ(first[1]->mEmitterIndex, 1);
    ASSERT_EQ(first[1]->mChildren.GetCount(), 1);
    EXPECT_EQ(first[1]->mChildren.GetHead().mEmitterIndex, 2);
    EXPECT_EQ(first[0]->mChildren.GetCount(), 0);
    ASSERT_EQ(top[1]->mChildren.GetCount(), 1);
    EXPECT_EQ(top[1]->mChildren.GetHead().mEmitterIndex, 5);
    // Each of the six definitions has one instance: two at the top, three directly below them and
    // one at the third level.
    EXPECT_EQ(pSystem->mLiveCount, 6);
    EXPECT_EQ(first[1]->mpParent, top[0]);
}

// Direction (sin a, cos a) in the plane: 0 degrees points down the screen.
TEST_F(ParticleSystemTest, LaunchValuesComeFromTheLauncher)
{
    // A launch speed of 200 is a velocity of 2 per step. In the radius case, 180 degrees points up
    // the screen, so a radius of 10 gives y = -10, and the box values add 3 to x and 4 to z.
    struct Case
    {
        const char* mLabel;
        std::string mLauncher;
        Vec3 mVelocity;
        Vec3 mPosition;
    } cases[] = {
        {"speed down", ParticleTrack("LaunchAngle", 0.0f) + ParticleTrack("LaunchSpeed", 200.0f), {0, 2, 0}, {0, 0, 0}},
        {"speed right", ParticleTrack("LaunchAngle", 90.0f) + ParticleTrack("LaunchSpeed", 100.0f), {1, 0, 0}, {0, 0, 0}},
        {"radius and box", ParticleTrack("LaunchAngle", 180.0f) + ParticleTrack("LaunchRadius", 10.0f) +
             ParticleTrack("LaunchBoxX", 3.0f) + ParticleTrack("LaunchBoxZ", 4.0f), {0, 0, 0}, {3, -10, 4}},
        {"elevation", ParticleTrack("LaunchAngle", 0.0f) + ParticleTrack("LaunchAngleZ", 90.0f) +
             ParticleTrack("LaunchSpeed", 100.0f), {0, 0, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The particle's own velocity track adds to the launch velocity without moving it yet.
        ParticleSystem* pSystem = Create(Launcher(c.mLauncher + ParticleTrack("SpawnMin", 1.0f),
                                                  ParticleTrack("PositionY", 0.5f) + ParticleTrack("VelocityX", 0.25f)));
        ParticleUpdate(pSystem);
        ParticleEmitter* pChild = &Top(pSystem)->mChildren.GetHead();
        // The expected velocity is the launch velocity plus the particle's own track. For "speed
        // down" that is (0.25, 2, 0), so after the step the child stands at (0.25, 2.5, 0); taking
        // off the velocity and the PositionY of 0.5 leaves the launch position (0, 0, 0).
        Vec3 velocity = c.mVelocity + Vec3{0.25f, 0.0f, 0.0f};
        EXPECT_NEAR(pChild->mVelocity.x, velocity.x, 1e-5f);
        EXPECT_NEAR(pChild->mVelocity.y, velocity.y, 1e-5f);
        EXPECT_NEAR(pChild->mVelocity.z, velocity.z, 1e-5f);
        // One step of motion has run since the launch.
        Vec3 position = ParticlePosition(pChild) - velocity - Vec3{0.0f, 0.5f, 0.0f};
        EXPECT_NEAR(position.x, c.mPosition.x, 1e-4f);
        EXPECT_NEAR(position.y, c.mPosition.y, 1e-4f);
        EXPECT_NEAR(position.z, c.mPosition.z, 1e-4f);
        ParticleDestroy(pSystem);
    }
}

TEST_F(ParticleSystemTest, MotionTracksStepInMapOrder)
{
    // An acceleration of 50 adds 0.5 per step, so 4 steps give 2. The curve from 0 to 10 is at its
    // middle after 5 of 10 steps. Friction of 0.5 halves the speed each step: 8, 4, 2, 1. Drag
    // takes a fixed amount from the speed, 10 - 0.01, and is no factor.
    struct Case
    {
        const char* mLabel;
        std::string mParticle;
        int mSteps;
        Vec3 mVelocity;
    } cases[] = {
        {"acceleration", ParticleTrack("AccelerationY", 50.0f), 4, {0, 2, 0}},
        {"velocity curve", ParticleTrack("VelocityX", {ParamRange{0, 0, 0, 1}, ParamRange{10, 10, 1, 1}}), 5, {5, 0, 0}},
        {"friction", ParticleTrack("VelocityX", 8.0f) + ParticleTrack("FrictionX", 0.5f), 3, {1, 0, 0}},
        {"drag", ParticleTrack("VelocityX", 10.0f) + ParticleTrack("Drag", 0.01f), 1, {9.99f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ParticleSystem* pSystem =
            Create(NewParticle("motion", {c.mParticle + ParticleTrack("ParticleDuration", 10.0f) +
                                          ParticleValue("Loops", "1")}));
        Step(pSystem, c.mSteps);
        Vec3 velocity = Top(pSystem)->mVelocity;
        EXPECT_NEAR(velocity.x, c.mVelocity.x, 1e-4f);
        EXPECT_NEAR(velocity.y, c.mVelocity.y, 1e-4f);
        ParticleDestroy(pSystem);
    }
}

// Strong drag used to take up to 1 from a slower speed and turn the motion round.
TEST_F(ParticleSystemTest, DragStopsAtZeroSpeed)
{
    ParticleSystem* pSystem = Create(NewParticle(
        "drag", {ParticleTrack("VelocityX", 0.5f) + ParticleTrack("VelocityY", -0.25f) + ParticleTrack("Drag", 1000.0f)}));
    // The position is read before the first step, so the comparison at the end also shows that
    // drag had stopped the emitter before it moved at all.
    float x = Top(pSystem)->mMatrix.m14;
    Step(pSystem);
    EXPECT_EQ(Top(pSystem)->mVelocity.x, 0.0f);
    EXPECT_EQ(Top(pSystem)->mVelocity.y, 0.0f);
    Step(pSystem, 5);
    EXPECT_EQ(Top(pSystem)->mMatrix.m14, x) << "it stays where it stopped";
}

// A duration of 0 or less used to give an endless (or negative) life step.
TEST_F(ParticleSystemTest, ADurationBelowOneStepLivesOneStep)
{
    // Dividing 1 by these durations would give infinity, -0.2, 2 and 1; the life step must be
    // exactly 1 for all four.
    for (float duration : {0.0f, -5.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(duration);
        ParticleSystem* pSystem = Create(NewParticle("short", {ParticleTrack("ParticleDuration", duration)}));
        EXPECT_EQ(Top(pSystem)->mStep, 1.0f);
        Step(pSystem);
        EXPECT_TRUE(pSystem->mDone);
        ParticleDestroy(pSystem);
    }
    ParticleSystem* pLooping =
        Create(NewParticle("loop", {ParticleTrack("ParticleDuration", -1.0f) + ParticleValue("Loops", "1")}));
    Step(pLooping, 3);
    // With a life step of 1, each step completes one loop and leaves no remainder, so the time is
    // back at exactly 0.
    EXPECT_EQ(Top(pLooping)->mLoopCount, 3);
    EXPECT_EQ(Top(pLooping)->mTime, 0.0f);
}

TEST_F(ParticleSystemTest, LoopingLivesRestartAndHoldTracksAfterTheFirst)
{
    ParticleSystem* pSystem = Create(NewParticle(
        "loop", {ParticleTrack("ParticleDuration", 4.0f) + ParticleValue("Loops", "1") +
                 ParticleTrack("Scale", {ParamRange{0, 0, 0, 1}, ParamRange{8, 8, 1, 1}}, "<playOnceAndHold>1</playOnceAndHold>")}));
    // A loop restarts the same instance and does not replace it, so this pointer stays good
    // through the test.
    ParticleEmitter* pEmitter = Top(pSystem);
    Step(pSystem, 2);
    // Two of four steps put the life at 0.5, halfway between the scales 0 and 8.
    EXPECT_FLOAT_EQ(EmitterEvalTrack(pEmitter, PARTICLE_ATTRIB_SCALE), 4.0f);
    Step(pSystem, 2);
    EXPECT_EQ(pEmitter->mLoopCount, 1);
    EXPECT_LT(pEmitter->mTime, 0.001f);
    // The life is at 0.5 again, now in the second loop. Without the hold the scale would read 4 as
    // before; with it the track stays at its last value, 8.
    Step(pSystem, 2);
    EXPECT_FLOAT_EQ(EmitterEvalTrack(pEmitter, PARTICLE_ATTRIB_SCALE), 8.0f) << "held from the first loop";
    Step(pSystem, 100);
    EXPECT_FALSE(pSystem->mDone);
}

TEST_F(ParticleSystemTest, PrerollRunsUpdatesAtOnce)
{
    ParticleSystem* pSystem = Create(Launcher(ParticleValue("Preroll", "10") + ParticleTrack("SpawnRate", 100.0f),
                                              ParticleTrack("ParticleDuration", 1000.0f)));
    // No step has been run here: creation itself did 10 updates. At a rate of 100 that is one
    // launch per update, and the launcher has used 10 of its 10000 steps, a life of 0.001. The
    // tick count stays 0, since preroll updates are not counted in it.
    EXPECT_EQ(Top(pSystem)->mChildren.GetCount(), 10);
    EXPECT_NEAR(Top(pSystem)->mTime, 0.001f, 1e-6f);
    EXPECT_EQ(pSystem->mLiveCount, 11);
    EXPECT_EQ(pSystem->mTickCount, 0);
}

// Grounded particles stop, and with "OnGroundStopSpin" (the default) keep their rotation.
TEST_F(ParticleSystemTest, TheGroundStopsParticles)
{
    for (bool stopSpin : {true, false})
    {
        SCOPED_TRACE(stopSpin);
        ParticleSystem* pSystem = Create(NewParticle(
            "ground", {ParticleTrack("VelocityY", 3.0f) + ParticleTrack("GroundHeight", 10.0f) +
                       ParticleTrack("SpinSpeed", 100.0f) + ParticleTrack("FlipSpeed", 0.1f) +
                       ParticleValue("OnGroundStopSpin", stopSpin ? "1" : "0")}));
        ParticleEmitter* pEmitter = Top(pSystem);
        // At 3 per step the emitter reaches 3, 6 and 9. The fourth step would take it to 12, past
        // the ground at 10, so it is set to exactly 10.
        Step(pSystem, 3);
        EXPECT_FALSE(pEmitter->mOnGround);
        EXPECT_FLOAT_EQ(pEmitter->mMatrix.m24, 9.0f);
        Step(pSystem);
        EXPECT_TRUE(pEmitter->mOnGround);
        EXPECT_EQ(pEmitter->mMatrix.m24, 10.0f);
        EXPECT_EQ(pEmitter->mVelocity.y, 0.0f);
        float spin = pEmitter->mSpin;
        float flip = pEmitter->mFlip;
        // The step that lands still turns the particle: four steps at 1 degree each, in radians.
        EXPECT_NEAR(spin, 4.0f * DegToRad(100.0f) * 0.01f, 1e-5f);
        Step(pSystem, 5);
        EXPECT_EQ(pEmitter->mMatrix.m24, 10.0f);
        // The comparison works both ways: with stopSpin the angle must be unchanged after five
        // more steps, and without it the angle must have moved on.
        EXPECT_EQ(pEmitter->mSpin == spin, stopSpin);
        EXPECT_EQ(pEmitter->mFlip == flip, stopSpin);
        ParticleDestroy(pSystem);
    }
}

// "FadesSpawning" with a fade of 30 steps: no new particles, the old live on, and the system
// ends after 30 steps. A second fade while one runs changes nothing.
TEST_F(ParticleSystemTest, AFadeEndsTheSystem)
{
    for (bool fadesSpawning : {true, false})
    {
        SCOPED_TRACE(fadesSpawning);
        ParticleSystem* pSystem = Create(Launcher(ParticleTrack("SpawnRate", 100.0f) + ParticleValue("Loops", "1") +
                                                      ParticleValue("FadesSpawning", fadesSpawning ? "1" : "0"),
                                                  ParticleTrack("ParticleDuration", 1000.0f)));
        // A rate of 100 launches one particle per step, so there are 5 when the fade begins.
        Step(pSystem, 5);
        ParticleFadeOut(pSystem, 30);
        ParticleFadeOut(pSystem, 5);
        EXPECT_EQ(pSystem->mFadeLength, 30);
        Step(pSystem, 29);
        EXPECT_FALSE(pSystem->mDone);
        EXPECT_EQ(pSystem->mFadeLeft, 1);
        // If spawning goes on during the fade, 29 more steps add 29 particles to the 5, which
        // makes 34. The particles live 1000 steps, so none is lost to age.
        EXPECT_EQ(Top(pSystem)->mChildren.GetCount(), fadesSpawning ? 5 : 34);
        Step(pSystem);
        EXPECT_TRUE(pSystem->mDone);
        ParticleDestroy(pSystem);
    }
}

TEST_F(ParticleSystemTest, StripAnimationPlaysTheGridOverTheLife)
{
    ParticleSystem* pSystem = Create(NewParticle(
        "strip", {ParticleTrack("ImageRows", 2.0f) + ParticleTrack("ImageCols", 3.0f) +
                  ParticleValue("StripAnimate", "1") + ParticleTrack("ParticleDuration", 60.0f)}));
    ParticleEmitter* pEmitter = Top(pSystem);
    const int cells[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    for (int i = 0; i < 6; i++)
    {
        // Six cells over 60 steps give each cell 10 steps. The samples fall on steps 1, 11, 21 and
        // so on, one step past each change of cell, so rounding in the summed life cannot tip a
        // sample into the neighbouring cell.
        Step(pSystem, i == 0 ? 1 : 10);
        EXPECT_EQ(pEmitter->mImageRow, cells[i][0]) << i;
        EXPECT_EQ(pEmitter->mImageCol, cells[i][1]) << i;
    }
}

// Grid sizes from a file below 1 read as 1 (they used to reach the strip assertion).
TEST_F(ParticleSystemTest, GridSizesBelowOneReadAsOne)
{
    ParticleSystem* pSystem =
        Create(NewParticle("grid", {ParticleTrack("ImageRows", -2.0f) + ParticleTrack("ImageCols", -3.0f) +
                                    ParticleValue("StripAnimate", "1")}));
    // Half of the default life of 100 steps has passed, so the emitter is still there to read, and
    // a grid with more than one cell would have moved on by now.
    Step(pSystem, 50);
    EXPECT_EQ(Top(pSystem)->mImageRow, 0);
    EXPECT_EQ(Top(pSystem)->mImageCol, 0);
}

TEST_F(ParticleSystemTest, RandomGridCellsWithoutStripAnimation)
{
    ParticleSystem* pSystem = Create(
        Launcher(ParticleTrack("SpawnMin", 200.0f), ParticleTrack("ImageRows", 2.0f) + ParticleTrack("ImageCols", 4.0f) +
                                                        ParticleTrack("ParticleDuration", 1000.0f)));
    // SpawnMin launches all 200 particles in this one step, about 25 for each of the 8 cells.
    Step(pSystem);
    int seen[2][4] = {};
    for (ParticleEmitter* pChild : ParticleChildren(Top(pSystem)->mChildren))
    {
        // These checks end the test on a bad cell, which keeps the index into the counting array
        // in range.
        ASSERT_TRUE(pChild->mImageRow >= 0 && pChild->mImageRow < 2);
        ASSERT_TRUE(pChild->mImageCol >= 0 && pChild->mImageCol < 4);
        seen[pChild->mImageRow][pChild->mImageCol]++;
    }
    for (auto& row : seen)
        for (int count : row)
            EXPECT_GT(count, 0);
}

// Particles follow their launcher unless "DontFollow" pins them where they were launched.
TEST_F(ParticleSystemTest, DontFollowPinsParticlesWhereTheyWereLaunched)
{
    XAsset* pAsset = NewParticle("follow", {ParticleTrack("SpawnMin", 1.0f) + ParticleTrack("ParticleDuration", 1000.0f),
                                            ParticleValue("Indent", "1") + ParticleTrack("ParticleDuration", 1000.0f),
                                            ParticleValue("Indent", "1") + ParticleValue("DontFollow", "1") +
                                                ParticleTrack("ParticleDuration", 1000.0f)});
    ParticleSystem* pSystem = Create(pAsset, Vec2{100.0f, 50.0f});
    Step(pSystem);
    // Both particles were launched at (100, 50). After the move the following one must be at (300,
    // 70) in the world, while the pinned one keeps the old place.
    ParticleSetPosition(pSystem, Vec2{300.0f, 70.0f});
    EXPECT_EQ(ParticleGetPosition(pSystem), (Vec2{300.0f, 70.0f}));
    const ParticleEmitter* pFollowing = ParticleChildrenOf(Top(pSystem)->mChildren, 1)[0];
    const ParticleEmitter* pPinned = ParticleChildrenOf(Top(pSystem)->mChildren, 2)[0];
    Mat4 following = EmitterGetWorldMatrix(pFollowing);
    Mat4 pinned = EmitterGetWorldMatrix(pPinned);
    EXPECT_EQ(following.m14, 300.0f);
    EXPECT_EQ(following.m24, 70.0f);
    EXPECT_EQ(pinned.m14, 100.0f);
    EXPECT_EQ(pinned.m24, 50.0f);
}

// The wobble tracks give the amplitude; the noise moves the particle inside it, and never on the
// ground.
TEST_F(ParticleSystemTest, WobbleStaysInsideItsAmplitude)
{
    ParticleSystem* pSystem = Create(NewParticle(
        "wobble", {ParticleTrack("WobbleX", {ParamRange{-5.0f, 5.0f, 0.0f, 1}}) + ParticleTrack("WobbleRate", 50.0f) +
                   ParticleValue("Loops", "1")}));
    ParticleEmitter* pEmitter = Top(pSystem);
    float low = 0.0f;
    float high = 0.0f;
    // The default life is 100 steps, so 300 steps cross several lives, and "Loops" keeps the same
    // emitter alive through them.
    for (int i = 0; i < 300; i++)
    {
        Step(pSystem);
        low = MinFloat(low, pEmitter->mMatrix.m14);
        high = MaxFloat(high, pEmitter->mMatrix.m14);
        // There is a wobble track for x only, so y must not move at all.
        ASSERT_EQ(pEmitter->mMatrix.m24, 0.0f);
    }
    // The bounds are twice the largest amplitude that the track can give, which is 5.
    EXPECT_GE(low, -10.0f);
    EXPECT_LE(high, 10.0f);
    EXPECT_GT(high - low, 3.0f) << "it moves";
    // The effect has no ground height, so the test sets the flag by hand to reach the grounded
    // state.
    pEmitter->mOnGround = true;
    float x = pEmitter->mMatrix.m14;
    Step(pSystem, 10);
    EXPECT_EQ(pEmitter->mMatrix.m14, x);
}

TEST_F(ParticleSystemTest, SpaceScaleSetsTheParticlesOwnAxes)
{
    ParticleSystem* pSystem =
        Create(NewParticle("space", {ParticleTrack("SpaceScaleX", 2.0f) + ParticleTrack("SpaceScaleY", 3.0f)}));
    Step(pSystem);
    // The emitter has no rotation, so its scales can be read straight from the diagonal. The z
    // axis has no track and keeps 1.
    EXPECT_EQ(Top(pSystem)->mMatrix.m11, 2.0f);
    EXPECT_EQ(Top(pSystem)->mMatrix.m22, 3.0f);
    EXPECT_EQ(Top(pSystem)->mMatrix.m33, 1.0f);
}

// At 10,001 live instances launches are refused with one line per spawn; the system runs on.
TEST_F(ParticleSystemTest, RunawayLaunchesStopAtTheLiveLimit)
{
    ParticleSystem* pSystem =
        Create(Launcher(ParticleTrack("SpawnMin", 1e9f), ParticleTrack("ParticleDuration", 1000.0f)));
    // The capture starts after the system is created, so it holds the output of the steps alone.
    DebugOutputCapture capture;
    Step(pSystem);
    // The launcher counts towards the limit as well, so its children number one less.
    EXPECT_EQ(pSystem->mLiveCount, PARTICLE_MAX_LIVE_INSTANCES);
    // The whole captured text is compared, so a second line for the same spawn would fail the
    // test, although a billion particles were asked for.
    EXPECT_EQ(capture.Text(), "Too many particles. Probably too recursive.\n");
    Step(pSystem);
    // The children live 1000 steps, so none has died to make room and the count stays at the
    // limit.
    EXPECT_EQ(pSystem->mLiveCount, PARTICLE_MAX_LIVE_INSTANCES);
    EXPECT_FALSE(pSystem->mDone);
}

TEST_F(ParticleSystemTest, AFullPoolAnswersNull)
{
    XAsset* pAsset = NewParticle("bare", {""});
    // No system is stepped, so none can finish and free a slot while the pool fills.
    for (int i = 0; i < PARTICLE_POOL_SIZE; i++)
        ASSERT_NE(ParticleCreateAtVec3(pAsset, Vec3{(float)i, 0.0f, 0.0f}), nullptr);
    // The pool is called directly, because the fixture's Create would report the expected null as
    // a failure.
    EXPECT_EQ(ParticleCreateAtVec2(pAsset, Vec2{0.0f, 0.0f}), nullptr);
    int count = 0;
    // A null cursor starts the walk, and each call moves it to the next active system until none
    // is left.
    for (ParticleSystem* pCursor = nullptr; ParticleIterateNextActive(&pCursor);)
        count++;
    EXPECT_EQ(count, PARTICLE_POOL_SIZE);
}

TEST_F(ParticleSystemTest, IdsAndDestruction)
{
    // The asset is asked for by a name without extension, before its file exists. NewParticle must
    // then return the same pointer, which works because the first use of a name adds no number to
    // the path.
    XAsset* pAsset = ParticleAssetFromName("res/fx/ids");
    EXPECT_EQ(pAsset, NewParticle("ids", {ParticleTrack("SpawnMin", 3.0f), ParticleValue("Indent", "1")}));
    ParticleSystem* pSystem = Create(pAsset);
    Step(pSystem);
    DataId id = ParticleGetId(pSystem);
    EXPECT_EQ(ParticleGet(id), pSystem);
    // The launcher and its three children make four.
    EXPECT_EQ(pSystem->mLiveCount, 4);
    ParticleDestroy(pSystem);
    EXPECT_EQ(ParticleTryToGet(id), nullptr);
    // ParticleGet demands a live id and asserts on a stale one, where ParticleTryToGet answers
    // null.
    EXPECT_XASSERT(ParticleGet(id), "DataArrayTryToGet");
    EXPECT_NE(ParticleGetId(Create(pAsset)), id) << "the same slot, another id";
}

TEST_F(ParticleSystemTest, ColourListsPickByWeight)
{
    // Weights 0, 3 and 1 add up to 4, so 400 picks should fall near 0, 300 and 100. The check asks
    // only for more than twice as many of the second as of the third, which leaves room for
    // chance.
    const ParticleColor colors[] = {{0.0f, 1.0f, 1.0f, 0}, {0.3f, 1.0f, 1.0f, 3}, {0.6f, 1.0f, 1.0f, 1}};
    int picks[3] = {};
    for (int i = 0; i < 400; i++)
        picks[ParticlePickColorFromArray(colors, 3)]++;
    EXPECT_EQ(picks[0], 0);
    EXPECT_GT(picks[1], picks[2] * 2);
    EXPECT_GT(picks[2], 0);
    // With a total weight of 0 there is nothing to pick, and the picker asserts.
    const ParticleColor none[] = {{0.0f, 1.0f, 1.0f, 0}};
    EXPECT_XASSERT(ParticlePickColorFromArray(none, 1), "totalWeight > 0");

    ParticleColor red = ParticleColorFromRgb(255, 0, 0, 2);
    EXPECT_FLOAT_EQ(red.mHue, 256.0f / 255.0f) << "red sits at 256 on the integer hue circle";
    EXPECT_FLOAT_EQ(red.mLightness, 1.0f);
    EXPECT_EQ(red.mWeight, 2);
    ParticleColor grey = ParticleColorFromRgb(254, 254, 254, 1);
    EXPECT_EQ(grey.mSaturation, 0.0f);
    // Lightness is not limited to 1: pure red sits at 1, and this near-white grey reaches 2.
    EXPECT_FLOAT_EQ(grey.mLightness, 2.0f);
}

// Launches draw from gRandom in a fixed order, so a seed repeats a whole effect.
TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles)
{
    XAsset* pAsset = Launcher(ParticleTrack("SpawnRate", 300.0f) + ParticleTrack("LaunchSpeed", {ParamRange{50, 150, 0, 1}}),
                              ParticleTrack("ParticleDuration", 40.0f) + ParticleTrack("Drag", 0.1f) +
                                  ParticleValue("RandomLaunchSpin", "1") + ParticleTrack("SpinSpeed", {ParamRange{-90, 90, 0, 1}}));
    std::vector<Vec3> runs[2];
    for (std::vector<Vec3>& run : runs)
    {
        // The seed is set before the system is created, so creation and all the steps start from
        // the same random state in both runs.
        RandomSeed(&gRandom, 99);
        ParticleSystem* pSystem = Create(pAsset);
        Step(pSystem, 30);
        // The spin is added to x so that one vector covers both position and rotation; both runs
        // do the same, so equal particles still compare equal.
        for (ParticleEmitter* pChild : ParticleChildren(Top(pSystem)->mChildren))
            run.push_back(ParticlePosition(pChild) + Vec3{pChild->mSpin, 0.0f, 0.0f});
        ParticleDestroy(pSystem);
    }
    // A rate of 300 launches 3 particles per step, 90 over 30 steps, and a life of 40 steps means
    // that none has died yet. The comparison after it is exact, with no tolerance.
    ASSERT_EQ(runs[0].size(), 90u);
    EXPECT_EQ(runs[0], runs[1]);
}

} // namespace
