/*
 * Carries an item from its drop to the player. GorbLaunch or GorbPopUp sets a state, a start, an
 * end and a timer; GorbUpdate moves the item by that state, and GorbCollect turns it into a flight
 * to the screen's counters or, through GorbSharePowerup, into copies that home in on the knights.
 * GorbScore then banks it and marks it for removal. Backpack items take their slot when the flight
 * begins, while money, mana, herbs and kids are credited on arrival. Boxes hold an item by id and
 * release it into the same path.
 */
#include "ItemPickups.h"

#include "Buffs.h"
#include "EffectObjects.h"
#include "GameObject.h"
#include "GameObjectTypes.h"
#include "ObjectDeath.h"
#include "ObjectDraw.h"
#include "RigidBody.h"

#include "code/Board.h"
#include "code/BoardHover.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbImage.h"
#include "code/GorbPower.h"
#include "code/screens/InventoryActions.h"
#include "code/screens/Mission.h"
#include "code/screens/Player.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "math/Rand.h"
#include "math/Scalar.h"
#include "math/XCurve.h"
#include "render/Attachment.h"
#include "render/Particle.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "sound/Sound.h"

#include <algorithm>
#include <iterator>
#include <cmath>

constexpr float LAUNCH_ARC_FROM_OBJECT = 40.0f;
constexpr float REACH_MARGIN = 60.0f;           // half the widest item's pick rectangle, and more
constexpr Vec3 LAUNCH_START_LIFT = {0.0f, 0.0f, 2.0f};
constexpr float LAUNCH_RUN_MIN = 50.0f;         // the landing spot lies this far to the right
constexpr float LAUNCH_RUN_MAX = 150.0f;
constexpr float LAUNCH_DEPTH_MIN = 5.0f;        // and this far back
constexpr float LAUNCH_DEPTH_MAX = 40.0f;
constexpr int LAUNCH_STEPS_MIN = 40;
constexpr int LAUNCH_STEPS_MAX = 55;
constexpr float LAUNCH_ARC_MIN = 200.0f;
constexpr float LAUNCH_ARC_MAX = 230.0f;
constexpr float LANDING_BOUNCE = 10.0f;
constexpr int LAUNCH_TAP_WAIT = 60;
constexpr float POP_UP_RISE = 80.0f;
constexpr int HUD_DIP_STEPS = 5;
constexpr float HUD_DIP_DEPTH = 20.0f;
constexpr float HUD_DIP_SCALE = 0.5f;
constexpr Vec2 MANA_FLY_OFFSET = {50.0f, 10.0f};
constexpr Vec2 PENNY_TEXT_OFFSET = {-17.0f, -35.0f};
constexpr Vec2 MANA_TEXT_OFFSET = {90.0f, 3.0f};
constexpr int BOSS_REWARD_RISE_END = 100;       // timer at which the rise has ended
constexpr int BOSS_REWARD_SPARKLE_PERIOD = 10;
constexpr float KNIGHT_AIM_HEIGHT = 50.0f;
constexpr float HOMING_SPEED_START = 7.5f;
constexpr float HOMING_SPEED_END = 15.0f;
constexpr float FLIGHT_SHORT = 50.0f;           // flights this short take the fewest steps
constexpr float FLIGHT_LONG = 800.0f;
constexpr float FLIGHT_STEPS_SHORT = 25.0f;
constexpr float FLIGHT_STEPS_LONG = 45.0f;
constexpr float PITCH_STEP = 2.0f;              // semitones per quick pickup
constexpr float PITCH_MAX = 10.0f;
constexpr int PITCH_STEPS = 75;
// A blinking item is hidden for 10 steps out of 25.
constexpr int BLINK_PERIOD = 25;
constexpr int BLINK_OFF = 10;
constexpr ColorRgbaI HOVER_ADD = {0, 0, 0, 64};
constexpr Vec3 TAP_CONFETTI_OFFSET = {0.0f, -30.0f, 0.0f};
constexpr float TAP_SHINE_LIFT = 26.0f;
constexpr int32_t DECORATION_SCREEN_EFFECT = 40;
constexpr int BOX_TAP_WAIT = 30;
constexpr int BOX_STAGE_WAIT = 50;
constexpr int BOX_OPEN_STEPS = 50;
constexpr float BOX_POP_HEIGHT = 40.0f;
constexpr float BOX_POP_LEFT = 10.0f;
constexpr Vec2 BOX_IMAGE_TOP_LEFT = {-80.0f, -110.0f};

// Thrown candy.
constexpr float PHYSICS_SCALE_XY = 0.1f;
// Depth is squeezed five times harder than x and y: one physics unit is 10 board units across or
// up, but 50 in depth.
constexpr float PHYSICS_SCALE_Z = 0.02f;
constexpr float CANDY_BODY_SCALE = 2.1f;
constexpr float BODY_CENTRE_RADIUS_MIN = 0.5f;
constexpr float BODY_CENTRE_RADIUS_MAX = 0.75f;
constexpr float BODY_END_RADIUS_MIN = 0.25f;
constexpr float BODY_END_RADIUS_MAX = 0.325f;
constexpr float THROW_ROLL = 0.4f;              // radians either way
constexpr float THROW_UP_MIN = 60.0f;
constexpr float THROW_UP_MAX = 100.0f;
constexpr float THROW_SIDE_MIN = -30.0f;
constexpr float THROW_SIDE_MAX = 20.0f;
constexpr float THROW_DEPTH = 20.0f;
constexpr float THROW_DEPTH_DIVISOR = 5.0f;
constexpr float THROW_SPIN = 5.0f;
constexpr float BODY_DEPTH_NEAR = -600.0f;      // bodies stay inside the rooms' depth
constexpr float BODY_DEPTH_FAR = -1500.0f;

// ---- Pick rectangles and the icon ----

struct PickRectRow
{
    int mItemType;
    RectF mRect;
};

static constexpr PickRectRow kPickRects[] = {
    {GORB_PENNY, {-25.0f, -25.0f, 25.0f, 25.0f}}, {GORB_CANDY, {-25.0f, -25.0f, 25.0f, 25.0f}},
    {GORB_BAT, {-15.0f, -78.0f, 15.0f, 2.0f}},    {GORB_BOW, {-15.0f, -78.0f, 15.0f, 2.0f}},
    {GORB_HAMMER, {-15.0f, -90.0f, 30.0f, 2.0f}}, {GORB_BOXING_GLOVES, {-15.0f, -50.0f, 15.0f, 2.0f}},
    {GORB_SHIELD, {-26.0f, -60.0f, 26.0f, 2.0f}},
};
constexpr RectF PICK_RECT_BOX = {-60.0f, -80.0f, 60.0f, 12.0f};
constexpr RectF PICK_RECT_OTHER = {-20.0f, -52.0f, 20.0f, 0.0f};

void GameObject::GorbSetPickRect()
{
    // The default goes in first, so an item type without a row in the table keeps it. A box uses
    // its own rectangle whatever item it holds.
    mPickRect = PICK_RECT_OTHER;
    if (mObjectType == GO_GORB_BOX)
        mPickRect = PICK_RECT_BOX;
    else
    {
        for (const PickRectRow& row : kPickRects)
        {
            if (row.mItemType == mItem.mGorbType)
                mPickRect = row.mRect;
        }
    }
}

// Taps are easier on small things and on the knights.
void GameObject::GetPickRect(RectF* pOut) const
{
    static constexpr int kGrownTypes[] = {GO_BAT2, GO_GORB, GO_GORB_BOX, GO_CANDY_EGG, GO_OOZLING, GO_OOZLING_POISON};
    constexpr float TAP_GROWTH = 20.0f;
    constexpr float KNIGHT_TAP_GROWTH = 30.0f;
    *pOut = RectF{};
    // An object that is neither a knight nor in the list keeps the zero rectangle.
    if (IsKnight(this))
        *pOut = RectGrow(mPickRect, KNIGHT_TAP_GROWTH);
    else if (std::find(std::begin(kGrownTypes), std::end(kGrownTypes), mObjectType) != std::end(kGrownTypes))
        *pOut = RectGrow(mPickRect, TAP_GROWTH);
}

struct IconNudge
{
    int mItemType;
    Vec2 mOffset;
};

static constexpr IconNudge kIconNudges[] = {
    {GORB_CANDY, {-3.0f, 6.0f}}, {GORB_SPORT_ARMOR, {-5.0f, 13.0f}}, {GORB_SCIENCE_ARMOR, {-5.0f, 15.0f}},
    {GORB_SHIELD, {0.0f, 20.0f}}, {GORB_BAT, {0.0f, 50.0f}},
};

// The icon stands on the object's position.
Vec2 GorbGetIconOffset(const GorbItem& item)
{
    GorbImage image = GetGorbImage(&item);
    // Half the texture's height upwards, before the nudge: an 80 high shield image gives -40 + 20
    // = -20.
    Vec2 anchor = {0.0f, -TextureGetSize(image.mImage).y * 0.5f};
    for (const IconNudge& nudge : kIconNudges)
    {
        if (nudge.mItemType == item.mGorbType)
            anchor += nudge.mOffset;
    }
    return anchor;
}

// ---- Launch and pop-up ----

static bool sRunIsEnding()
{
    return gBoard->mState == BOARD_STATE_RUN_ENDING || gBoard->mState == BOARD_STATE_RUN_ENDED;
}

static bool sGlowsOnTheGround(int itemType)
{
    return GorbTypeGoesInBackpack(itemType) || GorbTypeIsKid(itemType) || GorbTypeIsHerb(itemType);
}

void GameObject::GorbLaunch(Vec3 groundPos, float arcHeight, uint32_t roomId)
{
    // The pick rectangle and the room must be set before GorbKeepInReach runs below, because it
    // reads both.
    GorbSetPickRect();
    mRoomInstanceId = roomId;
    mState = GORB_STATE_LAUNCHED;
    if (sGlowsOnTheGround(mItem.mGorbType))
        AttachParticle(1, gPrt_particle_pickup, GorbGetIconOffset(mItem));
    mStateStartPos = groundPos + LAUNCH_START_LIFT + DIR_UP * arcHeight;
    mStateEndPos = groundPos;
    mStateEndPos.x += RandFloatRange(LAUNCH_RUN_MIN, LAUNCH_RUN_MAX);
    mStateEndPos.z -= RandFloatRange(LAUNCH_DEPTH_MIN, LAUNCH_DEPTH_MAX);
    mPosition = mStateStartPos;
    // The timer counts down through two parts: the arc of 40 to 55 steps, then a bounce that
    // begins at GORB_LANDING_TIMER and ends at 0.
    mMoveDuration = RandIntRange(LAUNCH_STEPS_MIN, LAUNCH_STEPS_MAX) + GORB_LANDING_TIMER;
    mStateTimer = mMoveDuration;
    // Only the landing spot is moved into reach; the start stays over the source, and the flight
    // bends towards the corrected end.
    mStateEndPos = GorbKeepInReach(this, mStateEndPos);
    mArcHeight = RandFloatRange(LAUNCH_ARC_MIN, LAUNCH_ARC_MAX);
    // Such an item adds 60 steps to the Board's tap timer, and several drops add up. Candy adds
    // nothing.
    if (mItem.mGorbType != GORB_CANDY)
        gBoard->mTapTimer += LAUNCH_TAP_WAIT;
    // Once the run is ending the item is collected straight from its start position, without a
    // tap.
    if (sRunIsEnding())
        GorbCollect();
}

// The rightmost screen x of the item's point that keeps its pick rectangle off the arrow on, when
// the rectangle reaches the arrow's height at that depth.
static float sRightOfTheArrow(const GameObject* pItem, float screenY, float zoom, float right)
{
    RectF pick;
    pItem->GetPickRect(&pick);
    // No usable pick rectangle means there is nothing to keep off the arrow.
    if (!RectIsNormalized(pick))
        return right;
    const RectF& arrow = BOARD_CONTINUE_AREA;
    // The arrow matters only when the two overlap in height; an item wholly above or below it may
    // use the full width.
    if (screenY + pick.y0 * zoom >= arrow.y1 || screenY + pick.y1 * zoom <= arrow.y0)
        return right;
    // With the arrow's left edge at 1000, a pick rectangle reaching 40 to the right and a zoom of
    // 0.5, the item's point may go no further than 980.
    return std::min(right, arrow.x0 - pick.x1 * zoom);
}

Vec3 GorbKeepInReach(const GameObject* pItem, Vec3 position)
{
    // The matrix is the Board's current view, so items of another room are left where they are.
    if (pItem->mRoomInstanceId != gBoard->mCurrentRoomID)
        return position;
    Mat4 m = gBoard->GetWorldToScreenMatrix();
    // The edges below are divided by m11, and a negative value would also swap them.
    if (m.m11 <= 0.0f)
        return position;
    // Screen x = m11 x + m12 y + m13 z + m14: the world x of each allowed edge at this height and depth.
    float rest = m.m12 * position.y + m.m13 * position.z + m.m14;
    // Uses the x from before the clamp; the height is needed first, to decide whether the arrow
    // limits the right edge.
    float screenY = m.m21 * position.x + m.m22 * position.y + m.m23 * position.z + m.m24;
    float right = sRightOfTheArrow(pItem, screenY, m.m11, gBoard->mWidth - REACH_MARGIN);
    // Solves the screen equation for x: with m11 0.5, rest 100 and a left edge of 60, the lowest
    // world x is (60 - 100) / 0.5 = -80.
    position.x = Clamp(position.x, (REACH_MARGIN - rest) / m.m11, (right - rest) / m.m11);
    return position;
}

void GorbLaunchFromObject(GameObject* pItem, GameObject* pSource)
{
    pItem->GorbLaunch(GameObjectGetGroundPos(pSource), LAUNCH_ARC_FROM_OBJECT, pSource->mRoomInstanceId);
}

void GameObject::GorbPopUp(Vec3 groundPos, float height, uint32_t roomId)
{
    GorbSetPickRect();
    mRoomInstanceId = roomId;
    mState = GORB_STATE_POPPING;
    mStateStartPos = groundPos + DIR_UP * height;
    mStateEndPos = groundPos + DIR_UP * (height + POP_UP_RISE);
    mPosition = mStateStartPos;
    // When this timer runs out sUpdatePoppingUp collects the item itself, so a popped item needs
    // no tap.
    mMoveDuration = mStateTimer = GORB_POP_UP_STEPS;
}

// ---- Thrown bodies ----

Vec3 GorbBoardToPhysics(Vec3 board)
{
    return Vec3{board.x * PHYSICS_SCALE_XY, board.y * PHYSICS_SCALE_XY, board.z * PHYSICS_SCALE_Z};
}

// Must stay the exact inverse of GorbBoardToPhysics, since GorbFollowBody converts there and back
// at each update and a mismatch would make the body creep.
Vec3 GorbPhysicsToBoard(Vec3 physics)
{
    return Vec3{physics.x / PHYSICS_SCALE_XY, physics.y / PHYSICS_SCALE_XY, physics.z / PHYSICS_SCALE_Z};
}

DataId GorbThrowBody(Vec3 boardPosition, float centreRadius, float endRadius)
{
    RigidBody* pBody = RigidBodyCreateTripleSphere(centreRadius, endRadius);
    Mat3 roll;
    Mat3FromAxisAngle(&roll, DIR_TOWARD_VIEWER, RandFloatRange(-THROW_ROLL, THROW_ROLL));
    RigidBodySetTransform(pBody, GorbBoardToPhysics(boardPosition), roll);
    // Speeds are in physics units: 60 to 100 upwards is 600 to 1000 board units. The depth part is
    // divided by 5, which leaves 4 either way, or 200 board units.
    Vec3 linear = DIR_UP * RandFloatRange(THROW_UP_MIN, THROW_UP_MAX) +
                  DIR_RIGHT * RandFloatRange(THROW_SIDE_MIN, THROW_SIDE_MAX) +
                  DIR_TOWARD_VIEWER * RandFloatRange(-THROW_DEPTH, THROW_DEPTH) / THROW_DEPTH_DIVISOR;
    // Spins about the viewing axis alone, like the starting roll, so the flat sprite stays facing
    // the viewer at launch.
    Vec3 angular = DIR_TOWARD_VIEWER * RandFloatRange(-THROW_SPIN, THROW_SPIN);
    RigidBodySetVelocity(pBody, linear, angular);
    return RigidBodyGetId(pBody);
}

void GorbFollowBody(GameObject* pObject)
{
    RigidBody* pBody = RigidBodyFromId(pObject->mRigidBodyId);
    if (pBody == nullptr)
        return;
    Vec3 origin;
    Mat3 rotation;
    RigidBodyGetTransform(pBody, &origin, &rotation);
    Vec3 position = GorbPhysicsToBoard(origin);
    // Depth is negative, so the far limit is the lower bound of the clamp.
    position.z = Clamp(position.z, BODY_DEPTH_FAR, BODY_DEPTH_NEAR);
    position = GorbKeepInReach(pObject, position);
    pObject->mPosition = position;
    // Writes the limited position back into the body. Without it the body would travel on out of
    // reach while the object stayed at the edge.
    RigidBodySetTransform(pBody, GorbBoardToPhysics(position), rotation);
}

static Vec2 sToScreen(Vec3 position)
{
    Vec3 screen;
    Mat4TransformPoint(&screen, gBoard->GetWorldToScreenMatrix(), position);
    return Vec2{screen.x, screen.y};
}

void DrawRigidBodySprite(const RigidBody* pBody, XAsset* pTexture)
{
    Vec3 origin;
    Mat3 rotation;
    RigidBodyGetTransform(pBody, &origin, &rotation);
    Vec3 position = GorbPhysicsToBoard(origin);
    Vec2 c = sToScreen(position);
    // The sprite's right edge direction is found on screen by projecting the body's turned right
    // axis, so the picture follows the body's rotation.
    Vec2 u = NormSafe(sToScreen(position + MulMat3Vec3(rotation, DIR_RIGHT)) - c);
    // The screen length of one board unit at this depth, which sizes the texture for the distance.
    float zoom = Len(sToScreen(position + DIR_RIGHT) - c);
    Vec2 size = TextureGetSize(pTexture);
    float hw = size.x * 0.5f * zoom;
    float hh = size.y * 0.5f * zoom;
    Vec2 v = Perpendicular(u);
    // Top left, top right, bottom left, bottom right: the same order as the texture coordinates
    // below.
    const Vec2 corners[4] = {c - v * hh - u * hw, c - v * hh + u * hw, c + v * hh - u * hw, c + v * hh + u * hw};
    static const Vec2 kUvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    SpriteDrawQuad(pTexture, corners, kUvs, gSpriteColorDefault, nullptr);
}

static void sThrowCandy(GameObject* pCandy)
{
    // Gives a centre radius of 1.05 to 1.575 physics units, which is 10.5 to 15.75 board units.
    float a = RandFloatRange(BODY_CENTRE_RADIUS_MIN, BODY_CENTRE_RADIUS_MAX) * CANDY_BODY_SCALE;
    float b = RandFloatRange(BODY_END_RADIUS_MIN, BODY_END_RADIUS_MAX) * CANDY_BODY_SCALE;
    pCandy->mRigidBodyId = GorbThrowBody(pCandy->mPosition, a, b);
}

// ---- Room in the player's slots ----

static int sHerbSlot(int herbType)
{
    int empty = -1;
    for (int slot = PLAYER_SLOT_HERB_FIRST; slot <= PLAYER_SLOT_HERB_LAST; slot++)
    {
        int held = gPlayer->mSlots[slot].mGorbType;
        if (held == herbType)
            return slot;
        // Remembers the first empty slot but keeps looking, because a stack of the same herb
        // further on takes priority. Returning early would split one herb over two slots.
        if (held == GORB_NONE && empty < 0)
            empty = slot;
    }
    return empty;
}

bool PlayerGainHerb(int herbType)
{
    int slot = sHerbSlot(herbType);
    if (slot < 0)
    {
        XDebugPrintf("PlayerGainHerb: no herb slot left for item type %d", herbType);
        return false;
    }
    // sHerbSlot returns either the matching stack or an empty slot, so these two cases are enough.
    GorbItem& held = gPlayer->mSlots[slot];
    if (held.mGorbType == herbType)
        held.mStackSize++;
    else
    {
        held.mGorbType = herbType;
        held.mStackSize = 1;
    }
    return true;
}

bool PlayerCanGatherHerbs()
{
    const ShopItem* pBag = GetShopItemForGorbType(GORB_HERB_BAG);
    return pBag != nullptr && pBag->mTimesBought >= 1;
}

// The waiting slot while it is free, else the first free backpack slot; -1 when neither is.
static int sWaitingOrBackpackSlot()
{
    if (gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType == GORB_NONE)
        return PLAYER_SLOT_WAITING;
    return FindEmptyBackpackSlot();
}

static bool sNeedsNewKnight(int itemType)
{
    return !PlayerHasKnightType(GorbTypeToKnightType(itemType));
}

// A save may leave no room: such an item is refused at the tap and stays where it lies.
static bool sHasRoom(const GorbItem& item)
{
    int type = item.mGorbType;
    if (GorbTypeIsHerb(type))
        return sHerbSlot(type) >= 0;
    // A kid whose knight the player already has needs no slot, since sBankKidCard will store
    // nothing for it.
    if (GorbTypeIsKid(type))
        return !sNeedsNewKnight(type) || sWaitingOrBackpackSlot() >= 0;
    if (GorbTypeGoesInBackpack(type))
        return FindEmptyBackpackSlot() >= 0;
    // Money, mana and power-ups take no slot.
    return true;
}

// ---- Collecting ----

static bool sStaysInWorld(int itemType)
{
    // The range test relies on the order of the item type values; a new type put between these two
    // would be included. These items keep world coordinates because they fly to knights, not to
    // the screen's edge.
    return (itemType >= GORB_HEALING_HEARTS && itemType <= GORB_FULL_SHIELD_CHARGES) ||
           itemType == GORB_DRAGON_POWER_UPGRADE;
}

// Heart tokens, power-ups and the map tent go to the knights instead of the score.
static bool sIsSharedOut(int itemType)
{
    return itemType == GORB_HEALING_HEARTS || itemType == GORB_FULL_HEART ||
           (itemType >= GORB_WEAPON_POWERUPS && itemType <= GORB_FULL_SHIELD_CHARGES) || itemType == GORB_MAP_TENT;
}

static void sMoveToScreen(GameObject* pItem)
{
    // Replaces the world position with its screen point and the scale with the view's zoom, so the
    // item doesn't jump on screen at the switch. The scale it had before is dropped.
    Mat4 toScreen = gBoard->GetWorldToScreenMatrix();
    Vec3 screen;
    Mat4TransformPoint(&screen, toScreen, pItem->mPosition);
    pItem->mPosition = screen;
    pItem->mScale = Len(Vec3{toScreen.m11, toScreen.m21, toScreen.m31});
    pItem->mIsInScreenSpace = 1;
}

static int sFlightSteps(float distance)
{
    // A flight of 425, midway between 50 and 800, takes 35 steps. Longer flights therefore also
    // move faster.
    return (int)XCurveEvalFloatTimeF(FLIGHT_SHORT, FLIGHT_LONG, distance, FLIGHT_STEPS_SHORT, FLIGHT_STEPS_LONG,
                                     XCURVE_LINEAR);
}

// Quick pickups rise in pitch while the Board's pitch timer runs.
static void sPlayPitched(XAsset* pSound)
{
    // Starting from a pitch of 0, quick pickups play at 0, 2, 4 and so on up to 10. The timer
    // restarts after each sound, so the gap between two pickups counts and not the length of the
    // series.
    if (gBoard->mPickupComboTimer > 0)
        gBoard->mPickupCombo = Clamp(gBoard->mPickupCombo + PITCH_STEP, 0.0f, PITCH_MAX);
    SoundPlayWithPitch(pSound, gBoard->mPickupCombo);
    gBoard->mPickupComboTimer = PITCH_STEPS;
}

static Vec3 sHudPoint(Vec2 point, float depth)
{
    return Vec3{point.x, point.y, depth};
}

// Sets the flight's end and plays the pickup sound; false when the item is shared out instead.
static bool sAimFlight(GameObject* pItem)
{
    int type = pItem->mItem.mGorbType;
    // The flight keeps the depth the item has now, so only x and y change on the way.
    float depth = pItem->mPosition.z;
    if (type == GORB_MANA_BERRIES || type == GORB_SUPER_MANA_BERRIES)
    {
        pItem->mStateEndPos = sHudPoint(gBoard->GetManaBankPos() + MANA_FLY_OFFSET, depth);
        sPlayPitched(gSnd_sound_new_gorb_coin_pickup);
    }
    else if (type >= GORB_PENNY && type <= GORB_DIAMOND)
    {
        pItem->mStateEndPos = sHudPoint(gBoard->GetBagFlyTarget(pItem->mItemSlot), depth);
        sPlayPitched(gSnd_sound_new_gorb_coin_pickup);
    }
    else if (type == GORB_DRAGON_POWER_UPGRADE)
    {
        sPlayPitched(gSnd_sound_new_gorb_fireberry_pickup);
        return false;
    }
    else if (sIsSharedOut(type))
    {
        SoundPlay(gSnd_sound_new_gorb_power_up_pickup);
        return false;
    }
    else if (GorbTypeIsKid(type) || GorbTypeIsHerb(type))
    {
        pItem->mStateEndPos = sHudPoint(gBoard->GetBagFlyTarget(pItem->mItemSlot), depth);
        SoundPlay(gSnd_sound_new_gorb_pickup_item);
    }
    else
    {
        XASSERT(GorbTypeGoesInBackpack(type));
        // The slot is filled at the start of the flight, so a second item collected meanwhile
        // finds another one. GorbScore sees the slot number and does not store the item again.
        pItem->mItemSlot = FindEmptyBackpackSlot();
        gPlayer->mSlots[pItem->mItemSlot] = pItem->mItem;
        pItem->mStateEndPos = sHudPoint(gBoard->GetBagFlyTarget(pItem->mItemSlot), depth);
        SoundPlay(gSnd_sound_new_gorb_pickup_item);
    }
    return true;
}

static void sCollectBox(GameObject* pBox)
{
    if (GameObject* pHeld = GameObjectTryToGet(pBox->mBoxItemId))
    {
        // Must be cleared before the item leaves, because GorbDraw hides an item that is still
        // held in a box.
        pHeld->mHeldInBoxId = DATAID_NULL;
        pHeld->GorbCollect();
    }
    pBox->mBoxItemId = DATAID_NULL;
    pBox->mRemove = 1;
}

void GameObject::GorbCollect()
{
    AttachmentDestroyByParticleAsset(&mAttachments[1], gPrt_particle_pickup);
    if (mObjectType == GO_GORB_BOX)
    {
        sCollectBox(this);
        return;
    }
    // Refused before the state changes, so the item goes on waiting and can be tapped again. A
    // boss reward skips the test, because GorbScore has its own rule for it.
    if (!mIsBossReward && !sHasRoom(mItem))
    {
        XDebugPrintf("out of room for gorb!! (item type %d stays)", mItem.mGorbType);
        return;
    }
    mState = GORB_STATE_TO_SCORE;
    if (gBoard->mTutorialStep == TUTORIAL_STEP_PICKUP)
    {
        gPlayer->mFirstDropHintDone = 1;
        gBoard->mTutorialStep = 0;
    }
    // Has to come before the start position and scale are stored, or the flight would begin in
    // world units and end in screen units.
    if (!sStaysInWorld(mItem.mGorbType))
        sMoveToScreen(this);
    mScaleFrom = mScale;
    mScaleTo = 1.0f;
    mStateStartPos = mPosition;
    // The copies for the knights have taken over at this point, and GorbSharePowerup marks this
    // item for removal.
    if (!sAimFlight(this))
    {
        GorbSharePowerup(this);
        return;
    }
    // Depends on the end that sAimFlight has just set.
    mMoveDuration = mStateTimer = sFlightSteps(Len(mStateEndPos - mStateStartPos));
    mDrawLayer = GORB_FLIGHT_LAYER;
}

// ---- Power-ups ----

bool PowerupAppliesToTarget(const GameObject* pKnight, const GameObject* pItem)
{
    switch (pItem->mItem.mGorbType)
    {
    case GORB_HEALING_HEARTS:
    case GORB_FULL_HEART: return true;
    case GORB_WEAPON_POWERUPS:
    case GORB_SUPER_WEAPON_POWERUPS: return IsWeaponPowerupKnight(pKnight);
    case GORB_SHIELD_CHARGES:
    case GORB_FULL_SHIELD_CHARGES: return IsShieldKnight(pKnight);
    case GORB_DRAGON_POWER_UPGRADE: return IsHealKnight(pKnight);
    // Other item types must not reach this point; callers pass power-ups alone.
    default: XASSERTFAIL(""); return false;
    }
}

static Vec3 sKnightAim(const GameObject* pKnight)
{
    return GameObjectGetGroundPos(pKnight) + DIR_UP * KNIGHT_AIM_HEIGHT;
}

void GorbSharePowerup(GameObject* pItem)
{
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        // Each knight is judged separately, so a power-up may give several copies or none. A
        // swallowed knight gets nothing.
        if (BuffHas(pKnight, BUFF_SWALLOWED) || !PowerupAppliesToTarget(pKnight, pItem))
            continue;
        GameObject* pCopy = gBoard->CreateObject(GO_GORB, pItem->mItem.mGorbType, 0);
        // The whole item is copied, so its value is not divided among the knights.
        pCopy->mItem = pItem->mItem;
        pCopy->mPosition = pCopy->mStateStartPos = pItem->mPosition;
        pCopy->mStateEndPos = sKnightAim(pKnight);
        pCopy->mIsInScreenSpace = pItem->mIsInScreenSpace;
        pCopy->mTargetId = GameObjectGetId(pKnight);
        // Here the step count drives only the change of scale and speed; sUpdateHoming ends the
        // flight by distance.
        pCopy->mMoveDuration = pCopy->mStateTimer = sFlightSteps(Len(pCopy->mStateEndPos - pCopy->mStateStartPos));
        pCopy->mDrawLayer = GORB_FLIGHT_LAYER;
        pCopy->mState = GORB_STATE_TO_KNIGHT;
        pCopy->mScale = pCopy->mScaleFrom = pItem->mScale;
        pCopy->mScaleTo = 1.0f;
        pCopy->mRoomInstanceId = pItem->mRoomInstanceId;
    }
    // The original goes even when no knight could use it.
    pItem->mRemove = 1;
}

// ---- Banking ----

static int sItemLevel()
{
    return gBoard->mRunLayout.zoneGorb.mItemLevel;
}

// Into the waiting slot, or the backpack when the waiting slot is taken; false when lost.
static bool sBankWaiting(const GorbItem& item)
{
    int slot = sWaitingOrBackpackSlot();
    if (slot < 0)
    {
        XDebugPrintf("GorbScore: no slot left, item type %d is lost", item.mGorbType);
        return false;
    }
    gPlayer->mSlots[slot] = item;
    // Marked on the stored copy, so the item passed in stays unchanged.
    gPlayer->mSlots[slot].mIsNew = 1;
    gPlayer->mSlots[slot].mFoundThisRun = 1;
    return true;
}

static void sBankKidCard(const GorbItem& item)
{
    if (!sNeedsNewKnight(item.mGorbType))
        return;
    // Built afresh with just the type, so no other value of the dropped item reaches the slot.
    GorbItem card = {};
    card.mGorbType = item.mGorbType;
    // Gear is given only once the card has a slot; a card that is lost brings none.
    if (sBankWaiting(card))
        PlayerGiveDefaultGearForKnight(GorbTypeToKnightType(item.mGorbType), sItemLevel());
}

// A backpack item took its slot when collected; one banked unflown takes the first free one.
static void sBankBackpackItem(GameObject* pItem)
{
    // A set slot means sAimFlight has stored the item already, and storing it here too would
    // duplicate it.
    if (pItem->mItemSlot == GORBSLOT_NONE)
    {
        int slot = FindEmptyBackpackSlot();
        if (slot < 0)
            XDebugPrintf("GorbScore: the backpack is full, item type %d is lost", pItem->mItem.mGorbType);
        else
            gPlayer->mSlots[slot] = pItem->mItem;
    }
    pItem->mItemSlot = GORBSLOT_NONE;
}

static void sHealTarget(GameObject* pTarget, bool full)
{
    // The knight may have gone while the heart was in flight; the heart is then used up without
    // effect.
    if (pTarget == nullptr)
        return;
    if (full)
        pTarget->SetHealth(pTarget->mHealthTotal);
    else
        pTarget->Heal(HEALTH_PER_HEART);
    pTarget->PlayHealEffect();
}

void GameObject::GorbScore()
{
    mRemove = 1;
    GameObject* pTarget = GameObjectTryToGet(mTargetId);
    int type = mItem.mGorbType;
    // The order of these branches matters: kids are tested before boss rewards, and boss rewards
    // before herbs and backpack items, so a herb given as a boss reward goes to the waiting slot
    // and not to its stack.
    if (type == GORB_SHIELD_CHARGES || type == GORB_FULL_SHIELD_CHARGES || type == GORB_POISON_POTION ||
        type == GORB_WEAPON_POWERUPS || type == GORB_SUPER_WEAPON_POWERUPS)
    {
        // Shield charges, a poison potion and the weapon power-ups bank nothing.
    }
    else if (type == GORB_MANA_BERRIES || type == GORB_SUPER_MANA_BERRIES)
    {
        SoundPlay(gSnd_sound_new_coin_bank);
        gBoard->AddMana(GorbGetManaValue(&mItem));
    }
    else if (type == GORB_HEALING_HEARTS || type == GORB_FULL_HEART)
        sHealTarget(pTarget, type == GORB_FULL_HEART);
    else if (type == GORB_CANDY || type == GORB_DIAMOND)
    {
        if (type == GORB_CANDY)
            SoundPlay(gSnd_sound_new_coin_bank);
        gBoard->AddRunCandy(GorbGetCandyValue(&mItem));
    }
    else if (type == GORB_PENNY)
    {
        SoundPlay(gSnd_sound_new_coin_bank);
        gBoard->mRunPennies++;
    }
    else if (GorbTypeIsKid(type))
        sBankKidCard(mItem);
    else if (mIsBossReward)
        sBankWaiting(mItem);
    else if (GorbTypeIsHerb(type))
        PlayerGainHerb(type);
    else
    {
        XASSERT(type != GORB_MAP_TENT);
        sBankBackpackItem(this);
    }
    // Comes after the banking, so the reward is in the player's slots before the run closes, even
    // when no slot was left for it.
    if (mIsBossReward)
        gBoard->EndRunAfterBossChest();
}

// ---- The mana text ----

void GorbShowManaGain(int amount)
{
    Vec2 at = gBoard->GetManaBankPos() + MANA_TEXT_OFFSET;
    GameObject* pText = nullptr;
    GameObject* pObject = nullptr;
    // Reuses a mana text that is still showing: gains of 5 and then 3 give one text that reads +8,
    // with its full time to show again.
    while (pText == nullptr && gBoard->IterateNextObject(&pObject))
    {
        if (pObject->mObjectType == GO_FLOATING_TEXT && pObject->mSubtype == FLOATING_TEXT_MANA)
            pText = pObject;
    }
    if (pText == nullptr)
    {
        pText = gBoard->CreateObject(GO_FLOATING_TEXT, FLOATING_TEXT_MANA, 0);
        pText->mIsInScreenSpace = 1;
        pText->mTextValue = 0;
    }
    pText->mTextValue += amount;
    pText->mText = XStringFormat("+%d", pText->mTextValue);
    pText->mPosition = Vec3{at.x, at.y, 0.0f};
    pText->mStateTimer = FLOATING_TEXT_STEPS;
}

// ---- The tap effect ----

void GameObject::GorbPickupEffect()
{
    // An item that GorbCollect would refuse for lack of room shows no effect either. Boxes and
    // eggs skip this test.
    if (!mIsBossReward && mObjectType == GO_GORB && !sHasRoom(mItem))
        return;
    ParticleSystem* pConfetti =
        gBoard->CreateParticle(mPosition + TAP_CONFETTI_OFFSET, GetSortKey() - 1, gPrt_particle_confetti_gorb_pickup);
    if (pConfetti != nullptr)
        ParticleSetColorArray(pConfetti, GameObjectGetFireColors(), FIRE_COLOR_COUNT);
    GameObject* pShine = gBoard->CreateObject(GO_DECORATION, DECORATION_SCREEN_EFFECT, 0);
    pShine->mPosition = mPosition;
    if (mItem.mGorbType != GORB_CANDY && mObjectType != GO_CANDY_EGG)
        pShine->mPosition += DIR_UP * TAP_SHINE_LIFT;
    // The lift is added in world units first; the shine then stays fixed on the screen while the
    // view moves.
    sMoveToScreen(pShine);
    pShine->AttachParticle(0, gPrt_particle_shine_ring, Vec2{0.0f, 0.0f});
}

// ---- Update ----

static void sUpdateLaunched(GameObject* pItem)
{
    if (pItem->mItem.mGorbType == GORB_CANDY)
    {
        // The body is made at the first update after the launch, and again if its id no longer
        // finds one.
        if (RigidBodyFromId(pItem->mRigidBodyId) == nullptr)
            sThrowCandy(pItem);
        GorbFollowBody(pItem);
        // Candy leaves here, so the arc, the bounce and the landing sounds below are for other
        // items.
        return;
    }
    int timer = pItem->mStateTimer;
    Vec3 position;
    XCurveEvalVec3(&position, pItem->mMoveDuration, GORB_LANDING_TIMER, timer, pItem->mStateStartPos,
                   pItem->mStateEndPos, XCURVE_LINEAR);
    // The base line reaches the end when the timer gets to GORB_LANDING_TIMER; after that only a
    // small hop of up to 10 is added on the spot.
    if (timer <= GORB_LANDING_TIMER)
        position += DIR_UP * XCurveEvalFloat(GORB_LANDING_TIMER, 0, timer, 0.0f, LANDING_BOUNCE, XCURVE_TRIANGLE_EASE_IN);
    else
        position += DIR_UP * XCurveEvalFloat(pItem->mMoveDuration, GORB_LANDING_TIMER, timer, 0.0f, pItem->mArcHeight,
                                             XCURVE_TRIANGLE_EASE_IN);
    pItem->mPosition = position;
    // Testing for equality plays the sound at the moment of touching down and not throughout the
    // bounce.
    if (timer == GORB_LANDING_TIMER && gBoard->mState != BOARD_STATE_DEFEAT)
    {
        int type = pItem->mItem.mGorbType;
        XAsset* pSound = type == GORB_PENNY     ? gSnd_sound_new_coin_land
                         : type == GORB_DIAMOND ? gSnd_sound_new_gorb_diamond_land
                                                : gSnd_sound_new_gorb_land;
        SoundPlay(pSound);
    }
    if (timer == 0)
    {
        pItem->mState = GORB_STATE_WAITING;
        // From here the timer counts how long the item still lies there, and GorbDraw makes it
        // blink near the end.
        pItem->mStateTimer = GORB_WAIT_STEPS;
    }
}

static void sUpdatePoppingUp(GameObject* pItem)
{
    XCurveEvalVec3(&pItem->mPosition, GORB_POP_UP_STEPS, 0, pItem->mStateTimer, pItem->mStateStartPos,
                   pItem->mStateEndPos, XCURVE_EASE_IN);
    if (pItem->mStateTimer == 0)
        pItem->GorbCollect();
}

static void sArrive(GameObject* pItem)
{
    int type = pItem->mItem.mGorbType;
    // The total text is raised at arrival, in the same step in which GorbScore adds the mana.
    if (type == GORB_MANA_BERRIES || type == GORB_SUPER_MANA_BERRIES)
        GorbShowManaGain(GorbGetManaValue(&pItem->mItem));
    if (type == GORB_PENNY)
    {
        Vec2 at = gBoard->GetBagFlyTarget(pItem->mItemSlot) + PENNY_TEXT_OFFSET;
        GameObject* pText = gBoard->CreateObject(GO_FLOATING_TEXT, FLOATING_TEXT_PENNY, 0);
        pText->mPosition = Vec3{at.x, at.y, 0.0f};
        pText->mIsInScreenSpace = 1;
        pText->mText = XStringFormat("+%d\xc2\xa2", 1);
    }
    pItem->GorbScore();
}

static void sUpdateFlyingToScore(GameObject* pItem)
{
    int timer = pItem->mStateTimer;
    XCurveEvalVec3(&pItem->mPosition, pItem->mMoveDuration, 0, timer, pItem->mStateStartPos, pItem->mStateEndPos,
                   XCURVE_LINEAR);
    pItem->mScale = XCurveEvalFloat(pItem->mMoveDuration, 0, timer, pItem->mScaleFrom, pItem->mScaleTo, XCURVE_LINEAR);
    // The last 5 steps sink the item into its target: at timer 2 it is 12 lower and its scale is
    // 0.7; at 0 it is 20 lower and half size.
    if (pItem->IsGorbFlyingToHud() && timer <= HUD_DIP_STEPS)
    {
        pItem->mPosition.y += XCurveEvalFloat(HUD_DIP_STEPS, 0, timer, 0.0f, HUD_DIP_DEPTH, XCURVE_LINEAR);
        pItem->mScale = XCurveEvalFloat(HUD_DIP_STEPS, 0, timer, 1.0f, HUD_DIP_SCALE, XCURVE_LINEAR);
    }
    if (timer == 0)
        sArrive(pItem);
}

static void sUpdateBossReward(GameObject* pItem)
{
    int timer = pItem->mStateTimer;
    // The rise ends with 100 steps left; the reward then hangs in place, still sparkling, until
    // the timer reaches 0.
    XCurveEvalVec3(&pItem->mPosition, pItem->mMoveDuration, BOSS_REWARD_RISE_END, timer, pItem->mStateStartPos,
                   pItem->mStateEndPos, XCURVE_EASE_OUT);
    pItem->mScale = XCurveEvalFloat(pItem->mMoveDuration, BOSS_REWARD_RISE_END, timer, pItem->mScaleFrom,
                                    pItem->mScaleTo, XCURVE_EASE_OUT);
    if (timer % BOSS_REWARD_SPARKLE_PERIOD == 0)
    {
        Vec2 offset = {RandFloatRange(-50.0f, 50.0f), RandFloatRange(-50.0f, 0.0f)};
        if (ParticleSystem* pSparkle = pItem->AttachParticle(1, gPrt_particle_confetti_death, offset))
            ParticleSetColorArray(pSparkle, GameObjectGetFireColors(), FIRE_COLOR_COUNT);
    }
    // Scoring a boss reward also ends the run, so these steps decide how long the player sees it.
    if (timer == 0)
        pItem->GorbScore();
}

static void sUpdateHoming(GameObject* pItem)
{
    // Follows a moving knight. If the knight is gone, the last aim stays and the item still flies
    // there and ends.
    if (const GameObject* pKnight = GameObjectTryToGet(pItem->mTargetId))
        pItem->mStateEndPos = sKnightAim(pKnight);
    int timer = pItem->mStateTimer;
    pItem->mScale = XCurveEvalFloat(pItem->mMoveDuration, 0, timer, pItem->mScaleFrom, pItem->mScaleTo, XCURVE_LINEAR);
    // Speeds up from 7.5 to 15 units a step over the planned duration, so a knight moving away is
    // still caught up with.
    float speed = XCurveEvalFloat(pItem->mMoveDuration, 0, timer, HOMING_SPEED_START, HOMING_SPEED_END, XCURVE_LINEAR);
    Vec3 toEnd = pItem->mStateEndPos - pItem->mPosition;
    // Comparing with one step's length stops the item from overshooting, and it also keeps a
    // distance of zero out of the division below.
    if (Len(toEnd) < speed)
        pItem->GorbScore();
    else
        pItem->mPosition += toEnd / Len(toEnd) * speed;
}

static void sUpdateWaiting(GameObject* pItem)
{
    // During the pickup tutorial the item lies there without a limit, so the player cannot miss
    // it.
    if (gBoard->mTutorialStep == TUTORIAL_STEP_PICKUP || pItem->mStateTimer != 0)
        return;
    if (pItem->mItem.mGorbType == GORB_CANDY)
        MissionOnCandyMissed();
    pItem->mRemove = 1;
}

void GorbInit(GameObject* pItem)
{
    // Marks that no slot is reserved; sBankBackpackItem and IsGorbFlyingToHud both test for this
    // value.
    pItem->mItemSlot = GORBSLOT_NONE;
}

void GorbUpdate(GameObject* pItem)
{
    switch (pItem->mState)
    {
    case GORB_STATE_LAUNCHED: sUpdateLaunched(pItem); break;
    case GORB_STATE_POPPING: sUpdatePoppingUp(pItem); break;
    case GORB_STATE_TO_SCORE: sUpdateFlyingToScore(pItem); break;
    case GORB_STATE_BOSS_REWARD: sUpdateBossReward(pItem); break;
    case GORB_STATE_TO_KNIGHT: sUpdateHoming(pItem); break;
    case GORB_STATE_WAITING: sUpdateWaiting(pItem); break;
    default: break;
    }
}

bool GameObject::IsGorbFlyingToScore() const
{
    // A range over the state values, so their order matters. An item popping out of a box counts
    // too, since it will be collected without a tap.
    return mState >= GORB_STATE_POPPING && mState <= GORB_STATE_TO_KNIGHT;
}

bool GameObject::IsGorbFlyingToHud() const
{
    // True for money and for items that hold a backpack slot. Kids and herbs have no slot number,
    // so they arrive without the final dip.
    int type = mItem.mGorbType;
    return mObjectType == GO_GORB && mState == GORB_STATE_TO_SCORE &&
           ((type >= GORB_PENNY && type <= GORB_DIAMOND) || mItemSlot != GORBSLOT_NONE);
}

// ---- Drawing ----

static bool sBlinkedOut(const GameObject* pItem)
{
    // Blinking starts when fewer than GORB_BLINK_STEPS are left and stops during the pickup
    // tutorial, when the item does not expire.
    return pItem->mState == GORB_STATE_WAITING && gBoard->mTutorialStep != TUTORIAL_STEP_PICKUP &&
           pItem->mStateTimer < GORB_BLINK_STEPS && pItem->mStateTimer % BLINK_PERIOD < BLINK_OFF;
}

void GorbDraw(GameObject* pItem, int)
{
    if (pItem->mHeldInBoxId != DATAID_NULL)
        return;
    const RigidBody* pBody = RigidBodyFromId(pItem->mRigidBodyId);
    // While it is thrown, candy is drawn from its body to show the rotation; in later states it
    // uses the plain icon.
    if (pItem->mItem.mGorbType == GORB_CANDY && pItem->mState == GORB_STATE_LAUNCHED && pBody != nullptr)
    {
        DrawRigidBodySprite(pBody, gTex_candy);
        return;
    }
    if (sBlinkedOut(pItem))
        return;
    SpriteColor color = gSpriteColorDefault;
    if (gBoard->mHover.kind == HOVER_OBJECT && gBoard->mHover.object == pItem)
        color.mColorAdditive = HOVER_ADD;
    Mat3 frame;
    pItem->GetObjectToScreenMatrix(&frame);
    Transform2D placement;
    // Candy stays centred on its position, as its body was, so the picture does not shift when the
    // drawing changes.
    if (pItem->mItem.mGorbType != GORB_CANDY)
        placement.position = GorbGetIconOffset(pItem->mItem);
    DrawGorbItemTransformColor(&pItem->mItem, frame, placement, color);
}

// ---- The item box ----

static XAsset* const* const kBoxStageImages[] = {&gTex_gorb_box_locked_2, &gTex_gorb_box_locked, &gTex_gorb_box,
                                                 &gTex_gorb_box_open};

void GorbBoxInit(GameObject* pBox)
{
    pBox->mState = GOSTATE_NORMAL;
    pBox->GorbSetPickRect();
}

void GorbBoxDraw(GameObject* pBox, int)
{
    XASSERT(pBox->mBoxStage >= 0 && pBox->mBoxStage <= GORB_BOX_STAGE_OPEN);
    ObjDrawSprite(pBox, *kBoxStageImages[pBox->mBoxStage], BOX_IMAGE_TOP_LEFT.x, BOX_IMAGE_TOP_LEFT.y);
}

void GameObject::GorbBoxClick()
{
    // An open box is only waiting to vanish, and more taps must not push the stage past the end of
    // the image table.
    if (mRemove || mBoxStage == GORB_BOX_STAGE_OPEN)
        return;
    gBoard->mTapTimer += BOX_TAP_WAIT;
    // This tap opens the box. The item starts 10 to the left and 40 up, rises and collects itself;
    // earlier taps only change the picture.
    if (mBoxStage == GORB_BOX_STAGE_OPEN - 1)
    {
        if (GameObject* pHeld = GameObjectTryToGet(mBoxItemId))
        {
            pHeld->GorbPopUp(mPosition - DIR_RIGHT * BOX_POP_LEFT, BOX_POP_HEIGHT, mRoomInstanceId);
            pHeld->mHeldInBoxId = DATAID_NULL;
        }
        SoundPlay(gSnd_sound_new_gorb_box_open);
        // Cleared so that collecting the box later cannot collect the same item a second time.
        mBoxItemId = DATAID_NULL;
        mStateTimer = BOX_OPEN_STEPS;
    }
    // Together with the 30 above, a tap adds 80 steps to the tap timer.
    gBoard->mTapTimer += BOX_STAGE_WAIT;
    // A room that is about to end waits as long again, so a box being opened is not cut off.
    if (gBoard->mState == BOARD_STATE_ROOM_ENDING)
        gBoard->mStateTimer += BOX_STAGE_WAIT;
    SoundPlay(gSnd_sound_new_gorb_vase_break);
    mBoxStage++;
}

void GorbBoxUpdate(GameObject* pBox)
{
    if (pBox->mBoxStage == GORB_BOX_STAGE_OPEN)
    {
        if (pBox->mStateTimer == 0)
            pBox->mRemove = 1;
        return;
    }
    // Until it is open, a box moves by the item states, so one thrown by GorbLaunch flies and
    // bounces like an item.
    GorbUpdate(pBox);
}
