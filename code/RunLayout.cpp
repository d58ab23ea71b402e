/*
 * Builds the list of rooms that a run goes through next, with their kinds, backgrounds, monsters,
 * levels and scaling. RollMoreRooms decides by run type: repeating runs are rolled from the number
 * of rooms entered so far, other runs are laid out from a place on the minimap. Both paths empty
 * the list, append rooms through AllocRoom, and give out the gorb categories once the list is
 * complete. A room's number is its position in the list, so the order of the calls can affect
 * which encounter it gets.
 */
#include "RunLayout.h"

#include "Board.h"
#include "GameSettings.h"
#include "Minimap.h"
#include "TestEncounters.h"
#include "objects/GameObject.h"
#include "screens/Player.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "math/Rand.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

constexpr int LEAGUE_LEVEL_OFFSET = 20;             // a room's level + 20 is its league level
constexpr int LEAGUE_ENCOUNTER_BACKGROUND = 8;
constexpr int TUTORIAL_RUN_TYPE = 10;
constexpr int TUTORIAL_LEVEL = 1;
constexpr int TUTORIAL_BOSS_TYPE = GO_SKELETON_SHIELD;
constexpr int32_t REWARD_KIND_ITEM = 2;
constexpr int REPEAT_ROOMS = 4;                     // then one hard room
constexpr int ENDLESS_HARD_EVERY = 4;
constexpr int HARD_ROOM_EVERY = 3;
constexpr int WRAP_ABOVE_BUDGET = 36;
constexpr int WRAP_BASE = 12;
constexpr int WRAP_SPAN = 24;
constexpr int FALLBACK_CHOICE_BACKGROUND = 3;

// One row per run type that can be laid out, in table order.
static const EndlessDef kEndlessDefs[] = {
    {0, 4, 2},  {0, 5, 16},  {0, 7, 16}, {0, 6, 16},  {0, 1, 2},   {0, 12, 17}, {0, 3, 2},  {0, 9, 2},  {5, 10, 16},
    {3, 11, 2}, {0, 18, 8},  {0, 14, 2}, {0, 15, 16}, {5, 19, 6},  {5, 20, 14}, {1, 21, 6}, {1, 16, 11},
};

// The hand-made rooms of the fixed runs.
static const FixedEncounter kPunchingBagEncounter = {nullptr, 0, 2, {GO_PUNCHING_BAG}, ROOM_CONTENT_NONE, 0};
static const FixedEncounter kBatGuyEncounter = {nullptr, 0, 2, {GO_BAT_GUY}, ROOM_CONTENT_BAT_GUY_CHEST, 0};
static const FixedEncounter kChestEncounter = {nullptr, 0, 16, {}, ROOM_CONTENT_CHEST_2, 0};
static const FixedEncounter kFixedRoomEncounter = {nullptr, 0, 2, {}, ROOM_CONTENT_FIXED, 0};
static const FixedEncounter kTutorialStartEncounter = {nullptr, 0, 16, {GO_BARREL}, ROOM_CONTENT_TUTORIAL_START, 0};
static const FixedEncounter kTutorialEncounters[] = {
    {nullptr, 1, 16, {GO_SKELETON}, ROOM_CONTENT_NONE, 0},
    {nullptr, 2, 16, {GO_SKELETON, GO_SKELETON}, ROOM_CONTENT_NONE, 0},
    {nullptr, 3, 16, {GO_SKELETON, GO_SKELETON, GO_SKELETON}, ROOM_CONTENT_NONE, 0},
};

// ---- Run types ----

const EndlessDef* FindEndlessDef(int runType)
{
    for (const EndlessDef& def : kEndlessDefs)
    {
        if (def.runType == runType)
            return &def;
    }
    return nullptr;
}

const EndlessDef* GetEndlessDef(int runType)
{
    const EndlessDef* pDef = FindEndlessDef(runType);
    XASSERT_CHECK(pDef != nullptr, "GetEndlessDef", "no run table row");
    return pDef;
}

static int sDefBackground(int runType)
{
    const EndlessDef* pDef = GetEndlessDef(runType);
    return pDef != nullptr ? pDef->background : 0;
}

int RunGetRoomBackground(int runType)
{
    // Run type 2 has no row in the table, so it must be answered before the lookup. For type 1 the
    // row holds 2 as well.
    return runType == 1 || runType == 2 ? 2 : sDefBackground(runType);
}

// ---- Backgrounds ----

struct BackgroundPair
{
    int32_t defBackground;
    int32_t background;
};

static int sMapBackground(const BackgroundPair* pPairs, int count, int defBackground)
{
    for (int i = 0; i < count; i++)
    {
        if (pPairs[i].defBackground == defBackground)
            return pPairs[i].background;
    }
    XASSERTFAIL("unknown background");
    return defBackground;
}

int CalcEntranceBackground(int runType)
{
    static const BackgroundPair kPairs[] = {{2, 1}, {6, 5}, {8, 8}, {16, 8}, {11, 12}, {14, 14}, {17, 17}};
    // Run type 19 has background 6 and so gets entrance picture 5, while its end picture stays 6.
    // Type 2 is answered first here too, for lack of a row.
    return runType == 2 ? 7 : sMapBackground(kPairs, (int)std::size(kPairs), sDefBackground(runType));
}

int CalcEndBackground(int runType)
{
    static const BackgroundPair kPairs[] = {{2, 2}, {6, 6}, {8, 8}, {11, 13}, {14, 15}, {16, 16}, {17, 17}};
    return runType == 2 ? 2 : sMapBackground(kPairs, (int)std::size(kPairs), sDefBackground(runType));
}

// Only fields, woods and castles have a choice picture; a stored map may still put a choice at the
// end of another run type, which then shows the fields' one.
int CalcChoiceBackground(int runType, int n)
{
    int b = sDefBackground(runType);
    // An n of 5 asks for the other picture of the pair; AddChoiceRoom passes 4 and so gets 3 here,
    // or 9 for background 8.
    if (b == 2 || b == 16)
        return n == 5 ? 4 : 3;
    if (b == 8)
        return n == 5 ? 10 : 9;
    XDebugLogPrintf("Run layout: run type %d has no choice room picture; the fields' is used", runType);
    return FALLBACK_CHOICE_BACKGROUND;
}

// ---- Monster scaling ----

static float sPower(int level)
{
    // Works out to 3 * 1.2^level: 3.6 at level 1 and about 18.58 at level 10.
    return (powf(1.2f, (float)level) - 1.0f) * 3.0f + 3.0f;
}

// Splits the power of a level into a whole-number budget and a scaling factor whose product is
// that power. At level 10, 18.58 becomes budget 18 and scaling 1.03. Level 0 skips the formula and
// gives 1 and 1. pBudget may be null when only the scaling is wanted.
float CalcRoomMonsterScaling(int level, int* pBudget)
{
    int budget = 1;
    float scaling = 1.0f;
    if (level != 0)
    {
        float q = sPower(level);
        // Above 36 the budget wraps back into 12 to 35 and the scaling takes up the rest. Level 14
        // has power 38.52: fmodf(26.52, 24) + 12 = 14.52, so the budget is 14 and the scaling
        // 38.52 / 14 = 2.75.
        if (q > (float)WRAP_ABOVE_BUDGET)
            q = fmodf(q - (float)WRAP_BASE, (float)WRAP_SPAN) + (float)WRAP_BASE;
        budget = (int)floorf(q);
        scaling = sPower(level) / (float)budget;
    }
    if (pBudget != nullptr)
        *pBudget = budget;
    return scaling;
}

float CalcBossMonsterScaling(int level)
{
    // Equals 1.2^(level - 1), so 1.0 at level 1 and about 2.07 at level 5, with no wrapping. Level
    // 0 needs its own case: 3 / 3.6 = 0.83 would fail the assertion in AddBoss.
    return level == 0 ? 1.0f : sPower(level) / sPower(1);
}

// ---- Encounter sources ----

static EncounterInfo sFixedToInfo(const FixedEncounter& fixed)
{
    EncounterInfo info = {fixed.name, fixed.key, fixed.background, {}, fixed.content, fixed.parameter};
    for (int i = 0; i < NUM_ENCOUNTER_SLOTS; i++)
    {
        if (fixed.monsters[i] != GO_NONE)
            info.formation.slots[i] = EncounterSlot{fixed.monsters[i], 0, MONSTER_TYPE_NORMAL};
    }
    return info;
}

// Copies everything but key and background, which are left to the caller. Two contents also change
// the kind of room: the bat guy's becomes a boss room with a GORB_SHIELD_KID item as reward, and
// two pedestals make a pedestal room. Other rooms keep the kind set before the call.
static void sTakeEncounter(const EncounterInfo& info, RoomLayout* pRoom)
{
    pRoom->name = info.name;
    pRoom->formation = info.formation;
    pRoom->content = info.content;
    pRoom->parameter = info.parameter;
    if (info.content == ROOM_CONTENT_BAT_GUY_CHEST)
    {
        pRoom->kind = ROOM_KIND_BOSS;
        pRoom->rewardKind = REWARD_KIND_ITEM;
        GorbItemInitOfType(GORB_SHIELD_KID, &pRoom->rewardItem);
    }
    else if (info.content == ROOM_CONTENT_TWO_PEDESTALS)
        pRoom->kind = ROOM_KIND_PEDESTAL;
}

static const FixedEncounter& sTutorialEncounter(int key)
{
    for (const FixedEncounter& fixed : kTutorialEncounters)
    {
        if (fixed.key == key)
            return fixed;
    }
    return kTutorialEncounters[RandInt((int)std::size(kTutorialEncounters))];
}

static const FixedEncounter* sSingleFixedEncounter(int runType)
{
    // The caller dereferences the result, so it may pass only the types listed here; type 7 is
    // sorted out before the call.
    switch (runType)
    {
    case 2: return &kFixedRoomEncounter;
    case 4: return &kPunchingBagEncounter;
    case 5: return &kBatGuyEncounter;
    case 6: return &kChestEncounter;
    default: return nullptr;
    }
}

// The league's lists exist for levels 2..11 only and hold six formations; the starter map's level-1
// place and the endless runs' rising levels take the nearest.
static EncounterInfo sLeagueEncounter(int roomNumber, int level)
{
    int leagueLevel = std::clamp(level + LEAGUE_LEVEL_OFFSET, LEAGUE_LEVEL_FIRST, LEAGUE_LEVEL_LAST);
    Encounter encounters[NUM_LEAGUE_ENCOUNTERS];
    GetEncounterBronzeLeague(leagueLevel, roomNumber, encounters);
    // Room numbers start at 1 and count an entrance too, so behind an entrance the first fight is
    // room 2 and takes index 1. Numbers past the list use the last formation.
    int index = std::clamp(roomNumber - 1, 0, NUM_LEAGUE_ENCOUNTERS - 1);
    return EncounterInfo{nullptr, 0, LEAGUE_ENCOUNTER_BACKGROUND, encounters[index], ROOM_CONTENT_NONE, 0};
}

// Expects a room that already has its kind and background, since some encounters replace them. The
// hard flag reaches only GenerateEncounter, for run type 1. Type 12 returns with the formation and
// content that AllocRoom zeroed.
void RoomRollEncounter(int runType, int roomNumber, int level, bool hard, RoomLayout* pRoom)
{
    int entered = gBoard->mRoomsEnteredThisRun;
    if (runType == TUTORIAL_RUN_TYPE)
        sTakeEncounter(sFixedToInfo(sTutorialEncounter(entered + roomNumber - 1)), pRoom);
    else if (runType == 12)
        return;
    else if (runType >= 4 && runType <= 7)
    {
        int test = gGameSettings != nullptr ? gGameSettings->mTestEncounterIndex : 0;
        const FixedEncounter& fixed = runType == 7 ? gTestEncounters[std::clamp(test, 0, TEST_ENCOUNTER_COUNT - 1)]
                                                   : *sSingleFixedEncounter(runType);
        sTakeEncounter(sFixedToInfo(fixed), pRoom);
        pRoom->background = fixed.background;
    }
    else if (runType == 2)
        sTakeEncounter(sFixedToInfo(*sSingleFixedEncounter(runType)), pRoom);
    else if (runType == 1)
        sTakeEncounter(GenerateEncounter(runType, level, hard, entered + roomNumber), pRoom);
    else
        sTakeEncounter(sLeagueEncounter(roomNumber, level), pRoom);
}

// ---- Appending rooms ----

RoomLayout* AllocRoom(RunLayout* pLayout)
{
    XASSERT_CHECK(pLayout->numRooms < MAX_ROOMS_PER_LAYOUT, "runLayout.numRooms < MAX_ROOMS_PER_LAYOUT", "");
    RoomLayout* pRoom = &pLayout->rooms[pLayout->numRooms++];
    // Rows are used again after numRooms goes back to 0, so the old room has to be wiped: the
    // appenders set only the fields they need.
    memset((void*)pRoom, 0, sizeof(RoomLayout));
    return pRoom;
}

RoomLayout* AddRoom(int runType, int level, bool hard, RunLayout* pLayout)
{
    RoomLayout* pRoom = AllocRoom(pLayout);
    pRoom->kind = ROOM_KIND_ENCOUNTER;
    pRoom->background = RunGetRoomBackground(runType);
    pRoom->level = level;
    pRoom->monsterScaling = CalcRoomMonsterScaling(level, nullptr);
    // AllocRoom has already counted this room, so numRooms is its number, starting from 1.
    RoomRollEncounter(runType, pLayout->numRooms, level, hard, pRoom);
    XASSERT_CHECK(pRoom->monsterScaling >= 1.0f, "room.monsterScaling >= 1.0f", "");
    return pRoom;
}

RoomLayout* AddEntrance(int runType, int level, RunLayout* pLayout)
{
    RoomLayout* pRoom = AllocRoom(pLayout);
    pRoom->kind = ROOM_KIND_ENTRANCE;
    pRoom->content = ROOM_CONTENT_ENTRANCE;
    pRoom->background = CalcEntranceBackground(runType);
    pRoom->level = level;
    return pRoom;
}

RoomLayout* AddBoss(int runType, int level, int bossType, int rewardType, RunLayout* pLayout)
{
    RoomLayout* pRoom = AllocRoom(pLayout);
    pRoom->kind = ROOM_KIND_BOSS;
    pRoom->background = CalcEndBackground(runType);
    pRoom->rewardKind = REWARD_KIND_ITEM;
    pRoom->rewardItem.mGorbType = rewardType;
    pRoom->level = level;
    pRoom->content = ROOM_CONTENT_BOSS;
    pRoom->parameter = bossType;
    pRoom->monsterScaling = CalcBossMonsterScaling(level);
    XASSERT_CHECK(pRoom->monsterScaling >= 1.0f, "room.monsterScaling >= 1.0f", "");
    return pRoom;
}

RoomLayout* AddChoiceRoom(int runType, RunLayout* pLayout)
{
    RoomLayout* pRoom = AllocRoom(pLayout);
    pRoom->kind = ROOM_KIND_CHOICE;
    pRoom->background = CalcChoiceBackground(runType, 4);
    return pRoom;
}

// RunLayoutFromLocation passes the location's kind as content, so the kinds that end up here have
// to be numbers that sSpawnContent knows as room contents.
RoomLayout* AddEndRoom(int runType, int level, int content, RunLayout* pLayout)
{
    RoomLayout* pRoom = AllocRoom(pLayout);
    pRoom->kind = ROOM_KIND_END;
    pRoom->background = CalcEndBackground(runType);
    pRoom->level = level;
    pRoom->content = content;
    return pRoom;
}

RoomLayout* AddFixedRoom(int runType, int level, RunLayout* pLayout)
{
    RoomLayout* pRoom = AllocRoom(pLayout);
    pRoom->kind = ROOM_KIND_ENCOUNTER;
    pRoom->background = RunGetRoomBackground(runType);
    // Fixed, not derived from the level: CalcRoomMonsterScaling would give 3.6 / 3 = 1.2 at level
    // 1.
    pRoom->monsterScaling = 1.0f;
    pRoom->level = level;
    sTakeEncounter(sFixedToInfo(kTutorialStartEncounter), pRoom);
    return pRoom;
}

// ---- Whole layouts ----

static bool sHasEntrance(int runType)
{
    // Places with these four backgrounds start straight with the first encounter. Of the
    // backgrounds in the run table, that leaves 6, 8 and 17 with an entrance.
    int b = sDefBackground(runType);
    return b != 16 && b != 2 && b != 11 && b != 14;
}

// Appends without emptying the list, so numRooms must be 0 beforehand, as RunLayoutGenerate sees
// to. The order is an optional entrance, the encounters, then exactly one closing room.
void RunLayoutFromLocation(const MinimapLocation* pLocation, RunLayout* pLayout)
{
    int runType = pLocation->runType;
    int level = pLocation->level;
    if (sHasEntrance(runType))
        AddEntrance(runType, level, pLayout);
    // The third encounter of each group of three is hard: i = 2, 5, 8. The entrance isn't counted
    // here.
    for (int i = 0; i < pLocation->roomCount; i++)
        AddRoom(runType, level, i % HARD_ROOM_EVERY == HARD_ROOM_EVERY - 1, pLayout);
    if (pLocation->kind == MINIMAP_KIND_PATH || pLocation->kind == MINIMAP_KIND_PATH_CHOICE)
        AddChoiceRoom(runType, pLayout);
    else if (pLocation->kind == MINIMAP_KIND_BOSS)
        AddBoss(runType, level, pLocation->bossType, pLocation->rewardType, pLayout);
    else
        AddEndRoom(runType, level, pLocation->kind, pLayout);
    // Halfway between the player's level and the place's, truncating toward zero.
    int p = gPlayer->mLevel;
    // With player level 10 and place level 5 this is 10 + (-5) / 2 = 10 - 2 = 8. Called after the
    // rooms are appended, as it is given the whole layout.
    GorbInitRoomCategories(runType, pLayout, &pLayout->zoneGorb, p + (level - p) / 2);
}

void RunLayoutGenerate(const Minimap2* pMap, int locationIndex, RunLayout* pLayout)
{
    pLayout->numRooms = 0;
    RunLayoutFromLocation(&pMap->locations[locationIndex], pLayout);
}

static void sAddTutorialBoss(RunLayout* pLayout)
{
    RoomLayout* pRoom = AllocRoom(pLayout);
    pRoom->kind = ROOM_KIND_BOSS;
    pRoom->background = CalcEndBackground(TUTORIAL_RUN_TYPE);
    pRoom->rewardKind = REWARD_KIND_ITEM;
    pRoom->monsterScaling = 1.0f;
    pRoom->level = TUTORIAL_LEVEL;
    pRoom->content = ROOM_CONTENT_BOSS;
    pRoom->parameter = TUTORIAL_BOSS_TYPE;
    GorbItemInitOfType(GORB_SHIELD_KID, &pRoom->rewardItem);
}

void RollRepeatRooms(int runType, RunLayout* pLayout)
{
    pLayout->numRooms = 0;
    int entered = gBoard->mRoomsEnteredThisRun;
    // Also the level of the rooms outside the tutorial, so it rises with progress: after 5 rooms
    // entered, the next roll is at level 6.
    int itemLevel = entered + 1;
    if (runType == TUTORIAL_RUN_TYPE)
    {
        // Has to come first: it is room 1, so with no rooms entered yet the three AddRoom calls
        // get numbers 2 to 4 and find the tutorial keys 1 to 3.
        AddFixedRoom(runType, TUTORIAL_LEVEL, pLayout);
        for (int i = 0; i < 3; i++)
            AddRoom(runType, TUTORIAL_LEVEL, false, pLayout);
        sAddTutorialBoss(pLayout);
        itemLevel = TUTORIAL_LEVEL;
    }
    else if (runType == 2)
        AddRoom(runType, itemLevel, false, pLayout);
    else if (RunIsEndless(runType))
        AddRoom(runType, itemLevel, entered % ENDLESS_HARD_EVERY == 0, pLayout);
    else
    {
        for (int i = 0; i < REPEAT_ROOMS; i++)
            AddRoom(runType, itemLevel, false, pLayout);
        AddRoom(runType, itemLevel, true, pLayout);
    }
    GorbInitRoomCategories(runType, pLayout, &pLayout->zoneGorb, itemLevel);
    gBoard->mRoomLayoutIndex = 0;
}

// The Board's repeating runs are the endless ones.
static bool sRunRepeats(int runType)
{
    return runType == 1 || runType == 3 || runType == TUTORIAL_RUN_TYPE || runType == 12 || RunIsEndless(runType);
}

void RollMoreRooms(RunLayout* pLayout)
{
    int runType = gBoard->mRunType;
    if (sRunRepeats(runType))
    {
        RollRepeatRooms(runType, pLayout);
        return;
    }
    Minimap2* pMap = GetCurrentMinimap2();
    // A run started by its type alone (from the world map or the cheat dialog) has no location
    // yet: it takes the quest's entrance as its own.
    if (gBoard->mMapLocationIndex == 0)
        gBoard->mMapLocationIndex = MinimapGetEntranceLocationIndex(pMap);
    XASSERT_CHECK(gBoard->mMapLocationIndex != 0, "gBoard->mMapLocationIndex != 0", "");
    // Lays out the same place again when its rooms run out. Unlike RollRepeatRooms, this path
    // leaves mRoomLayoutIndex to the caller; RoomLayoutMoveToNextRoom sets it to 0.
    RunLayoutGenerate(pMap, gBoard->mMapLocationIndex, pLayout);
}
