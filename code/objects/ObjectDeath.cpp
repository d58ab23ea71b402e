/*
 * Turns a death into its burst, removal and loot, and supplies the coloured puffs of ordinary hits
 * and the candy a beaten party spills. Die runs the type's own hook first, then the burst, the
 * removal mark, DropGorb and the mission count. Loot is launched as GO_GORB objects from its
 * source, while bursts and puffs hang on separate carrier objects. Confetti colours come from
 * tables built once and shared by the particle systems. The run's candy and the tutorial step are
 * kept on gBoard.
 */
#include "ObjectDeath.h"

#include "GameObject.h"
#include "ItemPickups.h"
#include "ObjectCombat.h"
#include "ObjectDraw.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbDrop.h"
#include "code/GorbPower.h"
#include "code/screens/Mission.h"
#include "code/screens/Player.h"
#include "math/Rand.h"
#include "math/Rotation2D.h"
#include "math/Scalar.h"
#include "math/XCurve.h"
#include "render/Particle.h"
#include "sound/Sound.h"

struct ConfettiRgb
{
    int r, g, b, weight;
};

// Indexed by ConfettiSet, so the rows must follow the order of its values. A set added without a
// row here would be filled with zeros.
static constexpr ConfettiRgb kConfettiRgb[CONFETTI_SET_COUNT][CONFETTI_COLOR_COUNT] = {
    {{216, 210, 193, 100}, {170, 170, 159, 100}, {240, 82, 236, 10}, {208, 46, 46, 10}},
    {{224, 194, 11, 100}, {40, 72, 188, 100}, {85, 201, 12, 10}, {210, 55, 118, 10}},
    {{151, 179, 44, 100}, {121, 67, 20, 100}, {43, 159, 85, 10}, {214, 213, 188, 10}},
    {{52, 136, 32, 100}, {33, 96, 35, 100}, {61, 151, 178, 10}, {206, 211, 206, 10}},
};
static constexpr ConfettiRgb kFireRgb[FIRE_COLOR_COUNT] = {
    {255, 108, 0, 100}, {255, 30, 0, 100}, {255, 181, 0, 100}};

constexpr Vec2 DEATH_BURST_OFFSET = {10.0f, -50.0f};
constexpr float DEATH_BURST_BEHIND = 2.0f;
constexpr Vec2 HIT_PUFF_UP_OFFSET = {-50.0f, -45.0f};
constexpr Vec2 HIT_PUFF_DOWN_OFFSET = {-50.0f, -75.0f};
constexpr int32_t ROOM_KIND_BOSS_ALSO = 6;       // the other boss room kind
constexpr int FIRST_LEAGUE_RUN_TYPE = 10;
constexpr int FIRST_DROP_HINT_STEP = 3;
constexpr int FIRST_DROP_HINT_STEPS = 200;
// The test is strictly greater, so a monster with exactly two hearts of health does not count as
// big.
constexpr int BIG_MONSTER_HEALTH = 2 * HEALTH_PER_HEART;   // above this one more berry drops
constexpr int SPILL_MAX_ITEMS = 10;
constexpr int SPILL_CANDY_PER_ITEM = 10;
// 0.7 of a right angle, about 63 degrees to each side of straight up.
constexpr float SPILL_HALF_ANGLE = 0.7f * HALF_PI;
constexpr float SPILL_SPEED = 250.0f;

// ---- Colours ----

static ParticleColor sParticleColor(const ConfettiRgb& rgb)
{
    return ParticleColorFromRgb(rgb.r, rgb.g, rgb.b, rgb.weight);
}

struct ObjectColorTables
{
    ParticleColor mConfetti[CONFETTI_SET_COUNT][CONFETTI_COLOR_COUNT];
    ParticleColor mFire[FIRE_COLOR_COUNT];
};

// Made once, on first use; particle systems keep pointers into them.
static const ObjectColorTables& sColorTables()
{
    // A function-local static is built on the first call and lives until the program ends, which
    // keeps the pointers handed out below valid. The lambda lets the finished tables be const.
    static const ObjectColorTables tables = [] {
        ObjectColorTables built = {};
        for (int set = 0; set < CONFETTI_SET_COUNT; set++)
            for (int i = 0; i < CONFETTI_COLOR_COUNT; i++)
                built.mConfetti[set][i] = sParticleColor(kConfettiRgb[set][i]);
        for (int i = 0; i < FIRE_COLOR_COUNT; i++)
            built.mFire[i] = sParticleColor(kFireRgb[i]);
        return built;
    }();
    return tables;
}

// The set is used directly as an index and must be below CONFETTI_SET_COUNT.
const ParticleColor* GameObjectGetConfettiColors(ConfettiSet set)
{
    return sColorTables().mConfetti[set];
}

const ParticleColor* GameObjectGetFireColors()
{
    return sColorTables().mFire;
}

void GameObjectSetConfettiColors(const GameObject* pObject, ParticleSystem* pSystem)
{
    // Callers pass the result of AttachParticle straight in, so a missing system is simply left
    // alone.
    if (pSystem == nullptr)
        return;
    ConfettiSet set = GameObjectTypeGet(pObject->mObjectType).mConfetti;
    ParticleSetColorArray(pSystem, GameObjectGetConfettiColors(set), CONFETTI_COLOR_COUNT);
}

// ---- Items ----

GameObject* GameObjectLaunchItem(const GorbItem& item, GameObject* pSource)
{
    GameObject* pItem = gBoard->CreateObject(GO_GORB, item.mGorbType, 0);
    pItem->mItem = item;
    GorbLaunchFromObject(pItem, pSource);
    return pItem;
}

GameObject* GameObjectLaunchItemOfType(int itemType, GameObject* pSource)
{
    GorbItem item = {};
    GorbItemInitOfType(itemType, &item);
    return GameObjectLaunchItem(item, pSource);
}

// ---- Bursts ----

// A decoration that only carries particle effects and goes when they end.
static GameObject* sEffectCarrier(const GameObject* pObject, Vec3 position)
{
    GameObject* pCarrier = gBoard->CreateObject(GO_DECORATION, DECORATION_EFFECT_CARRIER, 0);
    pCarrier->mPosition = position;
    // Puts the carrier in the same room instance as the object it stands in for.
    pCarrier->mRoomInstanceId = pObject->mRoomInstanceId;
    return pCarrier;
}

static void sConfettiBurst(GameObject* pObject, Vec2 offset)
{
    // The burst hangs on a carrier because Die may mark the object itself for removal right
    // afterwards. Only the confetti takes the object's colours; the candy burst keeps its own.
    GameObject* pCarrier = sEffectCarrier(pObject, pObject->mPosition + DIR_AWAY * DEATH_BURST_BEHIND);
    GameObjectSetConfettiColors(pObject, pCarrier->AttachParticle(0, gPrt_particle_confetti_death, offset));
    pCarrier->AttachParticle(0, gPrt_particle_candy_death, offset);
}

void GameObjectSpawnHitPuffs(GameObject* pObject)
{
    // Every hit flash asks for puffs, but only monsters and vases give them, so a knight that is
    // hit gets none.
    if (pObject->mSide != SIDE_MONSTERS && pObject->mObjectType != GO_VASE)
        return;
    Vec3 ground = GameObjectGetGroundPos(pObject);
    // One ring goes 2 units in front of the ground point and the other 2 behind it, so the body
    // stands between them.
    GameObject* pFront = sEffectCarrier(pObject, ground + DIR_TOWARD_VIEWER * DEATH_BURST_BEHIND);
    GameObjectSetConfettiColors(pObject,
                                pFront->AttachParticle(0, gPrt_particle_confetti_circle_up, HIT_PUFF_UP_OFFSET));
    GameObject* pBack = sEffectCarrier(pObject, ground + DIR_AWAY * DEATH_BURST_BEHIND);
    GameObjectSetConfettiColors(pObject,
                                pBack->AttachParticle(0, gPrt_particle_confetti_circle_down, HIT_PUFF_DOWN_OFFSET));
}

// ---- Death ----

void BarrelBreak(GameObject* pBarrel)
{
    SoundPlay(gSnd_sound_new_crate_breaking);
    gBoard->CreateParticle(pBarrel->mPosition, pBarrel->GetSortKey() + 1, gPrt_particle_barrel_breaking);
}

// The king's skeletons fall with him.
void SkeletonKingDie(GameObject* pKing)
{
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        // The king himself is left out, so this loop cannot kill him a second time.
        if (pObject != pKing && IsSkeleton(pObject))
            pObject->Kill();
    }
}

void GameObject::Die()
{
    const GameObjectTypeRow& row = GameObjectTypeGet(mObjectType);
    // Runs before the state test below, so a hook that puts the object into GOSTATE_DEATH keeps
    // its body from being removed.
    if (row.mOnDie != nullptr)
        row.mOnDie(this);
    if (row.mDeathBurst != DEATH_BURST_NONE)
        sConfettiBurst(this, row.mDeathBurst == DEATH_BURST_ABOVE ? DEATH_BURST_OFFSET : Vec2{0.0f, 0.0f});
    // A type that plays its own death keeps its body.
    if (mState != GOSTATE_DEATH)
        mRemove = 1;
    StopChannelingSound();
    DropGorb();
    MissionOnObjectKilled(this);
}

// 25 %: 3, else 50 %: 2, else 1, or none on a 30 % roll; a big monster one more in every branch.
static int sManaBerryCount(const GameObject* pObject)
{
    int big = pObject->mHealthTotal > BIG_MONSTER_HEALTH ? 1 : 0;
    int count = 0;
    // Each roll happens only when the one before failed, so the real chances are 25 % for three,
    // 37.5 % for two, 26.25 % for one and 11.25 % for none, before the extra berries.
    if (RandPercent(25))
        count = 3 + big;
    else if (RandPercent(50))
        count = 2 + big;
    else
        count = RandPercent(30) ? big : big + 1;
    if (AnyKnightHasAffix(AFFIX_BERRY) && RandPercent(10))
        count++;
    return count;
}

static bool sLastMonsterOfBossRoom()
{
    int kind = gBoard->GetCurrentRoomKind();
    return (kind == ROOM_KIND_BOSS || kind == ROOM_KIND_BOSS_ALSO) && gBoard->CountRemainingMonsters() == 0;
}

void GameObject::DropGorb()
{
    // This covers the candy and the berries too: a type without treasure drops nothing at all.
    if (!GameObjectTypeGet(mObjectType).mDropsTreasure)
        return;
    SoundPlay(gSnd_sound_new_gorb_flippy);
    GorbItem item = {};
    GorbCreateForDrop(&item, mRoomInstanceId);
    GameObject* pDrop = gBoard->CreateObject(GO_GORB, item.mGorbType, 0);
    pDrop->mItem = item;
    // The flag is only read here, so in this run type each treasure drop restarts the hint until
    // the flag is set.
    if (gBoard->mRunType == FIRST_LEAGUE_RUN_TYPE && !gPlayer->mFirstDropHintDone)
    {
        gBoard->mTutorialStep = FIRST_DROP_HINT_STEP;
        gBoard->mTutorialTimer = FIRST_DROP_HINT_STEPS;
    }
    if (AnyKnightHasAffix(AFFIX_SWEETNESS) && RandPercent(10))
        GameObjectLaunchItemOfType(GORB_CANDY, this);
    GorbLaunchFromObject(pDrop, this);
    // Only the mana berries are held back; the treasure and any extra candy are already on their
    // way.
    if (sLastMonsterOfBossRoom())
        return;
    for (int count = sManaBerryCount(this); count > 0; count--)
        GameObjectLaunchItemOfType(GORB_MANA_BERRIES, this);
}

// ---- A beaten party ----

void KnightSpillCandy(GameObject* pKnight)
{
    SoundPlay(gSnd_sound_new_coin_land);
    // One item for every 10 candy, at most 10 items: 35 candy gives 3, 250 gives 10, and 9 gives
    // none.
    int count = MinInt(SPILL_MAX_ITEMS, gBoard->mRunCandy / SPILL_CANDY_PER_ITEM);
    for (int i = 0; i < count; i++)
    {
        GameObject* pCandy = GameObjectLaunchItemOfType(GORB_CANDY, pKnight);
        // Spreads the items evenly and leaves both edges free, because i + 1 runs from 1 to count
        // out of count + 1. Three items fly at about -31.5, 0 and 31.5 degrees.
        float angle = XCurveEvalFloat(0, count + 1, i + 1, -SPILL_HALF_ANGLE, SPILL_HALF_ANGLE, XCURVE_LINEAR);
        Vec2 v = Rotation2DRotate(Rotation2DFromAngle(angle), Vec2{0.0f, 1.0f}) * SPILL_SPEED;
        // These values replace the launch's own and must follow it, since they are measured from
        // the item's start position. The turned vector gives sideways distance and arc height, so
        // the middle item rises the full 250 while the outer ones go wider and lower.
        pCandy->mStateEndPos.x = pCandy->mStateStartPos.x + v.x;
        pCandy->mStateEndPos.z = pCandy->mStateStartPos.z + RandFloatRange(-20.0f, 20.0f);
        pCandy->mArcHeight = v.y;
        // Both fields get the same number, so the timer starts out equal to the whole move.
        pCandy->mMoveDuration = pCandy->mStateTimer = RandIntRange(60, 80) + 10;
    }
    // Cleared in full, so a remainder too small for an item, such as the 5 of 35, is lost as well.
    gBoard->mRunCandy = 0;
}
