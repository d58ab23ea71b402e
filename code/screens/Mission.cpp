/*
 * Keeps the player's three missions moving: a fixed table gives each type its text, total and
 * icon, and the hooks turn game events into progress on the entries in gPlayer. Every hook walks
 * the active missions through MissionGetNextActive, so outside league play no hook has an effect.
 * A mission completes either by reaching its table total in sMissionAdvance or by a direct test
 * that ignores that total. Completion only changes the state; the slot gets another type when
 * MissionLoadNew is called for it.
 */
#include "Mission.h"

#include "Player.h"

#include "code/Board.h"
#include "code/Gorb.h"
#include "code/objects/GameObject.h"
#include "core/XAssert.h"
#include "math/Scalar.h"
#include "math/XWeightedArray.h"

// Row i holds type i + 1.
static const MissionData sMissionData[MISSION_TYPE_COUNT] = {
    {MISSION_DEFEAT_SKELETONS, "Defeat {TOTAL} Skeletons ({COUNT}/{TOTAL})", 50, 1},
    {MISSION_SKELETONS_IN_ONE_LEVEL, "Defeat {TOTAL} Skeletons during a single level", 10, 1},
    {MISSION_FINISH_AT_ONE_HEART, "Finish a level with everyone at 1 heart", 1, 5},
    {MISSION_CANDY_IN_ONE_LEVEL, "Collect 100 candy during a single level", 1, 6},
    {MISSION_COLLECT_CANDY, "Collect {TOTAL} candy ({COUNT}/{TOTAL})", 1000, 6},
    {MISSION_TWO_CLEAN_ROOMS, "Collect all the candy for 2 rooms in a row", 1, 6},
    {MISSION_COLLECT_DIAMOND, "Collect a Diamond", 1, 7},
    {MISSION_COMPLETE_LEVEL_5, "Complete Level 5", 1, 1},
    {MISSION_DEFEAT_SKELETON_KING, "Defeat the Skeleton King", 1, 1},
    {MISSION_DEFEAT_OGRE, "Defeat the Ogre", 1, 2},
    {MISSION_DEFEAT_WIZARD_ORC, "Defeat the Wizard Orc", 1, 3},
    {MISSION_NO_BAT_SWING, "Complete a level without swinging the bat", 1, 4},
    {MISSION_START_ADVENTURES, "Start {TOTAL} adventures ({COUNT}/{TOTAL})", 10, 4},
};

// The boss missions and the object type whose death completes each.
struct MissionBoss
{
    int32_t mMissionType;
    int32_t mObjectType;
};

static const MissionBoss sMissionBosses[] = {
    {MISSION_DEFEAT_SKELETON_KING, GO_SKELETON_KING},
    {MISSION_DEFEAT_OGRE, GO_OGRE},
    {MISSION_DEFEAT_WIZARD_ORC, GO_ORC_WIZARD},
};

// The table total of this mission is 1 and is not consulted, so this number has to agree with the
// 100 written out in its text.
constexpr int MISSION_CANDY_IN_ONE_LEVEL_TARGET = 100;
constexpr int MISSION_LEVEL_TO_COMPLETE = 5;

const MissionData* MissionDataGet(int type)
{
    // Type 0 means no mission and would index row -1, so callers check for it first.
    XASSERTMSG(type >= 1 && type <= MISSION_TYPE_COUNT, "mission type not in the table");
    return &sMissionData[type - 1];
}

Mission* MissionGetNextActive(Mission* pMission)
{
    // This one test switches off the whole progress system outside league play. It also lets the
    // hooks use gBoard without a null check, because their function runs only for a mission found
    // here.
    if (gBoard == nullptr || !gBoard->mLeagueMode)
        return nullptr;
    // The position comes from pointer subtraction, so pMission must point into gPlayer->mMissions.
    // After entry 1 the search starts at 2; after the last entry the loop does not run and the
    // result is null.
    int first = pMission == nullptr ? 0 : (int)(pMission - gPlayer->mMissions) + 1;
    for (int i = first; i < NUM_MISSIONS; i++)
    {
        Mission* pNext = &gPlayer->mMissions[i];
        if (pNext->mType != 0 && pNext->mState == MISSION_STATE_ACTIVE)
            return pNext;
    }
    return nullptr;
}

Mission* MissionGetFirstActive()
{
    return MissionGetNextActive(nullptr);
}

bool MissionIsActive(int type)
{
    for (const Mission& mission : gPlayer->mMissions)
    {
        // Only the type is compared, so a completed mission still holds its type and
        // MissionLoadNew cannot draw it again.
        if (mission.mType == type)
            return true;
    }
    return false;
}

bool MissionAnyNotActive()
{
    for (const Mission& mission : gPlayer->mMissions)
    {
        // The type is not looked at: an empty slot counts too unless its state is active.
        if (mission.mState != MISSION_STATE_ACTIVE)
            return true;
    }
    return false;
}

void MissionLoadNew(int missionIndex)
{
    XASSERT(missionIndex >= 0 && missionIndex < NUM_MISSIONS);
    Mission* pMission = &gPlayer->mMissions[missionIndex];
    pMission->mProgress = 0;
    pMission->mState = MISSION_STATE_ACTIVE;
    // The old type is still in place, so it is left out with the other two.
    XAutoWeightedArray types;
    for (int type = 1; type <= MISSION_TYPE_COUNT; type++)
    {
        // Equal weights make each free type equally likely. With 13 types and at most three held,
        // at least ten remain, so the pick has candidates.
        if (!MissionIsActive(type))
            types.AddIntItem(type, 1);
    }
    pMission->mType = types.PickIntItem();
}

bool MissionAllKnightsAtOneHeart()
{
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        // Exactly one heart still passes. With no knights to iterate the loop never runs and the
        // answer is true.
        if (pKnight->mHealth > HEALTH_PER_HEART)
            return false;
    }
    return true;
}

// ---- Progress ----

template <typename Function>
static void sMissionForEachActive(Function function)
{
    // The function may complete the mission it is given: the next one is found from the array
    // position, not from the state, so the walk goes on correctly.
    for (Mission* pMission = MissionGetFirstActive(); pMission != nullptr; pMission = MissionGetNextActive(pMission))
        function(pMission);
}

static void sMissionComplete(Mission* pMission)
{
    pMission->mState = MISSION_STATE_COMPLETED;
}

static void sMissionAdvance(Mission* pMission, int amount)
{
    // Progress can overshoot the total when the amount is above 1; MissionOnCandyCollected trims
    // it afterwards.
    pMission->mProgress += amount;
    if (pMission->mProgress >= MissionDataGet(pMission->mType)->mTotal)
        sMissionComplete(pMission);
}

static bool sMissionBossKilled(int missionType, int objectType)
{
    for (const MissionBoss& boss : sMissionBosses)
    {
        // The first row with this mission type decides. Missions without a row reach the false
        // below, so the caller may ask about any type.
        if (boss.mMissionType == missionType)
            return boss.mObjectType == objectType;
    }
    return false;
}

void MissionOnObjectKilled(const GameObject* pObject)
{
    sMissionForEachActive([pObject](Mission* pMission) {
        bool counts = pMission->mType == MISSION_DEFEAT_SKELETONS || pMission->mType == MISSION_SKELETONS_IN_ONE_LEVEL;
        // A skeleton mission that sees another kind of object falls through to the boss test,
        // which is false for it.
        if (counts && IsSkeleton(pObject))
            sMissionAdvance(pMission, 1);
        else if (sMissionBossKilled(pMission->mType, pObject->mObjectType))
            sMissionComplete(pMission);
    });
}

void MissionOnKnightSpecial(const GameObject* pKnight)
{
    sMissionForEachActive([pKnight](Mission* pMission) {
        // Here progress counts against the player: MissionOnRunEnd completes this mission only if
        // it is still 0.
        if (pMission->mType == MISSION_NO_BAT_SWING && pKnight->mObjectType == GO_KNIGHT_SWORD)
            pMission->mProgress++;
    });
}

static bool sMissionCompletesAtRunEnd(const Mission* pMission)
{
    bool completed = gBoard->mRunResult == RUN_RESULT_COMPLETED;
    switch (pMission->mType)
    {
    case MISSION_FINISH_AT_ONE_HEART:
        return MissionAllKnightsAtOneHeart();
    case MISSION_COMPLETE_LEVEL_5:
        // The level number alone is not enough; the run must also have ended as completed.
        return completed && gPlayer->mLevel == MISSION_LEVEL_TO_COMPLETE;
    case MISSION_NO_BAT_SWING:
        return completed && pMission->mProgress == 0;
    default:
        return false;
    }
}

void MissionOnRunEnd()
{
    sMissionForEachActive([](Mission* pMission) {
        if (sMissionCompletesAtRunEnd(pMission))
            sMissionComplete(pMission);
        else if (pMission->mType == MISSION_SKELETONS_IN_ONE_LEVEL || pMission->mType == MISSION_NO_BAT_SWING)
            pMission->mProgress = 0;
    });
}

void MissionOnCandyMissed()
{
    sMissionForEachActive([](Mission* pMission) {
        // The value is -1 rather than 0 because leaving this same room still adds 1, and that exit
        // must not count as a clean one.
        if (pMission->mType == MISSION_TWO_CLEAN_ROOMS)
            pMission->mProgress = -1;
    });
}

void MissionOnRoomExit()
{
    sMissionForEachActive([](Mission* pMission) {
        if (pMission->mType != MISSION_TWO_CLEAN_ROOMS)
            return;
        // Two clean rooms go 0, 1, 2 and complete. After a miss the exit brings -1 to 0, and two
        // more clean rooms are needed.
        pMission->mProgress++;
        if (pMission->mProgress > 1)
            sMissionComplete(pMission);
    });
}

// The Board passes each collected piece's candy value, and only a diamond is worth its value.
static bool sMissionIsDiamondValue(int amount)
{
    GorbItem diamond = {};
    diamond.mGorbType = GORB_DIAMOND;
    // The value is asked from the gorb code instead of being repeated here, so the test follows a
    // change of the diamond's worth.
    return amount == GorbGetCandyValue(&diamond);
}

void MissionOnCandyCollected(int amount)
{
    sMissionForEachActive([amount](Mission* pMission) {
        if (pMission->mType == MISSION_CANDY_IN_ONE_LEVEL && gBoard->mRunCandy >= MISSION_CANDY_IN_ONE_LEVEL_TARGET)
            sMissionComplete(pMission);
        else if (pMission->mType == MISSION_COLLECT_CANDY)
        {
            sMissionAdvance(pMission, amount);
            // Completion has already been decided; the trim is for the displayed count. From 990,
            // a piece worth 25 gives 1015, which completes and is then stored as 1000.
            pMission->mProgress = MinInt(pMission->mProgress, MissionDataGet(MISSION_COLLECT_CANDY)->mTotal);
        }
        else if (pMission->mType == MISSION_COLLECT_DIAMOND && sMissionIsDiamondValue(amount))
            sMissionComplete(pMission);
    });
}

void MissionOnAdventureStart()
{
    sMissionForEachActive([](Mission* pMission) {
        if (pMission->mType == MISSION_START_ADVENTURES)
            sMissionAdvance(pMission, 1);
    });
}
