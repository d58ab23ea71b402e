/*
 * Fills rooms with monsters, herbs and vases, and sets up the league quest before starting its
 * adventure. A monster goes from room and slot to a combat place, then through object creation and
 * a fixed order of set-up around its post-init. Herbs and vases first test the room, roll a count,
 * and draw spots from a picker that cannot repeat one. The league start rewrites the player's
 * quest 0 in place, so whatever that quest held before is lost.
 */
#include "BoardSpawn.h"

#include "Board.h"
#include "BoardGrid.h"
#include "Minimap.h"
#include "objects/CombatPlace.h"
#include "objects/GameObject.h"
#include "screens/Player.h"
#include "screens/WorldScreen.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/Random.h"
#include "math/XWeightedArray.h"

#include <cstring>
#include <iterator>

constexpr float ELITE_SCALE = 1.3f;
constexpr int HERB_SUBTYPE_A = 25;
constexpr int HERB_SUBTYPE_B = 26;
constexpr int VASE_SUBTYPE = 27;
constexpr int CLUTTER_SKIP_PERCENT = 66;
constexpr int SECOND_HERB_PERCENT = 10;
constexpr int MAX_VASES_PLUS_ONE = 4;
// Applied both ways, so an object lands within a box 20 wide and 10 high around its spot.
constexpr float JITTER_X = 10.0f;
constexpr float JITTER_Y = 5.0f;
constexpr int TUTORIAL_RUN_TYPE = 10;

// League quests: quest 0 of the profile, rebuilt for every league adventure.
constexpr int LEAGUE_QUEST_RUN_TYPE = 15;
constexpr int LEAGUE_QUEST_KIND = 20;
constexpr int LEAGUE_QUEST_BOSS = GO_SKELETON_SHIELD;
constexpr int LEAGUE_QUEST_REWARD = GORB_BAG_OF_CANDY;
constexpr int LEAGUE_QUEST_MAP_PLACE = 4;

// Spots in room-screen pixels.
static const Vec2 kHerbSpotsSeven[] = {{206.0f, 291.0f}, {238.0f, 500.0f}, {403.0f, 555.0f}, {580.0f, 525.0f},
                                       {766.0f, 514.0f}, {867.0f, 490.0f}, {863.0f, 350.0f}};
// The first two spots match the list of seven; the last three are its last three moved 100 pixels
// right.
static const Vec2 kHerbSpotsFive[] = {
    {206.0f, 291.0f}, {238.0f, 500.0f}, {866.0f, 514.0f}, {967.0f, 490.0f}, {963.0f, 350.0f}};
static const Vec2 kVaseSpots[] = {{273.0f, 300.0f}, {317.0f, 516.0f}, {932.0f, 333.0f}, {870.0f, 521.0f}};

// ---- Monsters ----

GameObject* Board::CreateMonster(int type, int subtype, int monsterType, float scaling, int level, uint32_t roomId,
                                 int slot, int zone)
{
    CombatPlace place = CombatPlaceFromZoneSlotXZ(roomId, slot);
    GameObject* pMonster = CreateMonsterInCombatPlace(type, subtype, monsterType, scaling, level, place, roomId, zone);
    CombatPlace testPlace = GameObjectGetCombatPlace(pMonster);
    // Reads the place back from the finished monster, so a set-up step that moved it to another
    // coordinate shows up here.
    XASSERT_CHECK(testPlace.mCoord == place.mCoord, "testPlace.mCoord == aCombatPlace.mCoord", "");
    return pMonster;
}

GameObject* Board::CreateMonsterInCombatPlace(int type, int subtype, int monsterType, float scaling, int level,
                                              CombatPlace place, uint32_t roomId, int zone)
{
    XASSERT_CHECK(type != GO_NONE, "aMonster != GO_NONE", "");
    XASSERT_CHECK(monsterType != MONSTER_TYPE_NONE, "monsterType != MONSTER_TYPE_NONE", "");
    GameObject* pMonster = CreateObject(type, subtype, monsterType);
    if (monsterType == MONSTER_TYPE_ELITE)
    {
        // Multiplies whatever scale CreateObject gave, so 1.0 becomes 1.3 and a type with its own
        // size keeps its proportion.
        pMonster->mScale *= ELITE_SCALE;
        pMonster->mHealth = pMonster->mHealthTotal;
    }
    // Everything from here to the level is set before GameObjectPostInit, so the post-init can
    // read it. The target place and zone are written afterwards and replace any the post-init may
    // have left.
    pMonster->mRoomInstanceId = roomId;
    pMonster->mZone = zone;
    pMonster->mPosition = CombatPlaceToWorld(place);
    pMonster->mSide = SIDE_MONSTERS;
    pMonster->mMonsterScaling = scaling;
    pMonster->mMonsterLevel = level;
    pMonster->GameObjectPostInit();
    pMonster->mTargetPlace = place;
    pMonster->mTargetZone = zone;
    return pMonster;
}

// ---- Clutter ----

int PickHerbClutterType()
{
    XAutoWeightedArray herbs;
    herbs.AddIntItem(HERB_SUBTYPE_A, 1);
    herbs.AddIntItem(HERB_SUBTYPE_B, 1);
    int clutterType = herbs.PickIntItem();
    XASSERT_CHECK(IsHerbType(clutterType), "IsHerbType(clutterType)", "");
    return clutterType;
}

// Every spot once: a picked spot's weight drops to 0.
struct SpotPicker
{
    // Sized for the longest list of spots, so the shorter ones fit in the same array.
    XWeightedItem mItems[std::size(kHerbSpotsSeven)];
    const Vec2* mpSpots;
    int mCount;

    SpotPicker(const Vec2* pSpots, int count, int picks) : mpSpots(pSpots), mCount(count)
    {
        // With no more picks than spots, Pick still finds an item with weight left on its last
        // call.
        XASSERT_CHECK(count >= picks && count <= (int)std::size(mItems), "aArraySize >= aCount", "");
        for (int i = 0; i < mCount; i++)
            mItems[i] = XWeightedItem{i, 1};
    }

    Vec2 Pick()
    {
        XWeightedItem* pItem = XWeightedArrayPick(mItems, mCount);
        // With five spots the first pick has a total weight of 5 and the second of 4, so two
        // objects never share a spot.
        pItem->mWeight = 0;
        return mpSpots[pItem->mItem];
    }
};

static Vec2 sJitter(Vec2 point)
{
    float dx = RandFloatRange(-JITTER_X, JITTER_X);
    float dy = RandFloatRange(-JITTER_Y, JITTER_Y);
    return Vec2{point.x + dx, point.y + dy};
}

// Clutter lies only in the combat rooms of real runs, and never on the walk home.
static bool sRoomTakesClutter(int background)
{
    // Run type and room kind come from the board's current state; only the background belongs to
    // the room being filled.
    return gBoard->mRunType != TUTORIAL_RUN_TYPE && gBoard->GetCurrentRoomKind() == ROOM_KIND_ENCOUNTER &&
           background != BACKGROUND_WALK_HOME;
}

void Board::RoomAddClutter(uint32_t roomId)
{
    int background = GetRoomBackground(roomId);
    if (!sRoomTakesClutter(background) || (background != 2 && background != 8 && background != 16))
        return;
    // About 34 rooms in 100 get past this roll. A tenth of those hold two herbs, so roughly 31 in
    // 100 have one herb and 3 have two.
    if (RandPercent(CLUTTER_SKIP_PERCENT))
        return;
    bool field = background == 2;
    const Vec2* pSpots = field ? kHerbSpotsFive : kHerbSpotsSeven;
    int spotCount = field ? (int)std::size(kHerbSpotsFive) : (int)std::size(kHerbSpotsSeven);
    int count = RandPercent(SECOND_HERB_PERCENT) ? 2 : 1;
    SpotPicker spots(pSpots, spotCount, count);
    for (int i = 0; i < count; i++)
    {
        int clutterType = PickHerbClutterType();
        Vec2 spot = spots.Pick();
        AddObjectInRoom2(GO_CLUTTER, clutterType, roomId, sJitter(spot));
    }
}

void Board::RoomAddVases(uint32_t roomId)
{
    if (!sRoomTakesClutter(GetRoomBackground(roomId)))
        return;
    // The bound is one past the largest count, giving 0 to 3 vases, so the four spots are enough.
    int count = RandInt(MAX_VASES_PLUS_ONE);
    SpotPicker spots(kVaseSpots, (int)std::size(kVaseSpots), count);
    for (int i = 0; i < count; i++)
    {
        Vec2 spot = spots.Pick();
        // Only the spot is divided by the zoom; the jitter is added afterwards at full size. At
        // zoom 2 the spot (932, 333) becomes (466, 166.5) before jitter.
        AddObjectInRoom2(GO_VASE, VASE_SUBTYPE, roomId, sJitter(Vec2{spot.x / mZoom, spot.y / mZoom}));
    }
}

// Makes no room test and no roll: each of the seven spots gets one herb of the same subtype,
// without jitter. The shuffle changes only the order in which they are added.
void Board::RoomAddHerbField(uint32_t roomId)
{
    Vec2 spots[std::size(kHerbSpotsSeven)];
    // The shuffle works in place, so it needs a copy of the constant table.
    memcpy(spots, kHerbSpotsSeven, sizeof(spots));
    ShuffleVec2s(spots, (int)std::size(spots));
    for (Vec2 spot : spots)
        AddObjectInRoom2(GO_CLUTTER, HERB_SUBTYPE_B, roomId, spot);
}

// The last step of spawning a room; no room needs more yet.
void Board::RoomSpawnHook(uint32_t) {}

// ---- Starting runs ----

void StartLeagueQuestAdventure()
{
    gPlayer->mLeagueRunActive = 1;
    WorldQuest* pQuest = &gPlayer->mWorldQuests[0];
    // Clears the old quest with its map, so a field not set below starts at zero.
    memset((void*)pQuest, 0, sizeof(WorldQuest));
    pQuest->questState = QS_OPEN;
    pQuest->mLevel = gPlayer->mLevel;
    pQuest->mRunType = LEAGUE_QUEST_RUN_TYPE;
    pQuest->mKind = LEAGUE_QUEST_KIND;
    pQuest->mBossType = LEAGUE_QUEST_BOSS;
    pQuest->mRewardType = LEAGUE_QUEST_REWARD;
    pQuest->mMapPlace = LEAGUE_QUEST_MAP_PLACE;
    pQuest->mAge = 0;
    // The map is made for one level above the player while the quest keeps the player's own: at
    // level 5 the quest says 5 and the map gets 6.
    Minimap2MakeLeagueMap(&pQuest->mMinimap, gPlayer->mLevel + 1);
    // The entrance is looked up in the new map, so the map has to be built first.
    StartAdventureAtQuestLocation(pQuest, MinimapGetEntranceLocationIndex(&pQuest->mMinimap));
}

// A skip-to-treasure run has no content of its own: the quest start does nothing in that mode.
void Board::StartSkipToGorbRun(WorldQuest*) {}
