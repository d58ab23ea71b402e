/*
 * Links the rooms of a run into a chain and fills each one with monsters, props and scenery.
 * Moving on either follows the current room's link or creates a room for the current layout row
 * and leaves its id in the Board's one-place spawn queue. Spawning then reads that row back
 * through the index kept in the room. Because only the index is kept, a room has to be spawned
 * before the layout is rolled again and its row is overwritten.
 */
#include "RoomInstance.h"

#include "Board.h"
#include "BoardGrid.h"
#include "GorbDrop.h"
#include "Parallax.h"
#include "RunLayout.h"
#include "objects/CombatPlace.h"
#include "objects/GameObject.h"
#include "objects/InteractionOld.h"
#include "objects/ScarecrowBoss.h"
#include "core/XAssert.h"
#include "math/XWeightedArray.h"

#include <iterator>

constexpr float BOSS_SCALE = 1.3f;
constexpr int BOSS_STATE_TIMER = 125;
constexpr int WITCH_STATE_TIMER = 250;
constexpr int TUTORIAL_HINT_TIMER = 400;
constexpr int BOSS_SLOT_FRONT = 0;
constexpr int BOSS_SLOT_BACK = 3;
constexpr int CLOUD_PLATFORM_SUBTYPE = 22;
constexpr int HEALING_WELL_SUBTYPE = 35;
constexpr int PEDESTAL_DECORATION_SUBTYPE = 37;
constexpr int FIRST_PEDESTAL = 3;
constexpr int SECOND_PEDESTAL = 4;
constexpr Vec2 ROOM_PROP_POINT = {766.0f, 490.0f};
constexpr Vec2 SINGLE_PEDESTAL_POINT = {512.0f, 320.0f};
// The two pedestals stand 50 to either side of this decoration: 772 - 50 = 722 and 772 + 50 = 822.
constexpr Vec2 PEDESTAL_DECORATION_POINT = {772.0f, 410.0f};
constexpr Vec2 FIRST_PEDESTAL_POINT = {722.0f, 480.0f};
constexpr Vec2 SECOND_PEDESTAL_POINT = {822.0f, 480.0f};

// The star boss's platforms, in combat coordinates from the room's monster block.
static const Vec3I kCloudPlatformPlaces[] = {{-2, 1, 1}, {-1, 0, 1}, {0, 0, 1}, {1, 0, 1},  {1, 2, 1},
                                             {2, 2, 1},  {3, 2, 1},  {2, -1, 1}, {3, -1, 1}, {4, -1, 1}};

// What the two pedestals of a treasure room may hold, by weight.
static const XWeightedItem kPedestalItems[] = {{6, 100}, {5, 100}, {2, 100},  {1, 100}, {20, 100},
                                               {12, 50}, {18, 20}, {19, 20}, {3, 10}};

// ---- The chain of rooms ----

uint32_t RoomInstanceCreate(uint32_t prevRoomInstanceId, int roomLayoutIndex)
{
    // Layout room 0 may come without a predecessor, at the start of a chain. After a reroll row 0
    // is used again, and then it does follow the last room of the old layout.
    XASSERT_CHECK(roomLayoutIndex == 0 || prevRoomInstanceId != ROOMINSTANCEID_NONE,
                  "aRoomLayoutIndex == 0 || aPrevRoomInstanceID", "");
    RoomInstance* pRoom = DataArrayAlloc(&gBoard->mRoomInstances);
    const RoomLayout& layout = gBoard->mRunLayout.rooms[roomLayoutIndex];
    pRoom->mRoomLayoutIndex = roomLayoutIndex;
    pRoom->mDropRoomIndex = roomLayoutIndex;
    // Kind and background are copied, so they stay right for this room after a reroll puts another
    // room in its row.
    pRoom->mKind = layout.kind;
    pRoom->mBackground = layout.background;
    pRoom->mNextRoomInstanceID = ROOMINSTANCEID_NONE;
    pRoom->mPosition = Vec3I{0, 0, 0};
    uint32_t id = DataArrayGetId(pRoom);
    if (prevRoomInstanceId != ROOMINSTANCEID_NONE)
    {
        RoomInstance* pPrev = gBoard->GetRoomInstance(prevRoomInstanceId);
        XASSERT_CHECK(pPrev->mNextRoomInstanceID == ROOMINSTANCEID_NONE,
                      "aPrevRoomInstance->mNextRoomInstanceID == ROOMINSTANCEID_NONE", "");
        pPrev->mNextRoomInstanceID = id;
        // Positions keep counting across rerolls: a room at (4, 0, 0) is followed by (5, 0, 0),
        // even if the new one has layout row 0.
        pRoom->mPosition = pPrev->mPosition + Vec3I{1, 0, 0};
    }
    return id;
}

void RoomLayoutMoveToNextRoom()
{
    Board* pBoard = gBoard;
    XASSERT_CHECK(pBoard->mRoomLayoutIndex >= 0, "gBoard->mRoomLayoutIndex >= 0", "");
    // Also true for a layout with no rooms yet, so index 0 with numRooms 0 triggers the first
    // roll. With 5 rooms, index 5 rolls again and starts at row 0.
    if (pBoard->mRoomLayoutIndex >= pBoard->mRunLayout.numRooms)
    {
        RollMoreRooms(&pBoard->mRunLayout);
        pBoard->mRoomLayoutIndex = 0;
    }
    // Saved before the current id changes, since RoomInstanceCreate below links the new room
    // behind it.
    pBoard->mPreviousRoomID = pBoard->mCurrentRoomID;
    if (pBoard->mCurrentRoomID != ROOMINSTANCEID_NONE)
    {
        uint32_t next = pBoard->GetRoomInstance(pBoard->mCurrentRoomID)->mNextRoomInstanceID;
        // A room that is already linked becomes current without being queued, so it isn't spawned
        // a second time from here.
        if (next != ROOMINSTANCEID_NONE)
        {
            pBoard->mCurrentRoomID = next;
            return;
        }
    }
    pBoard->mCurrentRoomID = RoomInstanceCreate(pBoard->mPreviousRoomID, pBoard->mRoomLayoutIndex);
    // The queue holds a single id, so the previous one must have been taken out before another is
    // stored.
    XASSERT_CHECK(pBoard->mQueuedRoomInstanceIDToSpawn == ROOMINSTANCEID_NONE,
                  "gBoard->mQueuedRoomInstanceIDToSpawn == ROOMINSTANCEID_NONE", "");
    pBoard->mQueuedRoomInstanceIDToSpawn = pBoard->mCurrentRoomID;
}

// ---- Spawning ----

static GameObject* sSpawnBoss(const RoomLayout* pRoom, uint32_t roomId, int type, int monsterType, int slot)
{
    GameObject* pBoss = gBoard->CreateMonster(type, 0, monsterType, pRoom->monsterScaling, pRoom->level, roomId, slot,
                                              COMBATZONE_ROOM);
    pBoss->mScale = BOSS_SCALE;
    return pBoss;
}

static void sSpawnCloudPlatforms(const GameObject* pBoss, uint32_t roomId)
{
    for (Vec3I coord : kCloudPlatformPlaces)
    {
        GameObject* pCloud = gBoard->CreateObject(GO_CLOUD_PLATFORM, CLOUD_PLATFORM_SUBTYPE, 0);
        pCloud->mRoomInstanceId = pBoss->mRoomInstanceId;
        pCloud->mZone = pBoss->mZone;
        pCloud->mPosition = CombatPlaceToWorld(RoomGetPlace(roomId, coord.x, coord.y, coord.z));
        // Comes last, when the platform already has its room, zone and final position.
        pCloud->GameObjectPostInit();
    }
}

// The case picks the boss's slot, monster type, starting state and company. Level and scaling come
// from the layout room. Types without a case, such as the tutorial's GO_SKELETON_SHIELD, take the
// default branch.
void CreateEncounterBoss(const RoomLayout* pRoom, uint32_t roomInstanceId, int bossType)
{
    XASSERT_CHECK(bossType != GO_NONE, "bossType != GO_NONE", "");
    GameObject* pBoss = nullptr;
    switch (bossType)
    {
    case GO_SKELETON_KING:
        pBoss = sSpawnBoss(pRoom, roomInstanceId, bossType, MONSTER_TYPE_BOSS, BOSS_SLOT_FRONT);
        pBoss->mHealth = pBoss->mHealthTotal;
        SkeletonKingIntroStart(pBoss);
        break;
    case GO_STAR_WUBBET:
        pBoss = gBoard->CreateMonster(bossType, 0, MONSTER_TYPE_BOSS, pRoom->monsterScaling, pRoom->level,
                                      roomInstanceId, BOSS_SLOT_BACK, COMBATZONE_ROOM);
        // Needs the boss first: the platforms take their room id and zone from it.
        sSpawnCloudPlatforms(pBoss, roomInstanceId);
        break;
    case GO_SCARECROW:
        ScarecrowBossSpawn(pRoom, roomInstanceId);
        break;
    case GO_ORC_WITCH:
        pBoss = sSpawnBoss(pRoom, roomInstanceId, bossType, MONSTER_TYPE_BOSS, BOSS_SLOT_BACK);
        pBoss->mState = GOSTATE_WITCH_WAIT;
        pBoss->mStateTimer = WITCH_STATE_TIMER;
        break;
    case GO_ORC_WIZARD:
        pBoss = sSpawnBoss(pRoom, roomInstanceId, bossType, MONSTER_TYPE_NORMAL, BOSS_SLOT_BACK);
        pBoss->mStateTimer = BOSS_STATE_TIMER;
        // The wizard is created as a normal monster in slot 3 and five orcs go around it, so slots
        // 0 to 5 are all filled.
        for (int slot : {0, 1, 2, 4, 5})
        {
            gBoard->CreateMonster(GO_ORC, 0, MONSTER_TYPE_NORMAL, pRoom->monsterScaling, pRoom->level, roomInstanceId,
                                  slot, COMBATZONE_ROOM);
        }
        break;
    default:
        pBoss = sSpawnBoss(pRoom, roomInstanceId, bossType, MONSTER_TYPE_BOSS, BOSS_SLOT_FRONT);
        pBoss->mHealth = pBoss->mHealthTotal;
        pBoss->mStateTimer = BOSS_STATE_TIMER;
        break;
    }
}

// GORB_BAT is rolled as a piece of equipment, while other types are set up directly from the type.
// The number tells the pedestals of a pair apart: 3 and 4.
static void sAddPedestal(uint32_t roomId, Vec2 point, int number, int itemType)
{
    GameObject* pPedestal = gBoard->AddObjectInRoom2(GO_PEDESTAL, 0, roomId, point);
    pPedestal->mPedestalIndex = number;
    if (itemType == GORB_BAT)
        RollEquipmentGorb(&pPedestal->mItem);
    else
        GorbItemInitOfType(itemType, &pPedestal->mItem);
}

// Two weighted picks from the list; the first one's weight is dropped before the second, so the
// two pedestals never hold the same type.
static void sAddTwoPedestals(uint32_t roomId)
{
    gBoard->AddObjectInRoom2(GO_DECORATION, PEDESTAL_DECORATION_SUBTYPE, roomId, PEDESTAL_DECORATION_POINT);
    // A copy on the stack, as the weights are changed below and the shared table is const.
    XWeightedItem items[std::size(kPedestalItems)];
    for (size_t i = 0; i < std::size(kPedestalItems); i++)
    {
        items[i] = kPedestalItems[i];
        if (!GorbTypeCanDrop((int)items[i].mItem))
            items[i].mWeight = 0;
    }
    XWeightedItem* pFirst = XWeightedArrayPick(items, (int)std::size(items));
    // The pick points into the array, so this write changes what the second call sees. With all
    // types allowed the weights sum to 600; after type 6 is taken 500 remain, and type 3 goes from
    // 10 in 600 to 10 in 500.
    pFirst->mWeight = 0;
    XWeightedItem* pSecond = XWeightedArrayPick(items, (int)std::size(items));
    sAddPedestal(roomId, FIRST_PEDESTAL_POINT, FIRST_PEDESTAL, (int)pFirst->mItem);
    sAddPedestal(roomId, SECOND_PEDESTAL_POINT, SECOND_PEDESTAL, (int)pSecond->mItem);
}

void CreateEncounterPedestal(const RoomLayout* pRoom, uint32_t roomInstanceId)
{
    if (pRoom->content == ROOM_CONTENT_PEDESTAL)
        sAddPedestal(roomInstanceId, SINGLE_PEDESTAL_POINT, FIRST_PEDESTAL, GORB_HEALING_HEARTS);
    else if (pRoom->content == ROOM_CONTENT_TWO_PEDESTALS)
        sAddTwoPedestals(roomInstanceId);
    else
        XASSERTFAIL("not a pedestal room");
}

static void sSpawnFormation(const RoomLayout* pRoom, uint32_t roomId)
{
    for (int slot = 0; slot < NUM_ENCOUNTER_SLOTS; slot++)
    {
        const EncounterSlot& s = pRoom->formation.slots[slot];
        // The index is passed on as the monster's slot, so an empty entry leaves a gap and later
        // monsters don't move up.
        if (s.type != GO_NONE)
        {
            gBoard->CreateMonster(s.type, s.subtype, s.monsterType, pRoom->monsterScaling, pRoom->level, roomId, slot,
                                  COMBATZONE_ROOM);
        }
    }
}

static void sSpawnContent(const RoomLayout* pRoom, uint32_t roomId)
{
    switch (pRoom->content)
    {
    case ROOM_CONTENT_PEDESTAL:
    case ROOM_CONTENT_TWO_PEDESTALS: CreateEncounterPedestal(pRoom, roomId); break;
    case ROOM_CONTENT_HERB_FIELD: gBoard->RoomAddHerbField(roomId); break;
    // For boss rooms the layout room's parameter is the boss type; AddBoss puts it there.
    case ROOM_CONTENT_BOSS: CreateEncounterBoss(pRoom, roomId, pRoom->parameter); break;
    case ROOM_CONTENT_TUTORIAL_START:
        gBoard->mTutorialStep = 1;
        gBoard->mTutorialTimer = TUTORIAL_HINT_TIMER;
        break;
    case ROOM_CONTENT_CHEST:
    case ROOM_CONTENT_CHEST_2: gBoard->AddObjectInRoom2(GO_CHEST, 0, roomId, ROOM_PROP_POINT); break;
    case ROOM_CONTENT_HEALING_WELL:
        gBoard->AddObjectInRoom2(GO_HEALING_WELL, HEALING_WELL_SUBTYPE, roomId, ROOM_PROP_POINT);
        break;
    case ROOM_CONTENT_FIXED:
    case ROOM_CONTENT_BAT_GUY_CHEST:
    case ROOM_CONTENT_ENTRANCE:
    case ROOM_CONTENT_NONE:
    case ROOM_CONTENT_HARD: break;
    default: XASSERTFAIL("unknown room content"); break;
    }
}

void RoomSpawnFromLayout(uint32_t roomInstanceId)
{
    int index = gBoard->GetRoomInstance(roomInstanceId)->mRoomLayoutIndex;
    XASSERT_CHECK(index >= 0 && index < gBoard->mRunLayout.numRooms,
                  "aRoomLayoutIndex >= 0 && aRoomLayoutIndex < gBoard->mRunLayout.numRooms", "");
    const RoomLayout* pRoom = &gBoard->mRunLayout.rooms[index];
    sSpawnFormation(pRoom, roomInstanceId);
    sSpawnContent(pRoom, roomInstanceId);
    ParallaxInitForRoom(roomInstanceId);
    gBoard->RoomAddClutter(roomInstanceId);
    gBoard->RoomAddVases(roomInstanceId);
    // Called after monsters, content, layers, clutter and vases have been added, so the hook works
    // on a filled room.
    gBoard->RoomSpawnHook(roomInstanceId);
}
