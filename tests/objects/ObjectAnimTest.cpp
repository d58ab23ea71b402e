/*
 * Plays named animations on one skeleton and checks, step by step, how queued actions, the idle
 * and the body's buffs drive its flanim. Set-up makes the skeleton and keeps a pointer to its
 * flanim; a test then plays or queues an action, advances time with Step and reads the action
 * name, start frame, time and step size. An empty action name means the skeleton is back on its
 * idle, and the loops stop on it.
 */
#include "MonsterKit.h"

#include "support/AssertCapture.h"

#include "code/objects/Buffs.h"
#include "code/objects/GameObject.h"
#include "code/objects/ObjectAnim.h"
#include "render/Flanim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The kit's one-shot actions start at frame 0, its loops at frame 20.
constexpr int KIT_LOOP_START_FRAME = 20;

class ObjectAnimTest : public MonsterKit
{
public:
    void SetUp() override
    {
        MonsterKit::SetUp();
        mpSkeleton = Monster(GO_SKELETON, Cell(2, 1));
        mpFlanim = GameObjectGetFlanim(mpSkeleton);
        ASSERT_NE(mpFlanim, nullptr);
    }
    std::string Action() const
    {
        // Null becomes an empty string, so the tests compare names by value and can use empty()
        // for "no action".
        return mpSkeleton->mActionAnimName != nullptr ? mpSkeleton->mActionAnimName : "";
    }
    GameObject* mpSkeleton = nullptr;
    FlanimInstance* mpFlanim = nullptr;
};

TEST_F(ObjectAnimTest, QueuedActionsPlayOneAfterAnotherThenTheIdle)
{
    ObjAnimPlay(mpSkeleton, "hit", 1.0f);
    ObjAnimQueue(mpSkeleton, "hit2", 1.0f);
    ObjAnimQueue(mpSkeleton, "hit3", 1.0f);
    int duration = ObjAnimGetDuration(mpSkeleton);
    ASSERT_EQ(duration, KIT_ACTION_STEPS);
    std::vector<std::string> played = {Action()};
    std::vector<int> startedAt = {0};
    // Three actions need 3 * duration steps; the limit of 4 ends the loop even if the queue never
    // drains.
    for (int step = 1; step <= 4 * duration && !Action().empty(); step++)
    {
        EXPECT_FALSE(ObjAnimIsDone(mpSkeleton));
        Step();
        if (Action() != played.back())
        {
            played.push_back(Action());
            startedAt.push_back(step);
        }
    }
    EXPECT_EQ(played, (std::vector<std::string>{"hit", "hit2", "hit3", ""}));
    ASSERT_EQ(startedAt.size(), 4u);
    // With a duration of d the starts are 0, d, 2d and 3d, so no step is lost or doubled between
    // two actions.
    for (size_t i = 1; i < startedAt.size(); i++)
        EXPECT_EQ(startedAt[i] - startedAt[i - 1], duration) << played[i];
    EXPECT_EQ(mpSkeleton->mNumQueuedAnims, 0);
    EXPECT_EQ(mpFlanim->mStartFrame, KIT_LOOP_START_FRAME);
    EXPECT_EQ(mpFlanim->mPlayMode, FLANIM_PLAY_LOOP);
}

TEST_F(ObjectAnimTest, AFifthQueuedActionIsAnAssertionFailure)
{
    ObjAnimPlay(mpSkeleton, "hit", 1.0f);
    for (int i = 0; i < 4; i++)
        ObjAnimQueue(mpSkeleton, "hit2", 1.0f);
    // The action under way does not count: one plays, four wait, and the next is refused with the
    // queue unchanged.
    EXPECT_XASSERT(ObjAnimQueue(mpSkeleton, "hit3", 1.0f), "obj.mNumQueuedAnims < MAX_ANIM_QUEUE_SIZE");
    EXPECT_EQ(mpSkeleton->mNumQueuedAnims, 4);
}

TEST_F(ObjectAnimTest, ANewIdleWaitsForTheActionUnderWay)
{
    ObjAnimPlay(mpSkeleton, "basic_attack", 1.0f);
    Step(5);
    float time = mpFlanim->mTime;
    // Only the idle's name changes now; the action keeps its start frame and time.
    ObjAnimSetIdle(mpSkeleton, "idle_orc", 1.0f);
    EXPECT_EQ(Action(), "basic_attack");
    EXPECT_EQ(mpFlanim->mStartFrame, 0);
    EXPECT_FLOAT_EQ(mpFlanim->mTime, time);
    EXPECT_STREQ(mpSkeleton->mIdleAnimName, "idle_orc");
    int left = 0;
    while (!Action().empty() && left < 2 * KIT_ACTION_STEPS)
    {
        Step();
        left++;
    }
    // Five steps were spent before the idle changed, so an undisturbed action has KIT_ACTION_STEPS
    // - 5 left.
    EXPECT_EQ(left, KIT_ACTION_STEPS - 5);
    EXPECT_EQ(mpFlanim->mStartFrame, KIT_LOOP_START_FRAME);
    EXPECT_EQ(mpFlanim->mPlayMode, FLANIM_PLAY_LOOP);
}

TEST_F(ObjectAnimTest, AFrozenBodyStandsStillAndAChilledOnePlaysAtHalfSpeed)
{
    ObjAnimPlay(mpSkeleton, "basic_attack", 1.0f);
    float rate = mpSkeleton->mBaseAnimRate;
    ASSERT_GT(rate, 0.0f);
    Step(3);
    EXPECT_FLOAT_EQ(mpFlanim->mStep, rate);

    BuffApply(mpSkeleton, BUFF_FROZEN, 2);
    // One step lets the buff reach the flanim before the reference time is read.
    Step();
    float frozenAt = mpFlanim->mTime;
    Step(10);
    EXPECT_EQ(mpFlanim->mStep, 0.0f);
    EXPECT_FLOAT_EQ(mpFlanim->mTime, frozenAt);

    BuffRemove(mpSkeleton, BUFF_FROZEN);
    BuffApply(mpSkeleton, BUFF_CHILLED, 2);
    Step();
    float chilledAt = mpFlanim->mTime;
    Step(4);
    EXPECT_FLOAT_EQ(mpFlanim->mStep, rate / 2.0f);
    EXPECT_NEAR(mpFlanim->mTime - chilledAt, 4.0f * rate / 2.0f, 1e-5f);

    BuffRemove(mpSkeleton, BUFF_CHILLED);
    Step();
    EXPECT_FLOAT_EQ(mpFlanim->mStep, rate);
}

} // namespace
