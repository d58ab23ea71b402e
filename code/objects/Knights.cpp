/*
 * Runs a knight from setup to defeat: what it may do, how its attacks and moves play out step by
 * step, and how it is drawn. An action begins by writing a state, a timer and start and end
 * positions into the object, and the update then picks a handler by that state. Finished actions
 * come back to one shared decision point, which looks at the board, the buffs and the shield
 * covers to choose the next resting state. Targets are kept as ids between steps, so each fight
 * step looks its target up again. Board state decides much of this, since combat, town and the
 * entrance room each change what a knight may do or when it moves on.
 */
#include "Knights.h"

#include "Buffs.h"
#include "GameObject.h"
#include "HealthBar.h"
#include "KnightSpecials.h"
#include "ObjectAnim.h"
#include "ObjectCombat.h"
#include "ObjectDeath.h"
#include "ObjectDraw.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/Effects.h"
#include "code/GameAssets.h"
#include "code/GorbImage.h"
#include "code/GorbPower.h"
#include "code/KidButtons.h"
#include "code/RunLayout.h"
#include "code/screens/Player.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/Scalar.h"
#include "math/XCurve.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "sound/Sound.h"

#include <cmath>
#include <iterator>

constexpr RectF KNIGHT_PICK_RECT = {-22.0f, -150.0f, 32.0f, 0.0f};
constexpr int KNIGHT_SPLASH_BASE_DAMAGE = 12;
constexpr int QUICK_ATTACK_DAMAGE = 24;
constexpr int EXTRA_QUICK_ATTACK_DAMAGE = 36;
constexpr int FOOTSTEP_FIRST_MAX = 30;
constexpr int FOOTSTEP_MIN = 25;
constexpr int FOOTSTEP_MAX = 30;
constexpr int REACH_DISTANCE_SQ = 3;                 // the eight cells around
constexpr int RUN_AWAY_COLUMNS = -10;
constexpr int RESTORE_HEALTH_BONUS = 8;
constexpr Vec2 RESTORE_PARTICLE_OFFSET = {6.0f, 6.0f};
constexpr Vec2 PULSE_BORDER_SIZE = {80.0f, 220.0f};
constexpr float PULSE_PHASE_PER_STEP = 0.01f;
constexpr ColorRgbaI HIGHLIGHT_COLOR = {248, 135, 11, 255};
constexpr Vec3 OVERLAY_OFFSETS = {0.0f, -100.0f, 0.0f};
const char* const SWORD_ICON_LAYER = "sword hero1_weapon1_bat1";

// ---- Classes ----

// A class's body and the layer prefixes of its weapons; "DUMMY" matches no layer.
struct KnightClassRow
{
    int mType;
    // Holds the address of the asset pointer, which KnightInit reads only when a knight is set up,
    // so the row gives whatever asset the pointer holds then.
    XAsset** mpFlanim;
    const char* mWeapon;
    const char* mOffhand;
};
// Rows must stay in the order of the GO_KNIGHT_ values, starting at the dagger, because
// sKnightClass picks a row by position and does not compare mType. A new class needs its row at
// the matching index.
static const KnightClassRow kKnightClasses[] = {
    {GO_KNIGHT_DAGGER, &gFla_knight_dagger_knight_dagger_knight, "weapon", "offhand"},
    {GO_KNIGHT_SHIELD, &gFla_knight_shield_knight_shield_knight, "shield", "DUMMY"},
    {GO_KNIGHT_SWORD, &gFla_knight_sword_knight_sword_knight, "sword", "DUMMY"},
    {GO_KNIGHT_HAMMER, &gFla_knight_hammer_knight_hammer_knight, "hammer", "DUMMY"},
    {GO_KNIGHT_HEAL, &gFla_knight_heal_knight_heal_knight, "weapon", "DUMMY"},
};

// The subtraction is only a valid index for a knight's object type, hence the assert before it.
static const KnightClassRow& sKnightClass(const GameObject* pKnight)
{
    XASSERT(IsKnight(pKnight));
    return kKnightClasses[pKnight->mObjectType - GO_KNIGHT_DAGGER];
}

static GameObject* sSpawnKnight(int type)
{
    GameObject* pKnight = gBoard->CreateObjectOfType(type);
    pKnight->mZone = COMBATZONE_ROOM;
    return pKnight;
}

GameObject* SpawnKnightSword() { return sSpawnKnight(GO_KNIGHT_SWORD); }
GameObject* SpawnKnightDagger() { return sSpawnKnight(GO_KNIGHT_DAGGER); }
GameObject* SpawnKnightShield() { return sSpawnKnight(GO_KNIGHT_SHIELD); }
GameObject* SpawnKnightHammer() { return sSpawnKnight(GO_KNIGHT_HAMMER); }
GameObject* SpawnKnightHeal() { return sSpawnKnight(GO_KNIGHT_HEAL); }

// The sword shows the icon of the weapon it carries.
static void sShowSwordIcon(GameObject* pKnight)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pKnight);
    const GorbItem* pItem = KnightGetGorbItem(KNIGHTTYPE_SWORD, GORB_SLOT_KIND_WEAPON);
    // Without an animation, an item or a gorb in the weapon slot, the layer keeps the image it
    // already has.
    if (pFlanim == nullptr || pItem == nullptr || pItem->mGorbType == GORB_NONE)
        return;
    GorbImage image = GetGorbImage(pItem);
    if (image.mImage != nullptr)
        FlanimSetLayerImage(pFlanim, SWORD_ICON_LAYER, image.mImage);
}

void KnightInit(GameObject* pKnight)
{
    pKnight->mPickRect = KNIGHT_PICK_RECT;
    pKnight->mSide = SIDE_KNIGHTS;
    // The total must be known before SetHealth below, which starts the knight at full health.
    // Three hearts give 3 * HEALTH_PER_HEART.
    pKnight->mHealthTotal = KnightGetHearts(pKnight) * HEALTH_PER_HEART;
    pKnight->mBaseDamage = KNIGHT_SPLASH_BASE_DAMAGE;
    pKnight->mMonsterLevel = 1;
    pKnight->SetHealth(pKnight->mHealthTotal);
    // Above a monster standing on the same spot.
    pKnight->mDrawLayer++;
    // The animation has to be set before sShowSwordIcon, which fetches it from the knight and does
    // nothing if there is none.
    GameObjectSetFlanim(pKnight, *sKnightClass(pKnight).mpFlanim, "idle");
    if (pKnight->mObjectType == GO_KNIGHT_SWORD)
        sShowSwordIcon(pKnight);
}

// ---- Queries ----

bool KnightCanAct(const GameObject* pKnight)
{
    // Only the knight the board names as acting passes, so at most one id at a time can be
    // highlighted or use a special through this check.
    if (GameObjectGetId(pKnight) != gBoard->mActingKnightId || pKnight->mIsRunningAway)
        return false;
    if (pKnight->mState == GOSTATE_KNIGHT_SPECIAL || pKnight->mState == GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD)
        return false;
    if (gBoard->mState == BOARD_STATE_TOWN)
        return false;
    // Outside combat the heal knight alone may still act, and the town check above rules out even
    // that.
    if (gBoard->mState != BOARD_STATE_COMBAT && pKnight->mObjectType != GO_KNIGHT_HEAL)
        return false;
    return !BuffHas(pKnight, BUFF_FROZEN) && !BuffHas(pKnight, BUFF_STUNNED);
}

bool KnightHasManaForSpecial(const GameObject* pKnight)
{
    // Mana equal to the cost is enough.
    return gBoard->mMana >= KidActionGetManaCost(pKnight);
}

bool KnightCanUseSpecial(const GameObject* pKnight)
{
    if (!KnightCanAct(pKnight) || !KnightHasManaForSpecial(pKnight))
        return false;
    // The dagger's special also needs something to punch; the other classes need only the turn and
    // the mana.
    return pKnight->mObjectType != GO_KNIGHT_DAGGER || DaggerSpecialTarget(pKnight) != nullptr;
}

bool KnightCanSwing(const GameObject* pKnight)
{
    return pKnight->FindAdjacentTarget() != nullptr;
}

bool KnightCanCharge(const GameObject* pKnight)
{
    // A swing takes precedence: with a target already adjacent, there is no charge even if another
    // monster stands two columns ahead.
    return !KnightCanSwing(pKnight) && FindChargeTarget(pKnight) != nullptr;
}

GameObject* FindChargeTarget(const GameObject* pKnight)
{
    // Two columns ahead, in the knight's own row and the rows beside it. The charge walks one
    // column, so a monster that stays at {2, 0, 1} is then at {1, 0, 1}, a squared distance of 2
    // and within reach.
    static constexpr Vec3I kChargeCells[] = {{2, 0, 0}, {2, 0, -1}, {2, 0, 1}};
    return FindTargetableMonsterAt(GameObjectGetCombatPlace(pKnight), kChargeCells, (int)std::size(kChargeCells));
}

static bool sTargetInReach(const GameObject* pKnight, const GameObject* pTarget)
{
    // Squared distance avoids a root: a side neighbour gives 1, a diagonal one 1 + 1 = 2, and a
    // cell two columns away 4, which fails the test against 3.
    return Vec3IDistanceSq(GameObjectGetCombatPlace(pKnight).mCoord, GameObjectGetCombatPlace(pTarget).mCoord) <
           REACH_DISTANCE_SQ;
}

static bool sIsHeld(const GameObject* pKnight)
{
    // Stunned and swallowed share GOSTATE_STUNNED, so the knight stays held until both buffs are
    // gone. Frozen has its own state and is not counted here.
    return BuffHas(pKnight, BUFF_STUNNED) || BuffHas(pKnight, BUFF_SWALLOWED);
}

// ---- Actions ----

GameObject* KnightSwingStart(GameObject* pKnight)
{
    // With no adjacent target the knight is left unchanged and null is returned; sWalkUpdate
    // relies on that to end a charge that has nothing to hit.
    GameObject* pTarget = pKnight->FindAdjacentTarget();
    if (pTarget == nullptr)
        return nullptr;
    // The id is stored rather than the pointer because the target may be gone before the contact
    // event; sFightUpdate handles a failed lookup.
    pKnight->mTargetId = GameObjectGetId(pTarget);
    ObjAnimPlay(pKnight, "basic_attack", 1.0f);
    pKnight->mState = GOSTATE_KNIGHT_FIGHT;
    return pTarget;
}

void KnightChargeStart(GameObject* pKnight)
{
    DefaultKnightWalk(pKnight, CombatPlaceOffset(GameObjectGetCombatPlace(pKnight), 1, 0, 0));
    // Must follow DefaultKnightWalk, which sets the plain walk state. Left in that state, the
    // knight would go idle on arrival instead of swinging.
    pKnight->mState = GOSTATE_KNIGHT_CHARGE;
}

void DefaultKnightWaitStart(GameObject* pKnight, int steps)
{
    ObjAnimStop(pKnight);
    ObjAnimSetIdle(pKnight, "idle", 1.0f);
    pKnight->mState = GOSTATE_KNIGHT_WAIT;
    // With 0 steps, sWaitUpdate does not hold the knight back in combat but decides again on its
    // next update.
    pKnight->mActionDuration = pKnight->mStateTimer = steps;
}

void KnightIdleOrReady(GameObject* pKnight)
{
    // The order of these tests is the priority: not in combat, frozen, held, shield raised, then
    // plain waiting. A shield knight that is both stunned and covered therefore shows as stunned
    // first and returns to its raised loop once the stun is over.
    if (gBoard->mState != BOARD_STATE_COMBAT)
        DefaultKnightWaitStart(pKnight, 0);
    else if (BuffHas(pKnight, BUFF_FROZEN))
        pKnight->mState = GOSTATE_FROZEN;
    else if (sIsHeld(pKnight))
    {
        pKnight->PlayIdleAnim();
        pKnight->mState = GOSTATE_STUNNED;
    }
    else if (pKnight->mObjectType == GO_KNIGHT_SHIELD && pKnight->mShieldCovers > 0)
    {
        ObjAnimSetIdle(pKnight, "special_loop", 1.0f);
        pKnight->mState = GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD;
    }
    else
        DefaultKnightWaitStart(pKnight, KNIGHT_READY_CHECK_STEPS);
}

void KnightQuickAttackDamage(GameObject* pKnight, GameObject* pTarget)
{
    // Set before TakeDamage so the direction from knight to target is already in place while the
    // hit is handled. NormSafe covers the two standing on the same position.
    pKnight->mHitDirection = NormSafe(pTarget->mPosition - pKnight->mPosition);
    int base = ObjectHasAffix(pKnight, AFFIX_EXTRA_DAMAGE) ? EXTRA_QUICK_ATTACK_DAMAGE : QUICK_ATTACK_DAMAGE;
    float attackPower = pKnight->GetKnightAttackPower();
    XASSERT_CHECK(attackPower > 0, "attackPower > 0", "");
    // NextDamageId is called for each monster hit, so a swing that splashes two neighbours and
    // then strikes its target asks for three ids.
    pTarget->TakeDamage(pKnight, attackPower, base, 0, NextDamageId());
}

static void sWildSwingSplash(GameObject* pKnight, CombatPlace targetPlace)
{
    // The four side neighbours of the target's cell, without the cell itself, which
    // sBasicAttackContact hits separately. For a target at {5, 0, 1} these are {5, 0, 0}, {5, 0,
    // 2}, {4, 0, 1} and {6, 0, 1}.
    static constexpr Vec3I kSplashCells[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    for (Vec3I offset : kSplashCells)
    {
        GameObject* pFound = gBoard->FindObjectAtPlace(CombatPlace{targetPlace.mCoord + offset}, SIDE_MONSTERS);
        if (pFound != nullptr && pFound->IsTargetableMonster())
            KnightQuickAttackDamage(pKnight, pFound);
    }
}

static void sBump(GameObject* pObject)
{
    // Repeated hits add up along x until KNIGHT_BUMP_MAX. The offset stays apart from mPosition
    // until KnightFoldBumpOffset merges it for a knight.
    pObject->mBumpOffset.x = MinFloat(pObject->mBumpOffset.x + KNIGHT_BUMP_STEP, KNIGHT_BUMP_MAX);
}

static void sBasicAttackContact(GameObject* pKnight, GameObject* pTarget)
{
    SoundPlay(gSnd_sound_new_player_sword_swing);
    gBoard->ShakeCamera(10, 10, Vec2{1.0f, 0.0f});
    // The splash is worked out from the target's place before the target itself takes damage.
    if (ObjectHasAffix(pKnight, AFFIX_WILD_FISTS) || ObjectHasAffix(pKnight, AFFIX_WILD_HAMMER))
        sWildSwingSplash(pKnight, GameObjectGetCombatPlace(pTarget));
    KnightQuickAttackDamage(pKnight, pTarget);
    // Hitting a barrel moves neither side; otherwise knight and target both shift the same way
    // along x.
    if (pTarget->mObjectType != GO_BARREL)
    {
        sBump(pKnight);
        sBump(pTarget);
    }
}

static void sFightUpdate(GameObject* pKnight)
{
    GameObject* pTarget = GameObjectTryToGet(pKnight->mTargetId);
    // A target that has vanished or moved out of reach ends the fight at once, without waiting for
    // the animation to finish.
    if (pTarget != nullptr && sTargetInReach(pKnight, pTarget))
    {
        FlanimInstance* pFlanim = GameObjectGetFlanim(pKnight);
        XASSERT_CHECK(pFlanim != nullptr, "anim != NULL", "");
        // Damage lands on the animation's contact event, not at the start of the swing. The target
        // is checked again here because it may have stopped being targetable since then.
        if (pFlanim != nullptr && FlanimEventTriggered(pFlanim, "contact") && pTarget->IsTargetableMonster())
            sBasicAttackContact(pKnight, pTarget);
        if (!ObjAnimIsDone(pKnight))
            return;
    }
    KnightIdleOrReady(pKnight);
}

// ---- Moving ----

void KnightFoldBumpOffset(GameObject* pKnight)
{
    // Moves the temporary offsets into the real position and clears them, so the sum stays the
    // same: x 100 with a bump of 6 and an offset of 4 becomes 110 with both at 0. Clearing the
    // from, to and step fields keeps a running offset animation from being applied a second time.
    pKnight->mPosition = pKnight->mPosition + pKnight->mBumpOffset + pKnight->mOffsetAnim;
    pKnight->mBumpOffset = Vec3{};
    pKnight->mOffsetAnim = pKnight->mOffsetAnimFrom = pKnight->mOffsetAnimTo = Vec3{};
    pKnight->mOffsetAnimSteps = 0;
}

void DefaultKnightWalkParams(GameObject* pKnight, CombatPlace place, float speed, const char* animation)
{
    pKnight->mBackstabbing = 0;
    // Must come before mStateStartPos is taken, or the walk would start from a position that lacks
    // the bump and jump back.
    KnightFoldBumpOffset(pKnight);
    pKnight->mState = GOSTATE_KNIGHT_WALK;
    pKnight->mStateStartPos = pKnight->mPosition;
    pKnight->mStateEndPos = CombatPlaceToWorld(place);
    pKnight->mTargetPlace = place;
    pKnight->mTargetZone = pKnight->mZone;
    // A knight already in place, or a speed that is not above 0 (the walk-in divides a distance of
    // 0 by its steps), walks for one step instead of asserting or dividing by zero.
    float distance = Dist(pKnight->mStateStartPos, pKnight->mStateEndPos);
    // A distance of 100 at speed 3 gives 33.3, rounded to 33 steps. A very short walk can round to
    // 0, which the MaxInt below raises to 1.
    int duration = distance > 0.0f && speed > 0.0f ? RoundToInt(distance / speed) : 1;
    pKnight->mActionDuration = MaxInt(duration, 1);
    pKnight->mStateTimer = pKnight->mActionDuration;
    pKnight->mFootstepTimer = RandIntRange(0, FOOTSTEP_FIRST_MAX);
    ObjAnimStop(pKnight);
    ObjAnimSetIdle(pKnight, animation, 1.0f);
}

void DefaultKnightWalk(GameObject* pKnight, CombatPlace place)
{
    // A knight that is running away must not be given a new walk, as that would replace its way
    // out. DefaultKnightRunAway calls DefaultKnightWalkParams directly and so does not pass this
    // check.
    XASSERT_CHECK(!pKnight->mIsRunningAway, "!obj.mIsRunningAway", "");
    DefaultKnightWalkParams(pKnight, place, KNIGHT_WALK_SPEED, "walk");
}

void DefaultKnightRunAway(GameObject* pKnight)
{
    // A negative column offset leads back, away from the side the charge heads for; the knight is
    // flipped to match.
    CombatPlace away = CombatPlaceOffset(GameObjectGetCombatPlace(pKnight), RUN_AWAY_COLUMNS, 0, 0);
    DefaultKnightWalkParams(pKnight, away, KNIGHT_RUN_AWAY_SPEED, "walk");
    pKnight->mFlipped = 1;
}

void DefaultKnightPushBack(GameObject* pKnight)
{
    pKnight->Interrupt();
    // As in a walk, the offsets are folded in before the start position is read, so the push
    // begins where the knight appears to be.
    KnightFoldBumpOffset(pKnight);
    CombatPlace behind = CombatPlaceOffset(GameObjectGetCombatPlace(pKnight), -1, 0, 0);
    pKnight->mState = GOSTATE_KNIGHT_PUSHED_BACK;
    pKnight->mStateStartPos = pKnight->mPosition;
    pKnight->mStateEndPos = CombatPlaceToWorld(behind);
    pKnight->mTargetPlace = behind;
    pKnight->mTargetZone = pKnight->mZone;
    // The push takes a fixed number of steps whatever the distance, unlike a walk, whose length
    // follows from its speed.
    pKnight->mActionDuration = pKnight->mStateTimer = KNIGHT_PUSH_BACK_STEPS;
    pKnight->mFootstepTimer = RandIntRange(0, FOOTSTEP_FIRST_MAX);
}

static void sFootsteps(GameObject* pKnight)
{
    // Timers of 0 and 1 both sound on this update; a timer of 25 gives 24 silent updates and
    // sounds on the 25th.
    if (pKnight->mFootstepTimer > 0)
        pKnight->mFootstepTimer--;
    if (pKnight->mFootstepTimer > 0)
        return;
    SoundPlay(gSnd_sound_new_footstep_grass);
    pKnight->mFootstepTimer = RandIntRange(FOOTSTEP_MIN, FOOTSTEP_MAX);
}

static void sWalkUpdate(GameObject* pKnight)
{
    sFootsteps(pKnight);
    // The timer runs down while MoveTo counts up: for a walk of 33 steps, a timer of 33 is elapsed
    // 0 and a timer of 0 is elapsed 33, the arrival. The timer must stay between 0 and the
    // duration or MoveTo asserts.
    int elapsed = pKnight->mActionDuration - pKnight->mStateTimer;
    if (!MoveTo(&pKnight->mPosition, pKnight->mStateStartPos, pKnight->mStateEndPos, pKnight->mActionDuration,
                MOVE_LINEAR, elapsed))
        return;
    // In the entrance room an arrived knight keeps its walk state, so something other than this
    // update has to move it on.
    if (gBoard->GetCurrentRoomKind() == ROOM_KIND_ENTRANCE)
        return;
    if (pKnight->mIsRunningAway)
        pKnight->mRemove = 1;
    // A charge whose target went away meanwhile ends here rather than walking on the spot.
    else if (pKnight->mState != GOSTATE_KNIGHT_CHARGE || KnightSwingStart(pKnight) == nullptr)
        KnightIdleOrReady(pKnight);
}

static void sPushedBackUpdate(GameObject* pKnight)
{
    // The curve is given its time range backwards, from the duration down to 0, so the falling
    // timer can be passed as it is: a full timer gives the start position, half gives the midpoint
    // and 0 the end.
    XCurveEvalVec3(&pKnight->mPosition, pKnight->mActionDuration, 0, pKnight->mStateTimer, pKnight->mStateStartPos,
                   pKnight->mStateEndPos, XCURVE_LINEAR);
    if (pKnight->mStateTimer == 0)
        KnightIdleOrReady(pKnight);
}

// The arcs move across at an even pace while the height follows u² or √u.
bool MoveTo(Vec3* pPosition, Vec3 start, Vec3 end, int time, int kind, int t)
{
    XASSERT_CHECK(t >= 0, "t >= 0", "");
    XASSERT_CHECK(t <= time, "t <= time", "");
    // A move of no length counts as finished, which also avoids dividing by zero.
    float u = time > 0 ? (float)t / (float)time : 1.0f;
    switch (kind)
    {
    case MOVE_LINEAR:
        XCurveEvalVec3(pPosition, 0, time, t, start, end, XCURVE_LINEAR);
        break;
    case MOVE_EASE_OUT:
        XCurveEvalVec3(pPosition, 0, time, t, start, end, XCURVE_EASE_OUT);
        break;
    case MOVE_SWOOP:
    case MOVE_RISE:
    {
        // Halfway across, u is 0.5: a swoop has covered 0.25 of the height and a rise about 0.71.
        // Both meet the end exactly at u = 1.
        float v = kind == MOVE_SWOOP ? u * u : std::sqrt(u);
        *pPosition = Vec3{start.x + (end.x - start.x) * u, start.y + (end.y - start.y) * v,
                          start.z + (end.z - start.z) * u};
        break;
    }
    default:
        XASSERTFAIL("");
        break;
    }
    // True only on the final step, which callers take as arrival.
    return t == time;
}

// ---- Update ----

static void sWaitUpdate(GameObject* pKnight)
{
    int state = gBoard->mState;
    // In these board states the knight keeps waiting even when its timer has run out.
    if (state == BOARD_STATE_WALK_ON_TO_BOSS || state == BOARD_STATE_COUNTDOWN || state == BOARD_STATE_TOWN)
        return;
    // In combat the timer spaces out the checks. When it reaches 0, KnightIdleOrReady looks at the
    // buffs and covers again, and starts another wait if nothing has changed.
    if (state == BOARD_STATE_COMBAT && pKnight->mStateTimer > 0)
        return;
    KnightIdleOrReady(pKnight);
}

static void sFrozenUpdate(GameObject* pKnight)
{
    // Going through KnightIdleOrReady matters here: a knight that thaws while still stunned passes
    // to the stunned state, not to waiting.
    if (!BuffHas(pKnight, BUFF_FROZEN))
        KnightIdleOrReady(pKnight);
}

static void sStunnedUpdate(GameObject* pKnight)
{
    if (!sIsHeld(pKnight))
        KnightIdleOrReady(pKnight);
}

// The shield's raised loop holds until its covers are gone.
static void sHoldUpdate(GameObject*) {}

struct KnightStateRow
{
    int mState;
    void (*mUpdate)(GameObject* pKnight);
};
// Every state a knight can be in during KnightUpdate needs a row, or the update asserts.
// GOSTATE_NORMAL and GOSTATE_READY are only passed through, as KnightIdleOrReady replaces them at
// once, and a charge shares the walk's handler until it arrives.
static const KnightStateRow kKnightStates[] = {
    {GOSTATE_NORMAL, KnightIdleOrReady},
    {GOSTATE_KNIGHT_FIGHT, sFightUpdate},
    {GOSTATE_KNIGHT_CHARGE, sWalkUpdate},
    {GOSTATE_KNIGHT_SPECIAL, DefaultKnightSpecialUpdate},
    {GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD, sHoldUpdate},
    {GOSTATE_KNIGHT_CHARGEUP, DefaultKnightChargeup},
    {GOSTATE_KNIGHT_WAIT, sWaitUpdate},
    {GOSTATE_KNIGHT_WALK, sWalkUpdate},
    {GOSTATE_KNIGHT_PUSHED_BACK, sPushedBackUpdate},
    {GOSTATE_READY, KnightIdleOrReady},
    {GOSTATE_FROZEN, sFrozenUpdate},
    {GOSTATE_STUNNED, sStunnedUpdate},
};

static void sUpdateHighlight(GameObject* pKnight)
{
    if (KnightCanAct(pKnight))
        pKnight->mHighlighted = 1;
    else if (pKnight->mHighlighted == 1)
    {
        // Clears the powered-up particles from each attachment list once, on the change from
        // highlighted to not. The head is passed by address so that the call can change it.
        for (uint32_t& head : pKnight->mAttachments)
            AttachmentDestroyByParticleAsset(&head, gPrt_particle_poweredup);
        pKnight->mHighlighted = 0;
    }
}

void KnightUpdate(GameObject* pKnight)
{
    // Runs before the state handler, so a state change made by the handler shows in the highlight
    // on the next update.
    sUpdateHighlight(pKnight);
    const KnightStateRow* pRow = nullptr;
    for (const KnightStateRow& row : kKnightStates)
    {
        if (row.mState == pKnight->mState)
            pRow = &row;
    }
    if (pRow == nullptr)
        XASSERTFAIL("");
    else
        pRow->mUpdate(pKnight);
    // Comes after the handler, so an animation the handler has just chosen is updated in the same
    // step.
    ObjAnimUpdate(pKnight);
}

// ---- Defeat and rooms ----

static bool sAnotherKnightStanding(const GameObject* pKnight)
{
    GameObject* pOther = nullptr;
    while (IterateNextKnight(&pOther))
    {
        // A swallowed knight does not count as standing, so the defeat of the last free knight
        // ends the fight even while another is swallowed.
        if (pOther != pKnight && !BuffHas(pOther, BUFF_SWALLOWED))
            return true;
    }
    return false;
}

void KnightDefeated(GameObject* pKnight)
{
    SoundPlay(gSnd_sound_new_player_ouch);
    if (sAnotherKnightStanding(pKnight))
    {
        DefaultKnightRunAway(pKnight);
        pKnight->mIsRunningAway = 1;
        // Must follow DefaultKnightRunAway, which sets the target zone to the knight's current
        // one. The running-away flag set above makes sWalkUpdate remove the knight on arrival.
        pKnight->mTargetZone = COMBATZONE_NONE;
    }
    else
    {
        KnightSpillCandy(pKnight);
        gBoard->StartDefeat();
    }
}

// Knights are made without armour, so for them only the health bonus of slot 13 shows.
void GameObject::RestoreArmor()
{
    if (mArmor < mArmorTotal)
    {
        // Armour slots follow the health slots. With 3 hearts and 1 of 3 armour left, the first
        // empty slot is 3 + 1 = 4, and the particles appear at slots 4 and 5.
        int firstSlot = mHealthTotal / HEALTH_PER_HEART + mArmor;
        for (int i = 0; i < mArmorTotal - mArmor; i++)
            AttachParticle(2, gPrt_particle_retsore_armor_square,
                           HealthBarGetHeartPos(this, firstSlot + i) + RESTORE_PARTICLE_OFFSET);
        // Set only after the loop, whose bounds still need the old armour value.
        SetArmor(mArmorTotal);
    }
    // Does not depend on the armour above: an object with full armour is healed too.
    if (gPlayer->mSlots[PLAYER_SLOT_HEALTH_BONUS].mGorbType != GORB_NONE)
        Heal(RESTORE_HEALTH_BONUS);
}

// ---- Drawing ----

static void sSetWeaponGroup(GameObject* pKnight, FlanimInstance* pFlanim, int group)
{
    // Moving the weapon layers to a group of their own lets them be drawn apart from the body;
    // group 0 puts them back.
    const KnightClassRow& row = sKnightClass(pKnight);
    FlanimSetLayerGroup(pFlanim, row.mWeapon, group);
    FlanimSetLayerGroup(pFlanim, row.mOffhand, group);
}

// The weapon drawn alone, then its pulsing border in the highlight colour.
static void sDrawHighlight(GameObject* pKnight, FlanimInstance* pFlanim)
{
    GameObjectDrawFlanim(pKnight, KNIGHT_HIGHLIGHT_GROUP, GameObjectGetBodyTint(pKnight), Vec2{0.0f, 0.0f});
    Mat3 frame;
    pKnight->GetObjectToScreenMatrix(&frame);
    // The border's frame is scaled by the body scale so that it lines up with the drawn weapon.
    Mat3ScaleXY(&frame, FLANIM_BODY_SCALE, FLANIM_BODY_SCALE);
    SpriteColor color = {HIGHLIGHT_COLOR, ColorRgbaI{0, 0, 0, 0}};
    // The phase follows the object's age, so an age of 100 gives 1.0 and the pulse runs on evenly
    // between draws.
    EffectsPulseBorder(pFlanim, KNIGHT_HIGHLIGHT_GROUP, frame, PULSE_BORDER_SIZE.x, PULSE_BORDER_SIZE.y,
                       (float)pKnight->mObjectAge * PULSE_PHASE_PER_STEP, color);
}

void KnightDraw(GameObject* pKnight, int)
{
    // Nothing is drawn for a swallowed knight, including its health bar and status overlays.
    if (BuffHas(pKnight, BUFF_SWALLOWED))
        return;
    FlanimInstance* pFlanim = GameObjectGetFlanim(pKnight);
    // Including the null check here lets the highlight calls below use pFlanim without testing it
    // again.
    bool highlighted = pKnight->mHighlighted == 1 && pFlanim != nullptr;
    // The sword's body goes over its enlarged weapon, the others' under it.
    bool bodyFirst = pKnight->mObjectType != GO_KNIGHT_SWORD;
    // The weapon must leave the body's group before either draw, whichever comes first.
    if (highlighted)
        sSetWeaponGroup(pKnight, pFlanim, KNIGHT_HIGHLIGHT_GROUP);
    if (bodyFirst)
        GameObjectDrawFlanimBody(pKnight);
    if (highlighted)
        sDrawHighlight(pKnight, pFlanim);
    if (!bodyFirst)
        GameObjectDrawFlanimBody(pKnight);
    // Without this the weapon would stay in the highlight group and be missing from the body once
    // the highlight ends.
    if (highlighted)
        sSetWeaponGroup(pKnight, pFlanim, 0);
    if (!pKnight->mIsRunningAway && !pKnight->mBackstabbing && gBoard->mRunType != RUN_TYPE_TOWN)
        pKnight->HealthBarDraw();
    GameObjectDrawStatusOverlays(pKnight, OVERLAY_OFFSETS.x, OVERLAY_OFFSETS.y, OVERLAY_OFFSETS.z);
}
