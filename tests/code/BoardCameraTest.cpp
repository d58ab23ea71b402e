/*
 * Checks how the board's camera is worked out step by step from the party, the room, the board
 * state and the shake. SetUp makes a board with one flat room at the origin in the walk-on state,
 * where the camera follows the knights; tests then change the state, the rooms or the knights and
 * run UpdateCamera through Steps. The smoothing state keeps current and target in world direction,
 * while mCamera holds the negated value, so a party further right gives a more negative camera x.
 * The last test covers the view box, which is derived from that camera.
 */
#include "code/BoardCamera.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/Parallax.h"
#include "render/Particle.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

constexpr int BACKGROUND_FLAT = 14;
constexpr int BACKGROUND_FIELDS = 2;
constexpr int BACKGROUND_WOODS = 16;

class BoardCameraTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        mpBoard = MakeBoard();
        mpBoard->mDepthFactor = 0.5f;
        mpBoard->mCurrentRoomID = AddRoom(Vec3I{0, 0, 0}, BACKGROUND_FLAT);
        mpBoard->mState = BOARD_STATE_WALK_ON;
    }

    // Allocates the room directly in the board's array and returns its id. It doesn't become the
    // current room until the caller stores that id in mCurrentRoomID.
    uint32_t AddRoom(Vec3I position, int background)
    {
        RoomInstance* pRoom = DataArrayAlloc(&mpBoard->mRoomInstances);
        pRoom->mPosition = position;
        pRoom->mBackground = background;
        return DataArrayGetId(pRoom);
    }

    // Health decides whether the knight counts for the camera: the default of 10 makes a live one,
    // 0 a dead one that the party mean leaves out.
    GameObject* AddKnight(float x, int health = 10)
    {
        GameObject* pKnight = mpBoard->CreateObjectOfType(GO_KNIGHT_SWORD);
        pKnight->mPosition = Vec3{x, 0.0f, 0.0f};
        pKnight->mHealth = health;
        return pKnight;
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; i++)
            mpBoard->UpdateCamera();
    }

    Board* mpBoard = nullptr;
};

// Each swing rises from 0 and falls back: counted by the steps the offset leaves 0.
TEST_F(BoardCameraTest, AShakeSwingsOncePerPeriodOnItsAxisAndEndsAtRest)
{
    // 30 steps with a period of 10 give the three swings expected below.
    mpBoard->ShakeCamera(30, 10, Vec2{10.0f, 0.0f});
    EXPECT_EQ(mpBoard->mShakeAmplitude.x, -10.0f);
    int swings = 0;
    bool atRest = true;
    float deepest = 0.0f;
    for (int i = 0; i < 30; i++)
    {
        mpBoard->UpdateCamera();
        EXPECT_EQ(mpBoard->mShakeOffset.y, 0.0f);
        bool rest = mpBoard->mShakeOffset.x == 0.0f;
        // A swing is counted at the step where the offset leaves 0, so the steps within one swing
        // don't add to the count.
        if (atRest && !rest)
            swings++;
        atRest = rest;
        deepest = std::min(deepest, mpBoard->mShakeOffset.x);
    }
    EXPECT_EQ(swings, 3);
    EXPECT_LT(deepest, -5.0f) << "the amplitude is negated";
    EXPECT_EQ(mpBoard->mShakeRemaining, 0);
    Steps(5);
    EXPECT_EQ(mpBoard->mShakeOffset.x, 0.0f);
    EXPECT_EQ(mpBoard->mShakeOffset.y, 0.0f);
}

TEST_F(BoardCameraTest, TheFollowShakesTwiceAsFar)
{
    // The follow target is the party's x minus 432, so this knight keeps the camera at x = 0 and
    // leaves the vertical shake as the sole movement.
    AddKnight(432.0f);
    Steps(1);
    ASSERT_FLOAT_EQ(mpBoard->mCamera.x, 0.0f);
    mpBoard->ShakeCamera(10, 10, Vec2{0.0f, 4.0f});
    Steps(3);
    // Without this check the comparison below would also hold for 0 = 2 × 0.
    ASSERT_NE(mpBoard->mShakeOffset.y, 0.0f);
    EXPECT_FLOAT_EQ(mpBoard->mCamera.y, 2.0f * mpBoard->mShakeOffset.y);
}

TEST_F(BoardCameraTest, TheScreenShakeEffectsFirstEmitterMovesTheView)
{
    mpBoard->StartScreenShake(gPrt_particle_screen_shake);
    ParticleSystem* pSystem = ParticleTryToGet(mpBoard->mShakeParticleId);
    ASSERT_NE(pSystem, nullptr);
    EXPECT_EQ(pSystem->mOwnerMode, PARTICLE_OWNER_BOARD);
    // The new system may not have an emitter yet, so one is added when the list is empty; the
    // shake reads the first emitter's translation, m14 for x and m24 for y.
    ParticleEmitter& emitter = pSystem->mEmitterList.IsEmpty() ? pSystem->mEmitterList.AddTail()
                                                                : pSystem->mEmitterList.GetHead();
    emitter.mMatrix.m14 = 3.0f;
    emitter.mMatrix.m24 = -2.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(mpBoard->mShakeOffset.x, 3.0f);
    EXPECT_FLOAT_EQ(mpBoard->mShakeOffset.y, -2.0f);
    ParticleDestroy(pSystem);
    Steps(1);
    EXPECT_EQ(mpBoard->mShakeOffset.x, 0.0f) << "a vanished effect is ignored";
}

TEST_F(BoardCameraTest, OneKnightAtAThousandSettlesTheCameraAtMinus568)
{
    AddKnight(1000.0f);
    Steps(400);
    EXPECT_NEAR(mpBoard->mCamera.x, -568.0f, 0.01f);
    // The target is 1000 − 432 = 568, and the camera settles at its negative.
    EXPECT_FLOAT_EQ(mpBoard->mCameraSmooth.target.x, 568.0f);
}

// The party's x: the mean over live knights, each with half its two display offsets.
TEST_F(BoardCameraTest, ThePartyIsTheMeanOfTheLiveKnights)
{
    Vec3 party;
    EXPECT_FALSE(GetPartyCameraX(&party));
    GameObject* pFirst = AddKnight(100.0f);
    // Half of each offset counts: 100 + 40/2 + 20/2 = 130. With the knight at 300 the mean is 215,
    // and the dead one at 5000 has no part in it.
    pFirst->mOffsetAnim = Vec3{40.0f, 0.0f, 0.0f};
    pFirst->mBumpOffset = Vec3{20.0f, 0.0f, 0.0f};
    AddKnight(300.0f);
    AddKnight(5000.0f, 0);
    ASSERT_TRUE(GetPartyCameraX(&party));
    EXPECT_FLOAT_EQ(party.x, (130.0f + 300.0f) / 2.0f);
    mpBoard->mState = BOARD_STATE_TOWN;
    ASSERT_TRUE(GetPartyCameraX(&party));
    EXPECT_EQ(party.x, 0.0f);
}

TEST_F(BoardCameraTest, CombatFollowsHalfAsFast)
{
    struct Case
    {
        const char* label;
        int state;
        float firstStep;
    } cases[] = {
        {"walking on", BOARD_STATE_WALK_ON, -0.1f * 568.0f},
        {"combat", BOARD_STATE_COMBAT, -0.05f * 568.0f},
    };
    GameObject* pKnight = AddKnight(1000.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case starts again from rest at 0, so its first step is the plain fraction of 568:
        // 56.8 when walking on, 28.4 in combat.
        mpBoard->mCameraSmooth = BoardCameraSmooth{};
        pKnight->mPosition.x = 1000.0f;
        mpBoard->mState = c.state;
        Steps(1);
        EXPECT_FLOAT_EQ(mpBoard->mCamera.x, c.firstStep);
    }
}

TEST_F(BoardCameraTest, WithNoLiveKnightTheTargetStaysAndTheCameraEasesOn)
{
    GameObject* pKnight = AddKnight(1000.0f);
    Steps(5);
    float before = mpBoard->mCamera.x;
    pKnight->mHealth = 0;
    // If the dead knight still counted, this move would pull the target to 0 − 432 = −432 instead
    // of leaving it at 568.
    pKnight->mPosition.x = 0.0f;
    Steps(5);
    EXPECT_FLOAT_EQ(mpBoard->mCameraSmooth.target.x, 568.0f);
    EXPECT_LT(mpBoard->mCamera.x, before);
}

TEST_F(BoardCameraTest, TheTownHoldsTheCameraAtTheOriginWithoutShake)
{
    AddKnight(1000.0f);
    mpBoard->mState = BOARD_STATE_TOWN;
    mpBoard->ShakeCamera(20, 10, Vec2{5.0f, 5.0f});
    for (int i = 0; i < 20; i++)
    {
        mpBoard->UpdateCamera();
        EXPECT_EQ(mpBoard->mCamera.x, 0.0f);
        EXPECT_EQ(mpBoard->mCamera.y, 0.0f);
    }
    EXPECT_EQ(mpBoard->mCameraSmooth.current.x, 0.0f);
}

TEST_F(BoardCameraTest, ArrivalSnapsToTheRoomAndTheFollowStartsFromThere)
{
    uint32_t next = AddRoom(Vec3I{2, 0, 0}, BACKGROUND_FLAT);
    mpBoard->mCurrentRoomID = next;
    mpBoard->mState = BOARD_STATE_COUNTDOWN;
    mpBoard->ShakeCamera(20, 10, Vec2{5.0f, 0.0f});
    Steps(3);
    Vec3 room = mpBoard->GetRoomCamera(next);
    EXPECT_FLOAT_EQ(room.x, -2.0f * RoomGetWorldSize().x);
    EXPECT_FLOAT_EQ(mpBoard->mCamera.x, room.x) << "no shake while scripted";
    // The smoothing state takes over the snapped position with its sign turned, so the follow that
    // comes next starts there without a jump.
    EXPECT_FLOAT_EQ(mpBoard->mCameraSmooth.current.x, -room.x);
    EXPECT_FLOAT_EQ(mpBoard->mCameraSmooth.target.x, -room.x);
}

// The walk on to a boss blends by the square root of the eased state timer over 220 steps.
TEST_F(BoardCameraTest, TheWalkToABossBlendsFromTheRoomLeftToTheBossRoom)
{
    uint32_t boss = AddRoom(Vec3I{1, 0, 0}, BACKGROUND_FLAT);
    mpBoard->mRoomStartCamera = Vec3{-100.0f, 0.0f, 0.0f};
    mpBoard->mCurrentRoomID = boss;
    mpBoard->mState = BOARD_STATE_WALK_ON_TO_BOSS;
    float end = mpBoard->GetRoomCamera(boss).x;
    struct Case
    {
        // The timer counts down, so 220 is the start and 0 the arrival. Halfway, at 110, the eased
        // value is 0.5 and its root about 0.707, so more than half of the distance is already
        // covered.
        int timer;
        float t;
    } cases[] = {{220, 0.0f}, {110, sqrtf(0.5f)}, {0, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.timer);
        mpBoard->mStateTimer = c.timer;
        Steps(1);
        EXPECT_NEAR(mpBoard->mCamera.x, -100.0f + (end + 100.0f) * c.t, 0.01f);
    }
}

TEST_F(BoardCameraTest, TheParallaxLimitHoldsInFieldsAndWoods)
{
    for (int background : {BACKGROUND_FIELDS, BACKGROUND_WOODS})
    {
        SCOPED_TRACE(background);
        ParallaxClear();
        mpBoard->mCurrentRoomID = AddRoom(Vec3I{3, 0, 0}, background);
        ParallaxDataInitForRun(mpBoard->mCurrentRoomID);
        float limit = -3.0f * RoomGetWorldSize().x;
        ASSERT_FLOAT_EQ(ParallaxGetCameraLimit(), limit);
        // A party far left of the room would show what lies before its start.
        mpBoard->mCameraSmooth = BoardCameraSmooth{};
        // limit is negative, so this lies 600 units left of the room's start and would give a
        // camera of limit + 600. With target equal to current and no knights, smoothing doesn't
        // move it, and only the limit can bring it back.
        mpBoard->mCameraSmooth.current.x = -limit - 600.0f;
        mpBoard->mCameraSmooth.target = mpBoard->mCameraSmooth.current;
        Steps(1);
        EXPECT_FLOAT_EQ(mpBoard->mCamera.x, limit);
    }
    mpBoard->mCurrentRoomID = AddRoom(Vec3I{3, 0, 0}, BACKGROUND_FLAT);
    Steps(1);
    EXPECT_GT(mpBoard->mCamera.x, ParallaxGetCameraLimit()) << "a flat background has no limit";
}

TEST_F(BoardCameraTest, TheViewBoxRunsFromMinusTheCameraOverTheRoom)
{
    mpBoard->mCamera = Vec3{-300.0f, 20.0f, 0.0f};
    BBox box = OrthogonalFrustumGet(mpBoard->mCurrentRoomID);
    Vec3 size = RoomGetWorldSize();
    EXPECT_FLOAT_EQ(box.p0.x, 300.0f);
    EXPECT_FLOAT_EQ(box.p0.y, -20.0f);
    EXPECT_FLOAT_EQ(box.p1.x, size.x + 300.0f);
    EXPECT_FLOAT_EQ(box.p1.y, size.y - 20.0f);
}

} // namespace
