#include "code/screens/MissionDialog.h"

#include "ScreenFixture.h"

#include "code/screens/Mission.h"
#include "code/screens/Player.h"
#include "math/Random.h"
#include "code/GameAssets.h"
#include "render/Flanim.h"
#include "data/AssetUtil.h"
#include "render/FlanimDef.h"

#include <iterator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The row animation as a stand-in definition: "completed" runs 31 frames at 30 fps (100 steps),
// "new" 16 frames (50 steps); "base" is the locator layer.
DefFlanimAction sMissionActions[] = {{"completed", 0, 30, 30.0f}, {"new", 31, 46, 30.0f}};
DefFlanimLayer sMissionLayers[] = {{"base", {0, 0, 0, 0}}};

class MissionDialogTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        RandomSeed(&gRandom, 3);
        const int types[NUM_MISSIONS] = {1, 7, 5};
        for (int i = 0; i < NUM_MISSIONS; i++)
            mpPlayer->mMissions[i] = Mission{types[i], 0, MISSION_STATE_ACTIVE};
    }

    void TearDown() override
    {
        MissionDialogDispose(mPanel);
        UseAnimation(false);
        ScreenFixture::TearDown();
    }

    // The arrays stand in for compiled content; they are not the definition's to free.
    void UseAnimation(bool use, int actionCount = 2)
    {
        Flanim* pDef = FlanimGetDef(gFla_ui_mission);
        pDef->mActions = use ? sMissionActions : nullptr;
        pDef->mActionCount = use ? actionCount : 0;
        pDef->mLayers = use ? sMissionLayers : nullptr;
        pDef->mLayerCount = use ? 1 : 0;
        pDef->mFlanimFPS = use ? 30.0f : 0.0f;
        pDef->mFrameCount = use ? 47 : 0;
    }

    // What the panel starts in each step: "completed 0" and so on, with the step number.
    std::vector<std::string> RunSteps(int steps)
    {
        std::vector<std::string> events;
        for (int step = 1; step <= steps; step++)
        {
            int32_t before = mPanel.mShowState;
            MissionDialogUpdate(mPanel);
            if (mPanel.mShowState != MISSION_PANEL_IDLE && mPanel.mShowState != before)
            {
                const char* name = mPanel.mShowState == MISSION_PANEL_SHOWING_COMPLETED ? "completed" : "new";
                events.push_back(std::to_string(step) + " " + name + " " + std::to_string(mPanel.mRow));
            }
        }
        return events;
    }

    MissionDialog mPanel = {};
};

TEST_F(MissionDialogTest, WithNothingCompletedThePanelOnlyRests)
{
    MissionDialogOpen(mPanel);
    EXPECT_TRUE(RunSteps(400).empty());
    for (int i = 0; i < NUM_MISSIONS; i++)
        EXPECT_EQ(mpPlayer->mMissions[i].mState, MISSION_STATE_ACTIVE);
    EXPECT_EQ(mPanel.mRowFlanimIds[0], 0u);
}

TEST_F(MissionDialogTest, TwoCompletedMissionsPlayBackToBackThenTheirNewOnes)
{
    UseAnimation(true);
    mpPlayer->mMissions[0].mState = MISSION_STATE_COMPLETED;
    mpPlayer->mMissions[2].mState = MISSION_STATE_COMPLETED;
    MissionDialogOpen(mPanel);
    // 120 steps of rest; each "completed" ends after its 101st update and the next starts on the
    // following step; 50 steps after the last one each row's new mission arrives in row order.
    EXPECT_EQ(RunSteps(600), (std::vector<std::string>{"120 completed 0", "222 completed 2", "373 new 0",
                                                       "425 new 2"}));
    for (int i = 0; i < NUM_MISSIONS; i++)
        EXPECT_EQ(mpPlayer->mMissions[i].mState, MISSION_STATE_ACTIVE) << i;
    EXPECT_NE(mpPlayer->mMissions[0].mType, 1);
    EXPECT_NE(mpPlayer->mMissions[2].mType, 5);
    EXPECT_EQ(mpPlayer->mMissions[1].mType, 7);
}

// A missing instance (no content, or a full pool) or a missing action never plays to an end: it
// counts as finished, so the panel moves on instead of freezing.
TEST_F(MissionDialogTest, AMissingAnimationOrActionCountsAsFinished)
{
    struct Case
    {
        const char* mLabel;
        bool mAnimation;
        int mActionCount;
        std::vector<std::string> mExpected;
    };
    const Case cases[] = {
        {"no instance", false, 0, {"120 completed 0", "171 new 0"}},
        {"no new action", true, 1, {"120 completed 0", "271 new 0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        MissionDialogDispose(mPanel);
        UseAnimation(c.mAnimation, c.mActionCount);
        mpPlayer->mMissions[0] = Mission{1, 0, MISSION_STATE_COMPLETED};
        MissionDialogOpen(mPanel);
        EXPECT_EQ(RunSteps(400), c.mExpected);
        EXPECT_EQ(mPanel.mShowState, MISSION_PANEL_IDLE);
        EXPECT_EQ(mpPlayer->mMissions[0].mState, MISSION_STATE_ACTIVE);
    }
}

TEST_F(MissionDialogTest, ClosingDuringTheRestStillReplacesFinishedMissions)
{
    mpPlayer->mMissions[1].mState = MISSION_STATE_COMPLETED;
    mpPlayer->mMissions[2].mState = MISSION_STATE_SHOWN;
    MissionDialogOpen(mPanel);
    RunSteps(60);
    MissionDialogClose(mPanel);
    EXPECT_EQ(mPanel.mOpen, 0);
    EXPECT_EQ(mpPlayer->mMissions[0].mType, 1);
    for (int i = 0; i < NUM_MISSIONS; i++)
        EXPECT_EQ(mpPlayer->mMissions[i].mState, MISSION_STATE_ACTIVE) << i;
    EXPECT_NE(mpPlayer->mMissions[1].mType, 7);
    EXPECT_NE(mpPlayer->mMissions[2].mType, 5);
}

TEST_F(MissionDialogTest, ARowKeepsOneAnimationInstanceForAllItsAnimations)
{
    UseAnimation(true);
    MissionDialogPlayAnim(mPanel, "completed", 1);
    DataId first = mPanel.mRowFlanimIds[1];
    ASSERT_NE(FlanimTryToGet(first), nullptr);
    EXPECT_EQ(FlanimTryToGet(first)->mLocatorLayer, 0);
    MissionDialogPlayAnim(mPanel, "new", 1);
    EXPECT_EQ(mPanel.mRowFlanimIds[1], first);
    EXPECT_EQ(mPanel.mRowFlanimIds[0], 0u);
    EXPECT_EQ(FlanimTryToGet(first)->mOwnerMode, FLANIM_OWNER_CREATOR);
    MissionDialogDispose(mPanel);
    EXPECT_EQ(FlanimTryToGet(first), nullptr);
    EXPECT_EQ(mPanel.mRowFlanimIds[1], 0u);
}

} // namespace
