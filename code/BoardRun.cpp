/*
 * Carries a run from its first room to its results. StartRun clears what the last run left, spawns
 * the party, picks a room and enters it; AdvanceRoom then moves the party to each following room,
 * either within one view or by walking out of it. EndRun banks the winnings once and leads to
 * ShowRunResults, which in several cases starts the town, itself a run without combat. mState and
 * mStateTimer hold the current phase, mRunResult tells whether a run is still open, and each
 * knight's mHomePlace ties spawning, entrances and walking together.
 */
#include "Board.h"

#include "BoardGrid.h"
#include "GameAssets.h"
#include "Minimap.h"
#include "Music.h"
#include "Parallax.h"
#include "objects/Knights.h"
#include "objects/ObjectAnim.h"
#include "screens/AdventureCompleteScreen.h"
#include "screens/EntranceScreen.h"
#include "screens/GameDialog.h"
#include "screens/GameOverScreen.h"
#include "screens/InventoryScreen.h"
#include "screens/Mission.h"
#include "screens/Player.h"
#include "core/XAssert.h"

#include <algorithm>
#include <iterator>

constexpr int NUM_TEAM_POSITIONS = 6;
constexpr int NUM_POS_ROWS = 3;
constexpr int KNIGHT_WALK_IN_STEPS = 120;
constexpr int KNIGHT_WAIT_BEFORE_BOSS = 100000;
constexpr int WALK_ON_STEPS = 220;
constexpr int WALK_OUT_STEPS = 50;
constexpr int TOWN_ENTRANCE_COLUMNS = 5;
constexpr float TOWN_IDLE_WALK_RATE = 0.8f;
constexpr float RUN_START_DEPTH_FACTOR = 0.5f;
constexpr int RUN_START_MANA = 2;
constexpr int PATH_CHOICE_LEAVE = 1;        // the opened pedestal leads off the run's path
constexpr int PATH_CHOICE_ON = 2;
constexpr float VIEW_MARGIN = 100.0f;       // world units kept either side of the view
constexpr float RUN_FINISHED_DIALOG_RISE = 20.0f;
constexpr Vec3I HOME_BASE = {0, 0, 1};      // a knight's home is this plus its formation offset
// Takes back the one that HOME_BASE adds to z, so a knight ends up at the room place plus its bare
// formation offset: offset z 1 is stored as home z 2 and lands at the place's z plus 1.
constexpr Vec3I PLACE_FROM_HOME = {0, 0, -1};
constexpr Vec3I WALK_OUT_AHEAD = {4, 0, 0};
constexpr Vec3I WALK_OUT_UP = {0, 0, 3};

// Backgrounds whose rooms join on in one view, and those that do so only when the path goes on.
static const int kViewContinuesBackgrounds[] = {1, 2, 5, 6, 8, 16};
static const int kViewContinuesOnPathBackgrounds[] = {3, 9};

static bool sContains(const int* pValues, int count, int value)
{
    return std::find(pValues, pValues + count, value) != pValues + count;
}

// ---- Knights ----

struct KnightSpawner
{
    int32_t mCardType;
    GameObject* (*mSpawn)();
};

// A card type that can stand in a team slot needs a row here, or SpawnKnightByType asserts.
static const KnightSpawner kKnightSpawners[] = {
    {GORB_BAT_KID, SpawnKnightSword},    {GORB_DAGGER_KID, SpawnKnightDagger}, {GORB_SHIELD_KID, SpawnKnightShield},
    {GORB_HAMMER_KID, SpawnKnightHammer}, {GORB_HEALER_KID, SpawnKnightHeal},
};

GameObject* SpawnKnightByType(int cardType)
{
    for (const KnightSpawner& row : kKnightSpawners)
    {
        if (row.mCardType == cardType)
            return row.mSpawn();
    }
    XASSERTFAIL("");
    // sSpawnParty tests for this null and leaves the slot without a knight.
    return nullptr;
}

// True when no two knights share a row. Rows 0, 2 and 1 pass, rows 0, 1 and 1 fail at the third
// knight, and an empty party passes. With three rows, a party of four or more cannot pass.
bool AreKnightsOnePerRow()
{
    bool taken[NUM_POS_ROWS] = {};
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        int row = GameObjectGetCombatPlace(pKnight).mCoord.z;
        XASSERT_CHECK(row >= 0 && row < NUM_POS_ROWS, "row >= 0 && row < NUM_POS_ROWS", "");
        if (taken[row])
            return false;
        taken[row] = true;
    }
    return true;
}

void Board::PullKnightsForward()
{
    // Knights that share a row keep their formation, because with x dropped from their homes they
    // would end up on the same place.
    if (!AreKnightsOnePerRow())
        return;
    GameObject* pKnight = nullptr;
    // Only the row survives: a knight standing at {5, 0, 2} gets home {0, 0, 2}. This overwrites
    // the formation offset set at spawn, so it lasts until the party is spawned again.
    while (IterateNextKnight(&pKnight))
        pKnight->mHomePlace = Vec3I{0, 0, GameObjectGetCombatPlace(pKnight).mCoord.z};
}

// Every knight walks to its home in the room's centre and arrives after the same number of steps.
void Board::KnightsWalkIn()
{
    // Must come before the loop, which builds each target from mHomePlace.
    PullKnightsForward();
    CombatPlace centre = RoomGetCenterPlace(mCurrentRoomID);
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        CombatPlace target = CombatPlace{centre.mCoord + pKnight->mHomePlace + PLACE_FROM_HOME};
        // The speed follows from the distance: 240 units over 120 steps is 2 a step, 60 units is
        // 0.5.
        float distance = Dist(CombatPlaceToWorld(target), pKnight->mPosition);
        DefaultKnightWalkParams(pKnight, target, distance / (float)KNIGHT_WALK_IN_STEPS, "walk");
    }
}

static void sRestoreKnightsArmor()
{
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
        pKnight->RestoreArmor();
}

// ---- Starting ----

static int sMinimapLocationGetRun(const WorldQuest* pQuest, int location)
{
    XASSERT_CHECK(location >= 0 && location < pQuest->mMinimap.numLocations,
                  "aMinimapLocation < aQuest->minimap.numLocations", "");
    return pQuest->mMinimap.locations[location].runType;
}

// Skip-to-treasure runs show the entrance screen first; its closing starts the run.
static void sBeginRun(Board* pBoard, int runType)
{
    // Done on both paths, so marks from an earlier run do not carry over into this one.
    pBoard->ClearGorbFoundThisRun();
    // The entrance screen is not given the run type here; both callers have already stored it in
    // mRunType.
    if (pBoard->mSkipToGorbRun)
        pBoard->mEntranceScreen->EntranceScreenOpen();
    else
        pBoard->StartRun(runType);
}

void Board::StartRunAtMapLocation(int locationIndex)
{
    int runType = sMinimapLocationGetRun(GetActiveQuest(), locationIndex);
    // Kept for MarkMapLocationDone, which marks this location as visited when it is finished.
    mMapLocationIndex = locationIndex;
    mRunType = runType;
    sBeginRun(this, runType);
}

void Board::StartRunOfType(int runType)
{
    mRunType = runType;
    mMapLocationIndex = 0;
    sBeginRun(this, runType);
}

void Board::ClearGorbFoundThisRun()
{
    for (GorbItem& item : gPlayer->mSlots)
    {
        if (item.mGorbType != GORB_NONE)
            item.mFoundThisRun = 0;
    }
}

static void sFreeAllRooms(Board* pBoard)
{
    RoomInstance* pRoom = nullptr;
    // pRoom is freed while it is still the iterator's position, so IterateNext must be able to go
    // on from a freed entry.
    while (IterateNext(&pBoard->mRoomInstances, &pRoom))
        DataArrayFree(&pBoard->mRoomInstances, pRoom);
}

static void sSpawnParty()
{
    // The slot number picks the formation offset, so an empty slot leaves a gap: cards in the
    // first and third slots get offsets 0 and 2, not 0 and 1.
    for (int i = 0; i < NUM_TEAM_POSITIONS; i++)
    {
        const GorbItem& card = gPlayer->mSlots[PLAYER_SLOT_TEAM_FIRST + i];
        if (card.mGorbType == GORB_NONE)
            continue;
        // The knights come with the objects' knight module; until it spawns them there is none.
        if (GameObject* pKnight = SpawnKnightByType(card.mGorbType))
            pKnight->mHomePlace = HOME_BASE + GetFormationOffset(i);
    }
    if (gPlayer->mSlots[PLAYER_SLOT_RESERVED_24].mGorbType != GORB_NONE)
        gBoard->CreateObjectOfType(GO_RESERVED_6);
}

void Board::InitRunCounters()
{
    // Reads mRunType, so StartRun has to set it before calling this.
    if (mRunType != RUN_TYPE_TOWN)
    {
        mRunCandy = 0;
        mRunPennies = 0;
        mRoomsPassed = 0;
    }
    mDefeatTimer = 0;
    mBagState = 0;
    mQueuedRoomInstanceIDToSpawn = ROOMINSTANCEID_NONE;
    mWhistleCount = 0;
    mMana = RUN_START_MANA;
}

// The town keeps the finished run's counters and result for the results screen.
void Board::StartRun(int runType)
{
    ClearAllObjects();
    sFreeAllRooms(this);
    // The rooms these ids referred to have just been freed.
    mCurrentRoomID = ROOMINSTANCEID_NONE;
    mPreviousRoomID = ROOMINSTANCEID_NONE;
    mRoomsEnteredThisRun = 0;
    mDepthFactor = RUN_START_DEPTH_FACTOR;
    StopLowHealthSound();
    // The town leaves mRunResult as the finished run set it, so sRunIsUnderWay stays false there
    // and EndRun does nothing.
    if (runType != RUN_TYPE_TOWN)
    {
        mRunResult = RUN_RESULT_RUNNING;
        MusicPlay(gSnd_music_hunt__fight_and_flee, true, MUSIC_MODE_FADE);
    }
    mRunType = runType;
    mRunLayout.numRooms = 0;
    sSpawnParty();
    InitRunCounters();
    // Needed before EnterRoom, which places the knights by the entrance of mCurrentRoomID. The
    // party must exist by then too.
    RoomLayoutMoveToNextRoom();
    EnterRoom();
}

// ---- Moving ----

static void sPlaceKnightsAtEntrance(Board* pBoard)
{
    bool town = pBoard->mRunType == RUN_TYPE_TOWN;
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        CombatPlace place = RoomGetEntrancePlace(pBoard->mCurrentRoomID);
        // The town has no walk-in, so its knights are set further inside, already waiting. With
        // entrance x 2 and home x 1, a knight stands at 8 in the town and at 3 elsewhere.
        if (town)
        {
            place.mCoord.x += TOWN_ENTRANCE_COLUMNS;
            pKnight->mFlipped = 1;
            pKnight->mState = GOSTATE_KNIGHT_WAIT;
            ObjAnimSetIdle(pKnight, "walk", TOWN_IDLE_WALK_RATE);
        }
        place.mCoord += pKnight->mHomePlace + PLACE_FROM_HOME;
        pKnight->mPosition = CombatPlaceToWorld(place);
    }
}

static const RoomLayout& sCurrentLayoutRoom(const Board* pBoard)
{
    // No range check, so mRoomLayoutIndex must name a room of the layout. EnterRoom rules out the
    // town before it asks.
    return pBoard->mRunLayout.rooms[pBoard->mRoomLayoutIndex];
}

void Board::EnterRoom()
{
    // Items in flight are credited first, because the removal that follows passes over them.
    ScoreFlyingGorb();
    RemoveRoomObjects(false);
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        // Knights that fled are marked for removal here and do not enter the new room.
        if (IsKnight(pObject) && pObject->mIsRunningAway)
            pObject->mRemove = 1;
    }
    mPreviousRoomID = ROOMINSTANCEID_NONE;
    ParallaxClear();
    // Before KnightsWalkIn, which works out each knight's speed from where it stands now.
    sPlaceKnightsAtEntrance(this);
    if (mRunType == RUN_TYPE_TOWN)
        mState = BOARD_STATE_TOWN;
    else if (sCurrentLayoutRoom(this).content == ROOM_CONTENT_BOSS)
    {
        // A boss room starts with a countdown, and the knights stay at the entrance meanwhile.
        mState = BOARD_STATE_COUNTDOWN;
        mStateTimer = GetCountdownLength();
    }
    else
    {
        mState = BOARD_STATE_WALK_IN;
        KnightsWalkIn();
    }
    // Comes after mState is set, since it goes on to StartCombat for any run but the town.
    RoomReset();
    // Kept last: EndRun may start the town, which enters a room through this same method, and
    // nothing here must then touch the new room's state.
    if (mLeagueMode && GetCurrentRoomKind() == ROOM_KIND_CHOICE)
        EndRun(RUN_RESULT_COMPLETED);
}

void Board::RoomReset()
{
    // sViewContinues has read the choice by now. A walk-out does not come through here, so it
    // still finds the choice it needs for its direction.
    mPathChoice = 0;
    mPickupCombo = 0.0f;
    mPickupComboTimer = 0;
    mVacuumTimer = 0;
    mTutorialStep = 0;
    if (GetCurrentRoomKind() == ROOM_KIND_ENCOUNTER)
        sRestoreKnightsArmor();
    if (mQueuedRoomInstanceIDToSpawn != ROOMINSTANCEID_NONE)
    {
        RoomSpawnFromLayout(mQueuedRoomInstanceIDToSpawn);
        // Emptied after the spawn, so the next reset does not spawn the same room again.
        mQueuedRoomInstanceIDToSpawn = ROOMINSTANCEID_NONE;
    }
    if (mRunType != RUN_TYPE_TOWN)
        StartCombat();
}

// Whether the party walks on within one view, or out of it.
static bool sViewContinues(const Board* pBoard, int background, int nextBackground)
{
    // Two backgrounds without layers count as the same look even if their numbers differ. A look
    // that matches is not enough by itself: outside an open view run, going from 1 to 1 continues,
    // while 3 to 3 does so only with PATH_CHOICE_ON.
    bool sameLook = background == nextBackground ||
                    (!ParallaxBackgroundHasLayers(background) && !ParallaxBackgroundHasLayers(nextBackground));
    if (!sameLook)
        return false;
    return pBoard->mRunType == RUN_TYPE_OPEN_VIEW ||
           sContains(kViewContinuesBackgrounds, (int)std::size(kViewContinuesBackgrounds), background) ||
           (pBoard->mPathChoice == PATH_CHOICE_ON &&
            sContains(kViewContinuesOnPathBackgrounds, (int)std::size(kViewContinuesOnPathBackgrounds), background));
}

static void sWalkOn(Board* pBoard)
{
    // KnightsWalkIn does this as well, but the boss branch does not call it.
    pBoard->PullKnightsForward();
    pBoard->mStateTimer = WALK_ON_STEPS;
    // AdvanceRoom has already moved the layout on, so this looks at the room ahead, not the one
    // just left.
    if (sCurrentLayoutRoom(pBoard).content == ROOM_CONTENT_BOSS)
    {
        pBoard->mState = BOARD_STATE_WALK_ON_TO_BOSS;
        GameObject* pKnight = nullptr;
        while (IterateNextKnight(&pKnight))
            DefaultKnightWaitStart(pKnight, KNIGHT_WAIT_BEFORE_BOSS);
    }
    else
    {
        pBoard->mState = BOARD_STATE_WALK_ON;
        pBoard->KnightsWalkIn();
    }
    pBoard->RoomReset();
}

static void sWalkOut(Board* pBoard)
{
    pBoard->mState = BOARD_STATE_WALK_OUT;
    pBoard->mStateTimer = WALK_OUT_STEPS;
    // From {6, 0, 1} a knight heads for {6, 0, 4} when leaving the path and for {10, 0, 1}
    // otherwise. Combat rows are 0 to 2, so three up is beyond them from any row.
    Vec3I step = pBoard->mPathChoice == PATH_CHOICE_LEAVE ? WALK_OUT_UP : WALK_OUT_AHEAD;
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
        DefaultKnightWalk(pKnight, CombatPlace{GameObjectGetCombatPlace(pKnight).mCoord + step});
}

void Board::AdvanceRoom()
{
    // Before the move, while mCurrentRoomID still names the room being left; RoomReset makes the
    // same test for the room entered.
    if (GetCurrentRoomKind() == ROOM_KIND_ENCOUNTER)
        sRestoreKnightsArmor();
    mRoomStartCamera = mCamera;
    mRoomsEnteredThisRun++;
    bool leaving = false;
    // The layout index stays put in a repeater run, in tutorial step 1 and when the party leaves
    // the path. Only the last of these sets leaving, which forces a walk-out whatever the
    // backgrounds are. The two room counters rise in every case.
    if (!CurrentRunIsARepeater() && mTutorialStep != 1)
    {
        if (mPathChoice == PATH_CHOICE_LEAVE)
            leaving = true;
        else
            mRoomLayoutIndex++;
    }
    mRoomsPassed++;
    // Read before RoomLayoutMoveToNextRoom changes mCurrentRoomID, so the old and new backgrounds
    // can be compared.
    int background = GetRoomBackground(mCurrentRoomID);
    RoomLayoutMoveToNextRoom();
    if (!leaving && sViewContinues(this, background, GetRoomBackground(mCurrentRoomID)))
        sWalkOn(this);
    else
        sWalkOut(this);
}

void Board::RemoveRoomObjects(bool keepNearView)
{
    // The camera offset is the negative of the view's left edge. With mCamera.x at -500 and a room
    // 800 wide, the view spans 500 to 1300, and keepNearView spares objects strictly between 400
    // and 1400.
    float viewLeft = -mCamera.x;
    float viewRight = viewLeft + RoomGetWorldSize().x;
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        // Objects tied to no room, or placed on the screen rather than in the world, outlive the
        // room.
        if (pObject->mRoomInstanceId == ROOMINSTANCEID_NONE || pObject->mIsInScreenSpace)
            continue;
        float x = pObject->mPosition.x;
        if (keepNearView && x > viewLeft - VIEW_MARGIN && x < viewRight + VIEW_MARGIN)
            continue;
        if (pObject->IsGorbFlyingToScore())
            continue;
        pObject->mRemove = 1;
        // Candy removed here was not collected, and the missions are told so.
        if (pObject->mObjectType == GO_GORB && pObject->mItem.mGorbType == GORB_CANDY)
            MissionOnCandyMissed();
    }
    ParallaxRemoveOffscreen();
    if (mRoomLayoutIndex != 0)
        MissionOnRoomExit();
}

void Board::ScoreFlyingGorb()
{
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        if (pObject->mObjectType == GO_GORB && pObject->IsGorbFlyingToScore())
            pObject->GorbScore();
    }
}

// ---- Ending ----

// A run is under way from its first room until it ends; the town after it is not one.
static bool sRunIsUnderWay(const Board* pBoard)
{
    return pBoard->mState != BOARD_STATE_NONE && pBoard->mRunResult == RUN_RESULT_RUNNING;
}

// A run ends once: ending it banks its candy and pennies, which stay on the Board for the results
// screen and the town, and anything that would end it again (an item scored on the way out, the
// main menu, the Board's destruction) finds it ended.
void Board::EndRun(int result)
{
    if (!sRunIsUnderWay(this))
        return;
    // Set before anything is scored: an item scored below may ask for the run to end again, and
    // the test at the top then turns that call away.
    mRunResult = result;
    mNumRecentGorbDrops = 0;
    mNextRecentGorbDrop = 0;
    mRunLayout.numRooms = 0;
    StopLowHealthSound();
    // Before the banking, so candy from items in flight is in mRunCandy when it is added to the
    // player's total.
    ScoreFlyingGorb();
    MissionOnRunEnd();
    gPlayer->mCandy += mRunCandy;
    gPlayer->mPennies += mRunPennies;
    gPlayer->mLeagueRunActive = 0;
    // A run that is quit still banks its winnings but shows neither dialog nor results.
    if (result == RUN_RESULT_QUIT)
        return;
    if (!RunShowsRunFinishedDialog())
        return ShowRunResults();
    XString text = XStringFormat("You collected %d candy! Nice!", mRunCandy);
    mGameDialog->GameDialogShow(GAME_DIALOG_RUN_FINISHED, "      Run Finished!      ", text, "Ok", "", 1);
    // Moves the dialog relative to its present position, so it follows GameDialogShow.
    mGameDialog->GameDialogSetPos(mGameDialog->mPos - Vec2{0.0f, RUN_FINISHED_DIALOG_RISE});
}

void Board::ShowRunResults()
{
    mRunLayout.numRooms = 0;
    // MarkMapLocationDone hides this button; it comes back with the results.
    mMenuButton.mHidden = false;
    if (mLeagueMode)
    {
        // A league run that was lost or left shows its results and returns to the town without a
        // gain in level.
        if (mRunResult == RUN_RESULT_DEFEAT || mRunResult == RUN_RESULT_LEFT)
        {
            mAdventureCompleteScreen->AdventureCompleteScreenShow();
            StartRun(RUN_TYPE_TOWN);
        }
        else if (gPlayer->mLevel >= PLAYER_MAX_LEVEL)
            GameOverScreenOpen(*mGameOverScreen);
        else
        {
            mAdventureCompleteScreen->AdventureCompleteScreenShow();
            StartRun(RUN_TYPE_TOWN);
            // Raised after the results and the town are set up, so both see the level the run was
            // played at: a run at level 4 is shown with 4, then the player moves to 5.
            gPlayer->mLevel++;
        }
    }
    else if (mRunType == RUN_TYPE_FIRST_QUEST)
        mInventoryScreen->Open();
    else
    {
        mAdventureCompleteScreen->AdventureCompleteScreenShow();
        StartRun(RUN_TYPE_TOWN);
    }
}

// The quest whose map this is; null for the map of a run without a quest.
static WorldQuest* sQuestOfMap(const Minimap2* pMap)
{
    for (WorldQuest& quest : gPlayer->mWorldQuests)
    {
        // Compares addresses, not contents, so the pointer must be to the quest's own map; a copy
        // of it would find no quest.
        if (&quest.mMinimap == pMap)
            return &quest;
    }
    return nullptr;
}

void Board::MarkMapLocationDone()
{
    if (mRunType == RUN_TYPE_FIRST_QUEST)
        gPlayer->mIntroDone = 1;
    mMenuButton.mHidden = true;
    // A repeater run leaves the map and quests untouched, though the steps above still apply to
    // it.
    if (CurrentRunIsARepeater())
        return;
    Minimap2* pMap = GetCurrentMinimap2();
    // Before the quest lookup, so a map that belongs to no quest gets its visit recorded too.
    MinimapVisitLocation(pMap, mMapLocationIndex);
    WorldQuest* pQuest = sQuestOfMap(pMap);
    if (pQuest == nullptr)
        return;
    // The first quest is completed by whichever location was finished, other quests only by their
    // boss location.
    if (pQuest->mRunType == RUN_TYPE_FIRST_QUEST)
        pQuest->questState = QS_COMPLETED;
    else if (pMap->locations[mMapLocationIndex].kind == MINIMAP_KIND_BOSS)
    {
        // Never lowers the record: with 7 reached, beating a level 5 boss leaves 7.
        gPlayer->mHighestQuestLevel = std::max(gPlayer->mHighestQuestLevel, pQuest->mLevel);
        pQuest->questState = QS_COMPLETED;
    }
}
