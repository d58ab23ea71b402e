// The developer's test encounters (the title's jump 5, the encounter the settings name) fought
// through the program's window at the kid's buttons: the monsters advance, attack, shoot and die.
#include "LeagueRunFixture.h"

#include "support/DebugOutputCapture.h"
#include "support/Shots.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameSettings.h"
#include "code/objects/GameObject.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{

constexpr int JUMP_TEST_ENCOUNTER = 5;
constexpr int MAX_FIGHT_STEPS = 20000;
constexpr int FRAMES_INTO_THE_FLIGHT = 4;

struct EncounterCase
{
    const char* mName;          // as the developer pick list shows it
    const char* mShot;          // saved during the first flight, or null
};

bool IsProjectile(const GameObject* pObject)
{
    return pObject->mObjectType == GO_PROJECTILE || pObject->mObjectType == GO_PROJECTILE_ARC;
}

class LeagueRunEncounter : public LeagueRun, public testing::WithParamInterface<EncounterCase>
{
};

TEST_P(LeagueRunEncounter, IsFoughtUntilClearedAtTheKidsButtons)
{
    DebugOutputCapture output;
    int index = FindTestEncounter(GetParam().mName);
    ASSERT_GE(index, 0) << GetParam().mName;
    gGameSettings->mTestEncounterIndex = index;
    JumpFromTheTitle(JUMP_TEST_ENCOUNTER);
    ASSERT_FALSE(HasFatalFailure());
    int monsters = gBoard->CountRemainingMonsters();
    EXPECT_GT(monsters, 0);
    // The fight is the monsters' to show: the party stands to the end.
    PressDeveloperKey('g');
    mStepsPerFrame = LEAGUE_FIGHT_STEPS_PER_FRAME;

    bool hit = false, shot = GetParam().mShot == nullptr;
    int flightFrames = 0;
    bool cleared = RunUntil(MAX_FIGHT_STEPS, [&] {
        PlayKidTurn(&mDriver);
        hit = hit || CountLiveObjects(IsPopup) > 0;
        // The shot a few frames into the first flight, the projectile on its way.
        if (CountLiveObjects(IsProjectile) > 0 && ++flightFrames == FRAMES_INTO_THE_FLIGHT && !shot)
            shot = TestSaveShot(GetParam().mShot);
        return gBoard->mState == BOARD_STATE_CLEARED;
    });
    EXPECT_TRUE(cleared) << gBoard->CountRemainingMonsters() << " of " << monsters
                         << " monsters stand after " << mSteps << " steps; Board state " << gBoard->mState;
    EXPECT_TRUE(hit) << "no pop-up over the fight";
    EXPECT_GT(flightFrames, 0) << "nothing was shot";
    EXPECT_TRUE(shot);
    EXPECT_TRUE(AssetsMissedOutsideTheManifest(output.Text()).empty())
        << AssetsMissedOutsideTheManifest(output.Text())[0];
}

INSTANTIATE_TEST_SUITE_P(Encounters, LeagueRunEncounter,
                         testing::Values(EncounterCase{"Orc (3) + Orc Spear", "monsters_board"},
                                         EncounterCase{"Skeleton Archer", nullptr}),
                         [](const testing::TestParamInfo<EncounterCase>& info) {
                             std::string name;
                             for (const char* p = info.param.mName; *p != '\0'; p++)
                             {
                                 if (isalnum((unsigned char)*p))
                                     name += *p;
                             }
                             return name;
                         });

}   // namespace
