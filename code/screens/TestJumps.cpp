#include "TestJumps.h"

#include "InventoryScreen.h"
#include "PickLeagueScreen.h"
#include "Player.h"
#include "WorldQuest.h"

#include "code/Board.h"
#include "code/Gorb.h"
#include "core/XAssert.h"
#include "core/XTime.h"
#include "math/Random.h"

#include <algorithm>

void JumpToRunType(int runType)
{
    gBoard->ClearGorbFoundThisRun();
    gBoard->StartRun(runType);
}

void JumpToRunTypeClamped(int runType)
{
    runType = std::clamp(runType, JUMP_RUN_TYPE_MIN, JUMP_RUN_TYPE_MAX);
    GorbDebugLevelHook(runType);
    JumpToRunType(runType);
}

static void sOpenLeagueHub()
{
    gBoard->mLeagueMode = true;
    gBoard->mInventoryScreen->Open();
}

// The normal game start: a new player picks a league first.
static void sStartLeague()
{
    gBoard->mLeagueMode = true;
    if (gPlayer->mLevel == 1)
        PickLeagueScreenOpen(*gBoard->mPickLeagueScreen);
    else
        gBoard->mInventoryScreen->Open();
}

// The first quest is marked done, so its record goes too: no map place offers it, and as the last
// run's quest the world map would open on it.
static void sStartSkipToTreasure()
{
    gPlayer->Reset();
    gBoard->mSkipToGorbRun = true;
    gPlayer->mIntroDone = true;
    if (WorldQuest* pFirst = WorldQuestAtMapPlace(PLAYER_MAP_PLACE_FIRST_QUEST))
        *pFirst = WorldQuest{};
    gBoard->mInventoryScreen->Open();
}

struct TestJump
{
    int mScenario;
    bool mReseed;           // from the performance counter, before the set-up
    void (*mSetUp)();
};

static const TestJump sTestJumps[] = {
    {3, false, [] { JumpToRunType(5); }},
    {4, false, sOpenLeagueHub},
    {5, false, [] { JumpToRunType(7); }},   // the test encounter the settings hold
    {6, false, [] {
         GorbCreateEquipped(22);
         GorbCreateInSlot(22, 1);
         JumpToRunType(1);
     }},
    {7, false, [] {
         GorbCreateEquipped(21);
         JumpToRunType(1);
     }},
    {8, true, sStartLeague},
    {9, false, [] { JumpToRunType(4); }},
    {10, true, sStartSkipToTreasure},
    {11, false, [] { JumpToRunType(1); }},
    {12, true, [] { JumpToRunType(6); }},
};

void JumpToTest(int scenario)
{
    const TestJump* pEnd = sTestJumps + sizeof(sTestJumps) / sizeof(sTestJumps[0]);
    const TestJump* pJump =
        std::find_if(sTestJumps, pEnd, [scenario](const TestJump& jump) { return jump.mScenario == scenario; });
    if (pJump == pEnd)
    {
        XASSERTFAIL("");
        return;
    }
    if (pJump->mReseed)
        RandomSeed(&gRandom, (uint32_t)XGetTicks());
    pJump->mSetUp();
    gBoard->mKnightsCannotDie = false;
}
