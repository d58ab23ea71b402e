/*
 * Runs the swalligator, sleeping wizard, turtle, haybale, crow and warning icon on the board. For
 * the three monsters an ActionStart routine picks a move and sets the state, and the Update
 * routine then works through that state, leaving ordinary states to MonsterDefaultUpdate. Targets
 * and swallowed knights are kept as ids and looked up again when needed, because a knight can stop
 * being a valid target between two steps. The wizard and the haybale share KnightChainPushBack,
 * which clears a cell by pushing back the knights in its row.
 */
#include "Hazards.h"

#include "Buffs.h"
#include "GameObject.h"
#include "Knights.h"
#include "MonsterTurns.h"
#include "Monsters.h"
#include "ObjectAnim.h"
#include "ObjectCombat.h"
#include "ObjectDraw.h"
#include "Projectiles.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/BoardServices.h"
#include "code/GameAssets.h"
#include "math/Rand.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Texture.h"
#include "sound/Sound.h"

constexpr int HAZARD_BASE_DAMAGE = 24;
constexpr float SWALLIGATOR_DEATH_SPEED = 0.8f;
constexpr int WIZARD_THROW_CHANCE = 50;
constexpr int WIZARD_HOLD_COMBAT_END = 100;
// The summon timer starts at 130. Knights are pushed when it reads exactly 100 and the leaf
// monsters appear once it is down to 0, so WIZARD_PUSH_AT must stay between 0 and this value.
constexpr int WIZARD_SUMMON_STEPS = 130;
constexpr int WIZARD_PUSH_AT = 100;
constexpr Vec2 TURTLE_RETICLE_OFFSET = {0.0f, -49.0f};
constexpr float TURTLE_HIDE_UP_SPEED = 2.0f;
constexpr int TURTLE_SHAKE_STEPS = 10;
constexpr Vec2 TURTLE_SHAKE = {0.0f, 2.0f};
constexpr RectF TURTLE_PICK_RECT = {-35.0f, -120.0f, 70.0f, 10.0f};
constexpr RectF HAYBALE_PICK_RECT = {-88.0f, -138.0f, 88.0f, 25.0f};
constexpr RectF HAYBALE_DRAW_RECT = {0.0f, 20.0f, 0.0f, 20.0f};
constexpr int HAYBALE_ALIGNMENT = 8;
constexpr RectF CROW_PICK_RECT = {-62.0f, -75.0f, 62.0f, 25.0f};
constexpr int WARNING_ICON_ALIGNMENT = 5;
// The cells in front of the sleeping wizard it clears and fills with leaf monsters, in order.
static constexpr Vec3I kWizardFront[] = {{-1, 0, -1}, {-1, 0, 0}, {-1, 0, 1}};
// What a dying swalligator sheds.
static constexpr int kSwalligatorDeathBuffs[] = {BUFF_FROZEN, BUFF_CHILLED, BUFF_STUNNED,
                                                 BUFF_POISON, BUFF_BURN,   BUFF_VULNERABLE};

// A swallowed knight is still found by IterateNextKnight but does not count as standing.
static int sCountKnightsStanding()
{
    int count = 0;
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
        count += BuffHas(pKnight, BUFF_SWALLOWED) ? 0 : 1;
    return count;
}

// ---- Swalligator ----

void SwalligatorInit(GameObject* pSwalligator)
{
    MonsterInit(pSwalligator);
}

// The knight it means to swallow: the one it aimed at while that one can still be taken, else a
// knight in reach. The last knight standing is never swallowed: only the one it holds counts as
// its own when no other stands (an empty aim holds nobody).
static GameObject* sPickVictim(GameObject* pSwalligator, DataId* pId)
{
    bool holdsIt = *pId != DATAID_NULL && pSwalligator->mSwallowedId == *pId;
    // With two knights standing one may be swallowed; with one left the count is 1, so the aim is
    // cleared and nobody is picked. Both callers pass mTargetId itself, so whatever is written
    // through pId becomes the monster's aim.
    if (sCountKnightsStanding() <= 1 && !holdsIt)
    {
        *pId = DATAID_NULL;
        return nullptr;
    }
    GameObject* pVictim = GameObjectTryToGet(*pId);
    if (pVictim != nullptr && IsTargetable(pVictim))
        return pVictim;
    pVictim = MonsterFindTarget(pSwalligator);
    *pId = pVictim != nullptr ? GameObjectGetId(pVictim) : DATAID_NULL;
    return pVictim;
}

// Swallows when there is a victim and the belly is empty, otherwise makes a basic attack, with its
// own animation when full. The pick comes first, so mTargetId is brought up to date even for a
// full swalligator.
bool SwalligatorActionStart(GameObject* pSwalligator)
{
    GameObject* pVictim = sPickVictim(pSwalligator, &pSwalligator->mTargetId);
    if (pVictim == nullptr || pSwalligator->mSwalligatorFull)
        return MonsterStartBasicAttack(pSwalligator, pSwalligator->mSwalligatorFull ? "basic_attack_full"
                                                                                  : "basic_attack");
    pSwalligator->mState = GOSTATE_SWALLIGATOR_SWALLOW;
    pSwalligator->mTargetId = GameObjectGetId(pVictim);
    ObjAnimPlay(pSwalligator, "special_attack", 1.0f);
    SoundPlay(gSnd_sound_new_swallowgator_attack);
    return true;
}

// The swallow takes effect at the animation's contact event, not when the action starts. The
// victim is picked again at that moment, since the knight aimed at may no longer be targetable or
// another may have been swallowed meanwhile. If nobody can be taken, the animation simply plays
// out.
static void sSwallowUpdate(GameObject* pSwalligator)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pSwalligator);
    bool contact = pFlanim != nullptr && FlanimEventTriggered(pFlanim, "contact");
    if (contact && !pSwalligator->mSwalligatorFull)
    {
        if (GameObject* pVictim = sPickVictim(pSwalligator, &pSwalligator->mTargetId))
        {
            BuffApply(pVictim, BUFF_SWALLOWED, -1);
            // SwalligatorDie finds the knight to release through this id; sPickVictim has already
            // put the victim's id in mTargetId.
            pSwalligator->mSwallowedId = pSwalligator->mTargetId;
            pSwalligator->mSwalligatorFull = 1;
            ObjAnimSetIdle(pSwalligator, "idle_full", 1.0f);
        }
    }
    else if (ObjAnimIsDone(pSwalligator))
    {
        MonsterIdleOrReady(pSwalligator);
        // Defeat is tested only after the attack animation has ended, not at contact.
        if (sCountKnightsStanding() == 0)
            gBoard->StartDefeat();
    }
}

void SwalligatorUpdate(GameObject* pSwalligator)
{
    if (pSwalligator->mState == GOSTATE_SWALLIGATOR_SWALLOW)
        sSwallowUpdate(pSwalligator);
    else
        MonsterDefaultUpdate(pSwalligator);
    ObjAnimUpdate(pSwalligator);
}

void SwalligatorDie(GameObject* pSwalligator)
{
    // The swallowed buff must come off here, or the knight would go on being left out of the count
    // of those standing. When nobody is held the lookup gives null and nothing is released.
    if (GameObject* pHeld = GameObjectTryToGet(pSwalligator->mSwallowedId))
        BuffRemove(pHeld, BUFF_SWALLOWED);
    for (int buff : kSwalligatorDeathBuffs)
        BuffRemove(pSwalligator, buff);
    pSwalligator->mState = GOSTATE_DEATH;
    ObjAnimPlay(pSwalligator, "death", SWALLIGATOR_DEATH_SPEED);
    SoundPlay(gSnd_sound_new_swallowgator_death);
}

// ---- Chained push-back ----

static GameObject* sKnightInCombatOn(CombatPlace place)
{
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        if (IsInCombatZone(pKnight) && CombatPlaceEquals(GameObjectGetCombatPlace(pKnight), place))
            return pKnight;
    }
    return nullptr;
}

// Frees a cell by pushing its knight one column towards -x, after first freeing the cell behind in
// the same way. Answers true when the cell was empty or its knight was pushed. The answer from
// behind is known before anyone moves, so either the whole chain moves or nobody does.
bool KnightChainPushBack(CombatPlace place)
{
    GameObject* pKnight = sKnightInCombatOn(place);
    if (pKnight == nullptr)
        return true;
    CombatPlace behind = CombatPlaceOffset(place, -1, 0, 0);
    CombatPlace origin = RoomLocalToCombatPlace(Vec3I{0, 0, 0}, gBoard->GetRoomInstance(gBoard->mCurrentRoomID));
    // The last column a knight may be pushed into is one before the room's origin. With the origin
    // at x 5, knights on 6 and 5 move to 5 and 4; with a third on 4, its cell behind would be 3,
    // so all three stay.
    if (behind.mCoord.x < origin.mCoord.x - 1 || !KnightChainPushBack(behind))
        return false;
    // The recursion has already moved the knight behind, so the rearmost goes first and no two
    // share a cell.
    DefaultKnightPushBack(pKnight);
    return true;
}

// ---- Sleeping wizard ----

void SleepingWizardInit(GameObject* pWizard)
{
    pWizard->mState = GOSTATE_READY;
    // sWizardThrow hands this base damage on to the fireball.
    pWizard->mBaseDamage = HAZARD_BASE_DAMAGE;
    MonsterSetBody(pWizard, gFla_monster_wizard_wizard, "asleep");
}

// Answers false, with nothing thrown, when there is no target. The fireball is aimed at the
// target's cell, not at the knight, and carries its own copy of the wizard's attack numbers.
static bool sWizardThrow(GameObject* pWizard)
{
    GameObject* pTarget = MonsterFindTarget(pWizard);
    if (pTarget == nullptr)
        return false;
    SoundPlay(gSnd_sound_new_fireball_throw);
    GameObject* pFireball = gBoard->CreateObject(GO_PROJECTILE, PROJECTILE_FIREBALL, 0);
    ProjectileAimAtPlace(pFireball, GameObjectGetCombatPlace(pTarget), pWizard, SIDE_KNIGHTS);
    pFireball->mDrawLayer += PROJECTILE_LAYER_ABOVE_SHOOTER;
    pFireball->mAttackPower = pWizard->GetAttackPower();
    pFireball->mBaseDamage = pWizard->mBaseDamage;
    pWizard->mState = GOSTATE_READY;
    // The wizard is ready again at once while the fireball is still on its way, so the end of
    // combat is held back separately.
    gBoard->HoldCombatEnd(WIZARD_HOLD_COMBAT_END);
    return true;
}

// A failed roll throws the fireball and a successful one starts the summon; at 50 percent both are
// equally likely. The summon needs no target, so only the throw can answer false.
bool SleepingWizardActionStart(GameObject* pWizard)
{
    if (!RandPercent(WIZARD_THROW_CHANCE))
        return sWizardThrow(pWizard);
    pWizard->mState = GOSTATE_SLEEPING_WIZARD_SUMMON;
    pWizard->mStateTimer = WIZARD_SUMMON_STEPS;
    return true;
}

// The knights in front are pushed back first, then leaf monsters fill the cells left free.
static void sWizardSummonUpdate(GameObject* pWizard)
{
    CombatPlace here = GameObjectGetCombatPlace(pWizard);
    // The test is for equality, so the push happens on the one timer value and is not repeated on
    // later steps.
    if (pWizard->mStateTimer == WIZARD_PUSH_AT)
    {
        for (Vec3I offset : kWizardFront)
            KnightChainPushBack(CombatPlace{here.mCoord + offset});
    }
    if (pWizard->mStateTimer > 0)
        return;
    // A wizard on (6, 0, 1) fills (5, 0, 0), (5, 0, 1) and (5, 0, 2). A cell whose knight could
    // not be pushed back is still taken and gets no leaf monster.
    for (Vec3I offset : kWizardFront)
    {
        CombatPlace cell = CombatPlace{here.mCoord + offset};
        if (!IsCombatSlotEmpty(pWizard->mZone, cell))
            continue;
        GameObject* pLeaf = gBoard->CreateMonsterInCombatPlace(GO_LEAF_MONSTER, 0, MONSTER_TYPE_NORMAL, 1.0f,
                                                               pWizard->mMonsterLevel, cell, pWizard->mRoomInstanceId,
                                                               pWizard->mZone);
        // Counted as having acted, so the newcomer does not also act in the turn it appears.
        pLeaf->mHasActed = 1;
    }
    pWizard->mState = GOSTATE_READY;
}

void SleepingWizardUpdate(GameObject* pWizard)
{
    if (pWizard->mState == GOSTATE_SLEEPING_WIZARD_SUMMON)
        sWizardSummonUpdate(pWizard);
    else
        MonsterDefaultUpdate(pWizard);
    ObjAnimUpdate(pWizard);
}

// ---- Turtle ----

void TurtleInit(GameObject* pTurtle)
{
    pTurtle->mPickRect = TURTLE_PICK_RECT;
    MonsterInit(pTurtle);
}

// Only in the knights' half, beside a knight, and not too soon after a tap brought it out.
static bool sTurtleMayHide(const GameObject* pTurtle)
{
    // A stunned or frozen turtle stays out too. The wait runs from mTurtleTapTime, which
    // TurtleClick sets.
    return gBoard->mKnightsHalf && IsNextToAKnight(pTurtle) &&
           GameGetTicks() - pTurtle->mTurtleTapTime >= TURTLE_HIDE_AGAIN_STEPS && !BuffHas(pTurtle, BUFF_STUNNED) &&
           !BuffHas(pTurtle, BUFF_FROZEN);
}

static void sTurtleHide(GameObject* pTurtle)
{
    pTurtle->mState = GOSTATE_TURTLE_HIDING;
    ObjAnimPlay(pTurtle, "hide_down", 1.0f);
    ObjAnimSetIdle(pTurtle, "hide_idle", 1.0f);
    pTurtle->AttachParticle(0, gPrt_particle_tap_reticle, TURTLE_RETICLE_OFFSET);
}

void TurtleUpdate(GameObject* pTurtle)
{
    // The reticle goes here whichever way the turtle left hiding, by a tap or by its own attack.
    // This comes before sTurtleHide, so a reticle attached in this same step is kept.
    if (pTurtle->mState != GOSTATE_TURTLE_HIDING)
        AttachmentDestroyByParticleAsset(&pTurtle->mAttachments[0], gPrt_particle_tap_reticle);
    if (pTurtle->mState == GOSTATE_READY && sTurtleMayHide(pTurtle))
        sTurtleHide(pTurtle);
    // The state is read again because sTurtleHide may just have changed it; a hiding turtle gets
    // no default update.
    if (pTurtle->mState != GOSTATE_TURTLE_HIDING)
        MonsterDefaultUpdate(pTurtle);
    ObjAnimUpdate(pTurtle);
}

// The tap has no point of its own here: the impact shows at the turtle.
void TurtleClick(GameObject* pTurtle)
{
    if (pTurtle->mState != GOSTATE_TURTLE_HIDING)
        return;
    pTurtle->mState = GOSTATE_READY;
    ObjAnimPlay(pTurtle, "hide_up", TURTLE_HIDE_UP_SPEED);
    ObjAnimSetIdle(pTurtle, "idle", 1.0f);
    gBoard->CreateParticle(pTurtle->mPosition, pTurtle->GetSortKey() + 1, gPrt_particle_impact);
    SoundPlay(gSnd_sound_new_shield_metal_hit_big);
    // Without this time the turtle, now ready, could hide again on its next update.
    pTurtle->mTurtleTapTime = GameGetTicks();
    gBoard->ShakeCamera(TURTLE_SHAKE_STEPS, TURTLE_SHAKE_STEPS, TURTLE_SHAKE);
}

// A hiding turtle comes out first and its attack is queued behind that animation; one already out
// attacks directly. Without a target it answers false and a hiding turtle stays hidden.
bool TurtleActionStart(GameObject* pTurtle)
{
    GameObject* pTarget = MonsterFindTarget(pTurtle);
    if (pTarget == nullptr)
        return false;
    if (pTurtle->mState == GOSTATE_TURTLE_HIDING)
    {
        ObjAnimPlay(pTurtle, "hide_up", 1.0f);
        ObjAnimQueue(pTurtle, "basic_attack", 1.0f);
    }
    else
        ObjAnimPlay(pTurtle, "basic_attack", 1.0f);
    pTurtle->mMonsterTargetId = GameObjectGetId(pTarget);
    pTurtle->mState = GOSTATE_MONSTER_BASIC_ATTACK;
    return true;
}

// ---- Haybale, crow and warning icon ----

void HaybaleInit(GameObject* pHaybale)
{
    pHaybale->mPickRect = HAYBALE_PICK_RECT;
}

// A knight it rolls into is pushed back with its row and takes the hit, even when the row is
// against the grid's edge and nobody moves.
void HaybaleUpdate(GameObject* pHaybale)
{
    // The haybale moves before its cell is worked out, so knights are tested against the cell it
    // has just reached.
    pHaybale->mPosition.x -= HAYBALE_ROLL_SPEED;
    CombatPlace place = GameObjectGetCombatPlace(pHaybale);
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        if (!IsTargetable(pKnight) || !IsInCombatZone(pKnight) ||
            !CombatPlaceEquals(GameObjectGetCombatPlace(pKnight), place))
            continue;
        KnightChainPushBack(place);
        pKnight->TakeDamage(pHaybale, 1.0f, HAYBALE_DAMAGE, DAMAGE_SCRIPTED, NextDamageId());
        // One haybale hits one knight at most: the loop ends here, and those behind are pushed but
        // not hurt. Removal is only flagged, so the object can still be read below.
        pHaybale->mRemove = 1;
        break;
    }
    if (pHaybale->mPosition.x < 0.0f)
        pHaybale->mRemove = 1;
}

// The unnamed int is the draw pass that the mDraw signature asks for; the sprite does not depend
// on it.
void HaybaleDraw(GameObject* pHaybale, int)
{
    ObjDrawSpriteAligned(pHaybale, gTex_haybale, HAYBALE_DRAW_RECT, HAYBALE_ALIGNMENT);
}

void CrowInit(GameObject* pCrow)
{
    pCrow->mPickRect = CROW_PICK_RECT;
    MonsterSetBody(pCrow, gFla_monster_bat_bat, "idle");
}

// The crow has no states of its own; only its animation runs.
void CrowUpdate(GameObject* pCrow)
{
    ObjAnimUpdate(pCrow);
}

void CrowDraw(GameObject* pCrow, int)
{
    GameObjectDrawFlanimBody(pCrow);
}

void WarningIconDraw(GameObject* pIcon, int)
{
    ObjDrawSpriteAligned(pIcon, gTex_warning_icon, RectF{}, WARNING_ICON_ALIGNMENT);
}

// Only the x0, y0 corner of the aligned rect is used, as the sprite's offset from the object. Both
// callers pass a rect without size, which acts as a single anchor point: (0, 20) for the haybale
// and (0, 0) for the warning icon.
void ObjDrawSpriteAligned(GameObject* pObject, XAsset* pTexture, RectF rect, int alignment)
{
    RectF placed = RectAlign(rect, TextureGetSize(pTexture), alignment);
    ObjDrawSprite(pObject, pTexture, placed.x0, placed.y0);
}
