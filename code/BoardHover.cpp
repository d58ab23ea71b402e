/*
 * Finds what lies under a screen point and turns a left click into the matching action.
 * UpdateHover tries the candidates in a fixed order of priority and stores the first match in a
 * HoverTarget. LeftMouseDown runs that search afresh at the click's position and then acts on the
 * stored kind. Clicks on objects go on to a dispatch by object type, where candy in the silver
 * chest's room is collected as a group.
 */
#include "BoardHover.h"

#include "Board.h"
#include "KidButtons.h"
#include "Minimap.h"
#include "MinimapDraw.h"
#include "RoomInstance.h"
#include "app/Input.h"
#include "code/objects/Bats.h"
#include "code/objects/Hazards.h"
#include "code/objects/ItemPickups.h"
#include "code/objects/Oozes.h"
#include "code/objects/RoomProps.h"
#include "code/objects/ScarecrowBoss.h"
#include "code/objects/Treasure.h"
#include "core/XAssert.h"

constexpr float OOZLING_DEPTH_BIAS = 1000.0f;
constexpr float POISON_OOZLING_DEPTH_BIAS = 900.0f;
constexpr int32_t GORB_SWEEP_MIN_AGE = 25;
constexpr float CHEST_ROOMS_PICK_GROWTH = 50.0f;
constexpr int MAX_SWEPT_GORB = 128;

// Oozlings are picked before what stands in front of them.
static float sPickDepth(const GameObject* pObject)
{
    // A smaller depth is nearer the front. An oozling at z = 300 counts as -700 and so beats a
    // plain object at z = 0; at equal z the ordinary oozling beats the poison one by 100.
    float depth = pObject->mPosition.z;
    if (pObject->mObjectType == GO_OOZLING)
        depth -= OOZLING_DEPTH_BIAS;
    else if (pObject->mObjectType == GO_OOZLING_POISON)
        depth -= POISON_OOZLING_DEPTH_BIAS;
    return depth;
}

static bool sPickRectHolds(const GameObject* pObject, Vec2 point, float growth)
{
    RectF pick;
    pObject->GetPickRect(&pick);
    // An inverted rectangle means nothing to pick. It is tested before the growth, which could
    // otherwise widen it into a valid one.
    if (!RectIsNormalized(pick))
        return false;
    // The point is taken into the object's own space, so the growth is in object units rather than
    // screen pixels.
    return RectContains(RectGrow(pick, growth), pObject->ScreenToObject(point));
}

// The front-most object whose bounds hold the point; else the farthest whose pick rectangle does.
static GameObject* sFindObjectAt(Board* pBoard, Vec2 point)
{
    GameObject* pExact = nullptr;
    GameObject* pNear = nullptr;
    float exactDepth = 0.0f;
    float nearDepth = 0.0f;
    GameObject* pObject = nullptr;
    while (pBoard->IterateNextObject(&pObject))
    {
        float depth = sPickDepth(pObject);
        // The strict comparison lets the object met first win a tie in depth.
        if (pObject->HitTestScreenPoint(point) && (pExact == nullptr || depth < exactDepth))
        {
            pExact = pObject;
            exactDepth = depth;
        }
        // The fallback compares the other way round, so here the bias that favours oozlings in the
        // exact search counts against them.
        if (pObject->IsClickable() && sPickRectHolds(pObject, point, 0.0f) && (pNear == nullptr || depth > nearDepth))
        {
            pNear = pObject;
            nearDepth = depth;
        }
    }
    return pExact != nullptr ? pExact : pNear;
}

static bool sSet(HoverTarget* pTarget, int kind, int index)
{
    pTarget->kind = kind;
    pTarget->index = index;
    return true;
}

// The order of the tests is the priority: full map locations, small map, objects, the arrow on,
// the centre button, then the kid's buttons. The target is cleared first, so a false result leaves
// HOVER_NONE. In gorb pick mode the result is HOVER_BLOCKED, which is reported as a hit but which
// LeftMouseDown does not act on.
bool Board::UpdateHover(Vec2 point, HoverTarget* pTarget)
{
    *pTarget = HoverTarget{};
    if (mState == BOARD_STATE_DEFEAT)
        return false;
    if (mGorbPickMode)
        return sSet(pTarget, HOVER_BLOCKED, 0);
    int location = 0;
    if (IsFullMapShown() && Minimap2HitTest(GetCurrentMinimap2(), point, &location))
    {
        pTarget->locationIndex = location;
        return sSet(pTarget, HOVER_MINIMAP_LOCATION, 0);
    }
    GameObject* pObject = sFindObjectAt(this, point);
    // The small map wins over an object behind it, although the object search has already run.
    if (IsSmallMapShown() && RectContains(MinimapPanelRect(), point))
        return sSet(pTarget, HOVER_SMALL_MINIMAP, 0);
    if (pObject != nullptr)
    {
        pTarget->object = pObject;
        return sSet(pTarget, HOVER_OBJECT, 0);
    }
    bool cleared = mState == BOARD_STATE_CLEARED_CENTRE || mState == BOARD_STATE_CLEARED;
    if (cleared && RectContains(BOARD_CONTINUE_AREA, point))
        return sSet(pTarget, HOVER_CONTINUE, 0);
    if (mState == BOARD_STATE_CLEARED_CENTRE && RectContains(CentreButtonGetRect(), point))
        return sSet(pTarget, HOVER_CENTRE_BUTTON, 0);
    return HitTestKidButtons(point, pTarget);
}

bool Board::HitTestKidButtons(Vec2 point, HoverTarget* pTarget)
{
    GameObject* pKid = KidGet();
    if (pKid == nullptr)
        return false;
    for (int slot = 0; slot < KidGetActionButtonCount(pKid); slot++)
    {
        // The move slot stands for several buttons with their own rectangles, so the index stored
        // is the move's and not the slot's. A miss on all of them goes on to the next slot.
        if (KidGetActionsType(slot) == KID_ACTION_MOVE)
        {
            for (int i = 0; i < NUM_MOVE_BUTTONS; i++)
            {
                if (MoveButtonCanUse(i) && RectContains(MoveButtonGetRect(i), point))
                    return sSet(pTarget, HOVER_MOVE_BUTTON, i);
            }
        }
        else if (RectContains(GetKidActionSlotRect(slot), point) && CanUseKidActionButton(slot))
            return sSet(pTarget, HOVER_KID_ACTION, slot);
    }
    return false;
}

bool BoardIsInSilverChestRoom()
{
    // The layout index comes from the current room's instance, not from the Board's own
    // mRoomLayoutIndex. Callers need a Board and a current room, since neither is tested here.
    int index = gBoard->GetRoomInstance(gBoard->mCurrentRoomID)->mRoomLayoutIndex;
    XASSERT_CHECK(index >= 0 && index < gBoard->mRunLayout.numRooms,
                  "aRoomLayoutIndex >= 0 && aRoomLayoutIndex < gBoard->mRunLayout.numRooms", "");
    return gBoard->mRunLayout.rooms[index].content == ROOM_CONTENT_CHEST;
}

// Fills ppOut in iteration order, not by depth, and answers how many were written. In a chest
// rooms run it takes gorbs of each type with pick rectangles grown by 50; in other runs it takes
// only candy, with no growth.
int Board::FindGorbItemsAtPoint(Vec2 point, GameObject** ppOut, int maximum)
{
    bool chestRooms = mRunType == RUN_TYPE_CHEST_ROOMS;
    float growth = chestRooms ? CHEST_ROOMS_PICK_GROWTH : 0.0f;
    int count = 0;
    GameObject* pObject = nullptr;
    // The count is tested before the next object is fetched, so a full array ends the search and a
    // maximum of 0 writes nothing.
    while (count < maximum && IterateNextObject(&pObject))
    {
        if (pObject->mObjectType != GO_GORB || (!chestRooms && pObject->mItem.mGorbType != GORB_CANDY))
            continue;
        // Taken items flying to the score and power-up copies homing on a knight lie nowhere.
        if (pObject->mState == GORB_STATE_TO_SCORE || pObject->mState == GORB_STATE_TO_KNIGHT ||
            pObject->mObjectAge < GORB_SWEEP_MIN_AGE || !pObject->IsClickable())
            continue;
        if (sPickRectHolds(pObject, point, growth))
            ppOut[count++] = pObject;
    }
    return count;
}

static void sCollect(GameObject* pItem)
{
    pItem->GorbPickupEffect();
    pItem->GorbCollect();
}

static void sClickItem(Board* pBoard, GameObject* pItem, Vec2 point)
{
    if (pItem->mItem.mGorbType != GORB_CANDY || !BoardIsInSilverChestRoom())
    {
        sCollect(pItem);
        return;
    }
    // The silver chest's candy is swept up together.
    GameObject* swept[MAX_SWEPT_GORB];
    // The search is finished before the first item is collected, so collecting never happens in
    // the middle of the iteration. The clicked candy gets no special treatment: if its age is
    // below 25 the search passes over it and it stays, yet the click still counts as used.
    int count = pBoard->FindGorbItemsAtPoint(point, swept, MAX_SWEPT_GORB);
    for (int i = 0; i < count; i++)
        sCollect(swept[i]);
}

// Types in the first switch never reach the gorb and herb tests; those in the second are reached
// only when neither test has taken the click. An object with no action answers false, so the click
// is reported as unused.
static bool sClickObject(Board* pBoard, GameObject* pObject, Vec2 point)
{
    switch (pObject->mObjectType)
    {
    case GO_HEALING_WELL: HealingWellClick(pObject); return true;
    case GO_BAT2: pObject->Bat2Click(); return true;
    case GO_TURTLE: TurtleClick(pObject); return true;
    case GO_HAYBALE: HaybaleClick(pObject); return true;
    case GO_CROW: CrowClick(pObject); return true;
    case GO_GORB_BOX: pObject->GorbBoxClick(); return true;
    case GO_CANDY_EGG: CandyEggBreak(pObject); return true;
    default: break;
    }
    if (pObject->IsGorb())
    {
        sClickItem(pBoard, pObject, point);
        return true;
    }
    if (pObject->IsHerb() && PlayerCanGatherHerbs())
    {
        pObject->HerbCollect();
        return true;
    }
    switch (pObject->mObjectType)
    {
    case GO_VASE: pObject->ContainerOpen(); return true;
    case GO_PEDESTAL: pObject->PedestalOpen(); return true;
    case GO_GORB_RAT: pObject->GorbRatHit(); return true;
    case GO_OOZLING:
    case GO_OOZLING_POISON: OozlingClick(pObject); return true;
    case GO_CHEST: pObject->ChestOpen(); return true;
    default: return false;
    }
}

bool Board::LeftMouseDown(const InputData& event)
{
    Vec2 point = event.mPos;
    // The hover is searched again here so that the click acts on what lies under it now, not on a
    // target left from an earlier search.
    UpdateHover(point, &mHover);
    switch (mHover.kind)
    {
    case HOVER_MINIMAP_LOCATION:
        mPaused = false;
        mShowFullMap = false;
        // Location 0 and the location already occupied only close the map and end the pause.
        if (mHover.locationIndex != 0 && mHover.locationIndex != mMapLocationIndex)
            TravelToMapLocation(mHover.locationIndex);
        return true;
    case HOVER_CONTINUE: AdvanceRoom(); return true;
    case HOVER_MOVE_BUTTON: UseMoveButton(mHover.index); return true;
    case HOVER_CENTRE_BUTTON: StartVacuum(); return true;
    case HOVER_KID_ACTION: UseKidActionButton(mHover.index); return true;
    case HOVER_SMALL_MINIMAP: mShowFullMap = true; return true;
    case HOVER_OBJECT: return sClickObject(this, mHover.object, point);
    default: return false;
    }
}

bool Board::LeftMouseUp(const InputData&) { return false; }

// Replaces the map location, the layout and the room index together, because the HUD's level line
// combines the location with the room index. The layout is generated before the room move and
// EnterRoom.
void Board::TravelToMapLocation(int locationIndex)
{
    mRoomsPassed = 0;
    mMapLocationIndex = locationIndex;
    RunLayoutGenerate(GetCurrentMinimap2(), locationIndex, &mRunLayout);
    // The new layout is entered from its first room, whatever room the old one had reached.
    mRoomLayoutIndex = 0;
    RoomLayoutMoveToNextRoom();
    EnterRoom();
}
