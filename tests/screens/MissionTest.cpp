/*
 * Checks the mission table, the draw of a new mission and the hooks that move missions on during
 * play. The tests put missions straight into the current profile, call one free function and read
 * the entries back. The functions get no board or profile as an argument, so what a test sets on
 * gBoard and gPlayer beforehand is part of its input. League mode is switched on in the set-up
 * because the hooks change nothing without it.
 */
#include "code/screens/Mission.h"

#include "code/Board.h"
#include "code/objects/GameObject.h"
#include "code/screens/Player.h"
#include "math/Random.h"

#include "PlayerTestItems.h"
#include "support/AssertCapture.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace
{

TEST(MissionData, RowsByType)
{
    EXPECT_STREQ(MissionDataGet(1)->mText, "Defeat {TOTAL} Skeletons ({COUNT}/{TOTAL})");
    EXPECT_EQ(MissionDataGet(1)->mTotal, 50);
    EXPECT_EQ(MissionDataGet(5)->mTotal, 1000);
    EXPECT_STREQ(MissionDataGet(7)->mText, "Collect a Diamond");
    EXPECT_EQ(MissionDataGet(7)->mIconKind, 7);
    EXPECT_EQ(MissionDataGet(13)->mTotal, 10);
    // Asking by type must give the row that carries this type, so a row put in at the wrong
    // position fails here even if its text and total are right.
    for (int type = 1; type <= MISSION_TYPE_COUNT; type++)
        EXPECT_EQ(MissionDataGet(type)->mType, type);
    // Types start at 1: 0 and 14 are the nearest values on either side of the table, and both are
    // precondition failures, not empty rows.
    EXPECT_XASSERT(MissionDataGet(0), "type");
    EXPECT_XASSERT(MissionDataGet(14), "type");
}

// Missions of the current profile on a Board in league play.
class MissionTest : public GameFixture
{
public:
    // Public because the lambdas of the hook table call it from outside the class. Without a
    // health argument the object has health 0, which for a knight does not exceed one heart.
    GameObject* AddObject(int type, int health = 0)
    {
        GameObject* pObject = mpBoard->CreateObjectOfType(type);
        pObject->mHealth = health;
        return pObject;
    }

protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        PlayerTestInstallItemRules();
        mpBoard = MakeBoard();
        mpBoard->mLeagueMode = true;
    }

    void SetMissions(int type0, int type1, int type2)
    {
        const int types[NUM_MISSIONS] = {type0, type1, type2};
        // Overwrites the whole entry, so progress is back at 0 and the state is active whatever
        // the mission held before.
        for (int i = 0; i < NUM_MISSIONS; i++)
            mpPlayer->mMissions[i] = Mission{types[i], 0, MISSION_STATE_ACTIVE};
    }

    Board* mpBoard = nullptr;
};

TEST_F(MissionTest, ANewMissionIsNeverOneAlreadyHeld)
{
    // The fixed seed repeats the same draws in each run; the final count of drawn types would
    // otherwise depend on luck.
    RandomSeed(&gRandom, 41);
    SetMissions(1, 2, 3);
    std::set<int> drawn;
    for (int draw = 0; draw < 3000; draw++)
    {
        int index = draw % NUM_MISSIONS;
        // The copy is taken before the draw overwrites its entry. The new type is compared with
        // all three old ones, so the mission being replaced may not come straight back either.
        Mission before[NUM_MISSIONS];
        memcpy(before, mpPlayer->mMissions, sizeof(before));
        // Progress and state are made dirty first; otherwise a draw that changed the type alone
        // would pass the two checks below.
        mpPlayer->mMissions[index].mProgress = 7;
        mpPlayer->mMissions[index].mState = MISSION_STATE_SHOWN;
        MissionLoadNew(index);
        const Mission& mission = mpPlayer->mMissions[index];
        ASSERT_GE(mission.mType, 1);
        ASSERT_LE(mission.mType, MISSION_TYPE_COUNT);
        for (const Mission& old : before)
            ASSERT_NE(mission.mType, old.mType) << "draw " << draw;
        EXPECT_EQ(mission.mProgress, 0);
        EXPECT_EQ(mission.mState, MISSION_STATE_ACTIVE);
        drawn.insert(mission.mType);
    }
    // Over 3000 draws each type has come up, so avoiding the held types shuts none out for good.
    EXPECT_EQ(drawn.size(), (size_t)MISSION_TYPE_COUNT);
    EXPECT_XASSERT(MissionLoadNew(-1), "missionIndex");
    EXPECT_XASSERT(MissionLoadNew(NUM_MISSIONS), "missionIndex");
}

TEST_F(MissionTest, ActiveMissionsAreWalkedOnlyInLeaguePlay)
{
    // The middle entry has type 0 but still gets the active state from SetMissions, so it is the
    // type that makes the walk step over it.
    SetMissions(1, 0, 5);
    mpPlayer->mMissions[2].mState = MISSION_STATE_ACTIVE;
    EXPECT_EQ(MissionGetFirstActive(), &mpPlayer->mMissions[0]);
    EXPECT_EQ(MissionGetNextActive(&mpPlayer->mMissions[0]), &mpPlayer->mMissions[2]);
    EXPECT_EQ(MissionGetNextActive(&mpPlayer->mMissions[2]), nullptr);
    EXPECT_TRUE(MissionIsActive(5));
    EXPECT_FALSE(MissionIsActive(2));
    EXPECT_FALSE(MissionAnyNotActive());
    mpPlayer->mMissions[0].mState = MISSION_STATE_COMPLETED;
    EXPECT_EQ(MissionGetFirstActive(), &mpPlayer->mMissions[2]);
    // A completed mission still answers true here although the walk has just skipped it: the walk
    // goes by state, this question by the type held.
    EXPECT_TRUE(MissionIsActive(1));
    EXPECT_TRUE(MissionAnyNotActive());
    mpBoard->mLeagueMode = false;
    EXPECT_EQ(MissionGetFirstActive(), nullptr);
}

// One hook called on one mission: its progress and state after the call.
struct HookCase
{
    const char* mLabel;
    int mType;
    int mProgress;
    // Takes the fixture as an argument so that an event can put objects on the board at the moment
    // it runs.
    std::function<void(MissionTest*)> mEvent;
    int mExpectedProgress;
    int mExpectedState;
};

TEST_F(MissionTest, HooksAdvanceAndCompleteTheirMissions)
{
    // These four helpers return lambdas that capture their arguments by value, as the events run
    // later, when the helper's own parameters are gone.
    auto killed = [](int type) {
        return [type](MissionTest* pTest) { MissionOnObjectKilled(pTest->AddObject(type)); };
    };
    auto runEnd = [](int result, int level) {
        return [result, level](MissionTest*) {
            // Result and level stay set after the case, so each run-end case gives both and relies
            // on nothing left by the one before.
            gBoard->mRunResult = result;
            gPlayer->mLevel = level;
            MissionOnRunEnd();
        };
    };
    auto candy = [](int amount, int runCandy) {
        return [amount, runCandy](MissionTest*) {
            gBoard->mRunCandy = runCandy;
            MissionOnCandyCollected(amount);
        };
    };
    auto special = [](int type) {
        return [type](MissionTest* pTest) { MissionOnKnightSpecial(pTest->AddObject(type)); };
    };
    const int A = MISSION_STATE_ACTIVE, C = MISSION_STATE_COMPLETED;
    // Counting missions stop at their total: 990 + 25 gives 1000, not 1015. One-off missions
    // complete with progress still 0. For clean rooms -1 marks a missed candy: the next room exit
    // only lifts it to 0, and two more clean rooms then give 1 and 2. Counts that belong to one
    // level, such as 6 skeletons, fall back to 0 when the run ends.
    const HookCase cases[] = {
        {"a skeleton counts", 1, 10, killed(GO_SKELETON_ARCHER), 11, A},
        {"the fiftieth skeleton completes", 1, 49, killed(GO_SKELETON_KING), 50, C},
        {"an orc is no skeleton", 1, 10, killed(GO_ORC), 10, A},
        {"ten skeletons in a level", 2, 9, killed(GO_SKELETON), 10, C},
        {"the skeleton king", 9, 0, killed(GO_SKELETON_KING), 0, C},
        {"the ogre", 10, 0, killed(GO_OGRE), 0, C},
        {"the wizard orc", 11, 0, killed(GO_ORC_WIZARD), 0, C},
        {"another boss", 11, 0, killed(GO_OGRE), 0, A},
        {"a bat swing", 12, 0, special(GO_KNIGHT_SWORD), 1, A},
        {"another special", 12, 0, special(GO_KNIGHT_HAMMER), 0, A},
        {"level 5 completed", 8, 0, runEnd(RUN_RESULT_COMPLETED, 5), 0, C},
        {"level 5 left", 8, 0, runEnd(RUN_RESULT_LEFT, 5), 0, A},
        {"level 4 completed", 8, 0, runEnd(RUN_RESULT_COMPLETED, 4), 0, A},
        {"a level without a swing", 12, 0, runEnd(RUN_RESULT_COMPLETED, 1), 0, C},
        {"a level with a swing", 12, 2, runEnd(RUN_RESULT_COMPLETED, 1), 0, A},
        {"skeletons of a level forgotten", 2, 6, runEnd(RUN_RESULT_DEFEAT, 1), 0, A},
        {"one heart, whatever the result", 3, 0, runEnd(RUN_RESULT_DEFEAT, 1), 0, C},
        {"candy 990 + 25", 5, 990, candy(25, 0), 1000, C},
        {"candy 10 + 1", 5, 10, candy(1, 0), 11, A},
        {"100 candy in a level", 4, 0, candy(1, 100), 0, C},
        {"99 candy in a level", 4, 0, candy(1, 99), 0, A},
        {"a diamond", 7, 0, candy(10, 0), 0, C},
        {"a candy is no diamond", 7, 0, candy(1, 0), 0, A},
        {"a missed candy", 6, 1, [](MissionTest*) { MissionOnCandyMissed(); }, -1, A},
        {"a clean room", 6, 0, [](MissionTest*) { MissionOnRoomExit(); }, 1, A},
        {"two clean rooms", 6, 1, [](MissionTest*) { MissionOnRoomExit(); }, 2, C},
        {"a room after a missed candy", 6, -1, [](MissionTest*) { MissionOnRoomExit(); }, 0, A},
        {"an adventure", 13, 3, [](MissionTest*) { MissionOnAdventureStart(); }, 4, A},
        {"the tenth adventure", 13, 9, [](MissionTest*) { MissionOnAdventureStart(); }, 10, C},
    };
    for (const HookCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The other two entries are left alone and not looked at; a fresh active mission per case
        // keeps an earlier completion from showing up here.
        mpPlayer->mMissions[0] = Mission{c.mType, c.mProgress, MISSION_STATE_ACTIVE};
        c.mEvent(this);
        EXPECT_EQ(mpPlayer->mMissions[0].mProgress, c.mExpectedProgress);
        EXPECT_EQ(mpPlayer->mMissions[0].mState, c.mExpectedState);
    }
}

TEST_F(MissionTest, OneHeartMeansNoKnightAboveTwentyFour)
{
    // One heart reaches up to health 24. The healer at 30 breaks the rule, while the skeleton at
    // 200 must not matter as it is no knight.
    AddObject(GO_KNIGHT_SWORD, 24);
    GameObject* pHealer = AddObject(GO_KNIGHT_HEAL, 30);
    AddObject(GO_SKELETON, 200);
    EXPECT_FALSE(MissionAllKnightsAtOneHeart());
    pHealer->mIsRunningAway = true;
    EXPECT_TRUE(MissionAllKnightsAtOneHeart());
    pHealer->mIsRunningAway = false;
    pHealer->mHealth = 1;
    EXPECT_TRUE(MissionAllKnightsAtOneHeart());

    SetMissions(3, 4, 5);
    // 25 is the first health above one heart, so even a completed run leaves the mission active.
    pHealer->mHealth = 25;
    gBoard->mRunResult = RUN_RESULT_COMPLETED;
    MissionOnRunEnd();
    EXPECT_EQ(mpPlayer->mMissions[0].mState, MISSION_STATE_ACTIVE);
}

TEST_F(MissionTest, OutsideLeaguePlayNoHookChangesAMission)
{
    SetMissions(1, 5, 13);
    // One candy short of the total of 1000, so a hook that forgot the league check would complete
    // it and show in the comparison.
    mpPlayer->mMissions[1].mProgress = 999;
    Mission before[NUM_MISSIONS];
    memcpy(before, mpPlayer->mMissions, sizeof(before));
    mpBoard->mLeagueMode = false;
    MissionOnObjectKilled(AddObject(GO_SKELETON));
    MissionOnCandyCollected(10);
    MissionOnAdventureStart();
    MissionOnRunEnd();
    MissionOnRoomExit();
    MissionOnCandyMissed();
    MissionOnKnightSpecial(AddObject(GO_KNIGHT_SWORD));
    EXPECT_EQ(memcmp(before, mpPlayer->mMissions, sizeof(before)), 0);
    // The same hook counts once league play is on, which shows that the flag and not the set-up
    // kept the missions still.
    mpBoard->mLeagueMode = true;
    MissionOnAdventureStart();
    EXPECT_EQ(mpPlayer->mMissions[2].mProgress, 1);
}

}   // namespace
