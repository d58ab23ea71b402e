/*
 * Decides how each object type behaves: a table indexed by the type number holds the type's name,
 * its function pointers and a few constants. Shared code asks GameObjectTypeGet for the row of an
 * object's mObjectType and calls what that row names, so a type gains behaviour by filling in its
 * row. The small functions ahead of the table are hooks for those rows: tap tests, health-bar
 * anchors and adapters for combat reactions. Rows can be exchanged at run time through
 * GameObjectTypeReplace, so a type's behaviour is not fixed for the whole run.
 */
#include "GameObjectTypes.h"

#include "Bats.h"
#include "EffectObjects.h"
#include "GameObject.h"
#include "Hazards.h"
#include "ItemPickups.h"
#include "Knights.h"
#include "LeafMonster.h"
#include "MonsterActions.h"
#include "MonsterDraw.h"
#include "MonsterTurns.h"
#include "Monsters.h"
#include "ObjectCombat.h"
#include "ObjectDeath.h"
#include "ObjectDraw.h"
#include "Oozes.h"
#include "Projectiles.h"
#include "RoomProps.h"
#include "StarBoss.h"
#include "Treasure.h"

#include "code/Board.h"
#include "core/XAssert.h"

// ---- Taps ----

constexpr int GOSTATE_BAT2_THREATEN = 46;
// Upper end of the range that sClickBat accepts. The test goes by number, so a new bat state
// placed between 46 and 50 would be tappable too.
constexpr int GOSTATE_BAT2_RISE = 50;

// For types that take taps in whatever state they are: candy egg, warning icon, haybale and cloud
// platform. A row without a tap test is the opposite case, as IsClickable then answers false
// unless the object is in the turtle's hiding state.
static bool sClickAlways(const GameObject*)
{
    return true;
}

// Used by the vase, the pedestal and the gorb rat. Leaving GOSTATE_NORMAL for any other state ends
// the tapping until the state is set back.
static bool sClickAtRest(const GameObject* pObject)
{
    return pObject->mState == GOSTATE_NORMAL;
}

// The row serves the whole clutter type, of which only herbs react to a tap, so being at rest is
// not enough. The player's ability to gather is asked at each test, so a change in it takes effect
// without touching the object.
static bool sClickHerb(const GameObject* pObject)
{
    return pObject->mState == GOSTATE_NORMAL && pObject->IsHerb() && PlayerCanGatherHerbs();
}

static bool sClickCrow(const GameObject* pObject)
{
    return pObject->mCrowClickable;
}

static bool sClickBat(const GameObject* pObject)
{
    // Both ends count: states 46 to 50 accept a tap, while GOSTATE_BAT2_FLY_AWAY, 51, falls just
    // outside, so a bat that is leaving can no longer be tapped.
    return pObject->mState >= GOSTATE_BAT2_THREATEN && pObject->mState <= GOSTATE_BAT2_RISE;
}

static bool sClickWell(const GameObject* pObject)
{
    // The flag starts at zero, so a new well can be tapped; once set, it blocks further taps.
    return !pObject->mWellUsed;
}

// Items wait to be tapped until they fly off; a beaten party taps nothing.
static bool sClickItem(const GameObject* pObject)
{
    return gBoard->mState != BOARD_STATE_DEFEAT && !pObject->IsGorbFlyingToScore();
}

static bool sClickChest(const GameObject* pObject)
{
    // The two conditions cover different times: the state blocks taps while the chest is landing,
    // and the flag blocks them after opening, whatever state follows.
    return !pObject->mChestOpened && pObject->mState != GOSTATE_CHEST_LANDING;
}

// ---- Health-bar anchors ----

static Vec2 sAnchorScarecrow(const GameObject*)
{
    // Up is negative y, as in DIR_UP, so a larger magnitude lifts the bar: 175 here puts it higher
    // than the bat's 50.
    return Vec2{0.0f, -175.0f};
}

static Vec2 sAnchorBarrel(const GameObject*)
{
    return Vec2{0.0f, -115.0f};
}

static Vec2 sAnchorBat(const GameObject*)
{
    return Vec2{0.0f, -50.0f};
}

static Vec2 sAnchorSkeleton(const GameObject*)
{
    return Vec2{0.0f, -123.0f};
}

static Vec2 sAnchorSkeletonKing(const GameObject* pKing)
{
    // The height follows mScale so that the bar clears an enlarged king: at scale 1 it sits at y
    // -128, at 1.3 at -166.4. The other anchors do not read the scale.
    return Vec2{0.0f, -128.0f} * pKing->mScale;
}

static Vec2 sAnchorTurtle(const GameObject*)
{
    return Vec2{0.0f, -110.0f};
}

static Vec2 sAnchorSpearOrc(const GameObject* pOrc)
{
    // The flag is read at each call, so the bar drops by 11 units, from -139 to -128, once the
    // spear is gone.
    return Vec2{0.0f, pOrc->mHasSpear ? -139.0f : -128.0f};
}

static Vec2 sAnchorOgre(const GameObject*)
{
    return Vec2{40.0f, -128.0f};
}

// ---- Combat hooks ----

static void sShieldSkeletonShatter(GameObject* pSkeleton)
{
    // The mOnSmashed hook hands over the object alone, while ShieldSkeletonLoseShield takes a
    // second argument, which this adapter fills in. SpearOrcDropSpear fits the hook as it is and
    // stands in its row directly.
    ShieldSkeletonLoseShield(pSkeleton, true);
}

static void sPunchingBagHit(GameObject* pBag, int damage)
{
    // A hit that comes to 0 damage passes without an answer.
    if (damage > 0)
        PunchingBagStrikeBack(pBag);
}

// ---- The rows ----

constexpr float BLOB_SHADOW_LARGE = 1.5f;

// The five knights share one row and differ in it only by name, so any difference in behaviour has
// to be made inside the called functions, from the object's type. An edit here changes all five.
#define KNIGHT_ROW(name)                                                                                       \
    {.mName = name,                                                                                            \
     .mInit = KnightInit,                                                                                      \
     .mUpdate = KnightUpdate,                                                                                  \
     .mDraw = KnightDraw,                                                                                      \
     .mDrawShadow = GameObjectDrawFlanimShadow,                                                                \
     .mShadowPass = SHADOW_PASS_ALWAYS,                                                                        \
     .mOnZeroHealth = KnightAtZeroHealth}

// Rows are found by position alone: each must stand at the index equal to its enum value, and the
// name plays no part in the lookup. Leaving out the GO_BAT2 row, for instance, would make type 7 a
// gorb, shift every later type and still compile, with a default-filled row at the end. Within a
// row the designators must follow the order in which GameObjectTypeRow declares its members. A
// member left out keeps its default, so lightning, which names only mDraw, has no update of its
// own. The table is not const because GameObjectTypeReplace writes to it.
static GameObjectTypeRow sTypeRows[GO_TYPE_COUNT] = {
    {.mName = "GO_NONE", .mValid = false},
    KNIGHT_ROW("GO_KNIGHT_DAGGER"),
    KNIGHT_ROW("GO_KNIGHT_SHIELD"),
    KNIGHT_ROW("GO_KNIGHT_SWORD"),
    KNIGHT_ROW("GO_KNIGHT_HAMMER"),
    KNIGHT_ROW("GO_KNIGHT_HEAL"),
    // Made at a run start when a save holds an item in slot 24; it has no behaviour.
    {.mName = "GO_RESERVED_6", .mDrawShadow = GameObjectDrawFlanimShadow, .mShadowPass = SHADOW_PASS_ALWAYS},
    {.mName = "GO_BAT2",
     .mInit = BatInit,
     .mUpdate = Bat2Update,
     .mDraw = BatDraw,
     .mDrawShadow = GameObjectDrawFlanimShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mIsClickable = sClickBat,
     .mHealthBarAnchor = sAnchorBat,
     .mDeathBurst = DEATH_BURST_CENTRED,
     .mDropsTreasure = false},
    {.mName = "GO_GORB",
     .mInit = GorbInit,
     .mUpdate = GorbUpdate,
     .mDraw = GorbDraw,
     .mDrawShadow = GameObjectDrawItemShadow,
     .mShadowPass = SHADOW_PASS_ITEM_ON_GROUND,
     .mIsClickable = sClickItem},
    {.mName = "GO_GORB_BOX",
     .mInit = GorbBoxInit,
     .mUpdate = GorbBoxUpdate,
     .mDraw = GorbBoxDraw,
     .mDrawShadow = GameObjectDrawItemShadow,
     .mShadowPass = SHADOW_PASS_ITEM_ON_GROUND,
     .mIsClickable = sClickItem},
    {.mName = "GO_GORB_SPAWNER", .mInit = GorbSpawnerInit, .mUpdate = GorbSpawnerUpdate},
    {.mName = "GO_CANDY_EGG",
     .mInit = CandyEggInit,
     .mUpdate = CandyEggUpdate,
     .mDraw = CandyEggDraw,
     .mDrawShadow = GameObjectDrawItemShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mIsClickable = sClickAlways},
    {.mName = "GO_CHEST",
     .mInit = ChestInit,
     .mUpdate = ChestUpdate,
     .mDraw = ChestDraw,
     .mIsClickable = sClickChest},
    {.mName = "GO_PROJECTILE",
     .mInit = ProjectileInit,
     .mUpdate = ProjectileUpdate,
     .mDraw = ProjectileDraw, .mDrawShadow = GameObjectDrawBlobShadow, .mShadowPass = SHADOW_PASS_ALWAYS},
    {.mName = "GO_PROJECTILE_ARC",
     .mInit = ProjectileInit,
     .mUpdate = ProjectileArcUpdate,
     .mDraw = ProjectileDraw, .mDrawShadow = GameObjectDrawBlobShadow, .mShadowPass = SHADOW_PASS_ALWAYS},
    {.mName = "GO_PROJECTILE2",
     .mInit = Projectile2Init,
     .mUpdate = Projectile2Update,
     .mDraw = Projectile2Draw, .mDrawShadow = GameObjectDrawBlobShadow, .mShadowPass = SHADOW_PASS_ALWAYS},
    {.mName = "GO_FLOATING_TEXT", .mInit = FloatingTextInit, .mUpdate = FloatingTextUpdate, .mDraw = FloatingTextDraw},
    {.mName = "GO_LINKED_EFFECT", .mInit = LinkedEffectInit, .mUpdate = LinkedEffectUpdate},
    {.mName = "GO_SUMMON_SMOKE", .mDraw = SummonSmokeDraw},
    {.mName = "GO_LIGHTNING", .mDraw = LightningDraw},
    {.mName = "GO_CLUTTER",
     .mInit = ClutterInit,
     .mUpdate = ClutterUpdate,
     .mDraw = ClutterDraw,
     .mShadowPass = SHADOW_PASS_ALWAYS, .mIsClickable = sClickHerb},
    {.mName = "GO_BARREL",
     .mInit = BarrelInit,
     .mDraw = BarrelDraw,
     .mHealthBarAnchor = sAnchorBarrel,
     .mOnDie = BarrelBreak,
     .mDeathBurst = DEATH_BURST_NONE,
     .mDropsTreasure = false},
    {.mName = "GO_SKELETON",
     .mInit = MonsterInit,
     .mUpdate = MonsterUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawFlanimShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mBlobShadowScale = BLOB_SHADOW_LARGE,
     .mHealthBarAnchor = sAnchorSkeleton,
     .mOnHitTaken = SkeletonHitReaction},
    {.mName = "GO_SKELETON_ARCHER",
     .mInit = MonsterInit,
     .mUpdate = ArcherUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawFlanimShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mBlobShadowScale = BLOB_SHADOW_LARGE,
     .mHealthBarAnchor = sAnchorSkeleton},
    {.mName = "GO_SKELETON_SHIELD",
     .mInit = MonsterInit,
     .mUpdate = MonsterUpdate,
     .mDraw = ShieldSkeletonDraw,
     .mDrawShadow = GameObjectDrawFlanimShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mHealthBarAnchor = sAnchorSkeleton,
     .mOnSmashed = sShieldSkeletonShatter},
    {.mName = "GO_SKELETON_KING",
     .mInit = MonsterInit,
     .mUpdate = SkeletonKingUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawFlanimShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mHealthBarAnchor = sAnchorSkeletonKing,
     .mOnDie = SkeletonKingDie},
    {.mName = "GO_STAR_WUBBET",
     .mInit = StarWubbetInit,
     .mUpdate = StarWubbetUpdate,
     .mDraw = StarWubbetDraw,
     .mShadowPass = SHADOW_PASS_ALWAYS},
    {.mName = "GO_SCARECROW",
     .mInit = SleepingWizardInit,
     .mUpdate = SleepingWizardUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawFlanimShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mHealthBarAnchor = sAnchorScarecrow},
    {.mName = "GO_WARNING_ICON", .mDraw = WarningIconDraw, .mIsClickable = sClickAlways},
    {.mName = "GO_HAYBALE",
     .mInit = HaybaleInit,
     .mUpdate = HaybaleUpdate,
     .mDraw = HaybaleDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mIsClickable = sClickAlways},
    {.mName = "GO_CROW",
     .mInit = CrowInit,
     .mUpdate = CrowUpdate,
     .mDraw = CrowDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mIsClickable = sClickCrow},
    {.mName = "GO_PUNCHING_BAG",
     .mInit = MonsterInit,
     .mUpdate = MonsterUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mBlobShadowScale = BLOB_SHADOW_LARGE,
     .mOnHitSurvived = sPunchingBagHit},
    {.mName = "GO_TURTLE",
     .mInit = TurtleInit,
     .mUpdate = TurtleUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mBlobShadowScale = BLOB_SHADOW_LARGE,
     .mHealthBarAnchor = sAnchorTurtle},
    {.mName = "GO_ORC",
     .mInit = MonsterInit,
     .mUpdate = MonsterUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mBlobShadowScale = BLOB_SHADOW_LARGE,
     .mConfetti = CONFETTI_ORC},
    {.mName = "GO_ORC_ARMOR",
     .mInit = MonsterInit,
     .mUpdate = MonsterUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mBlobShadowScale = BLOB_SHADOW_LARGE,
     .mConfetti = CONFETTI_ORC},
    {.mName = "GO_ORC_AXE",
     .mInit = MonsterInit,
     .mUpdate = AxeOrcUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mBlobShadowScale = BLOB_SHADOW_LARGE,
     .mConfetti = CONFETTI_ORC},
    {.mName = "GO_ORC_SPEAR",
     .mInit = MonsterInit,
     .mUpdate = SpearOrcUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mBlobShadowScale = BLOB_SHADOW_LARGE,
     .mHealthBarAnchor = sAnchorSpearOrc,
     .mOnSmashed = SpearOrcDropSpear,
     .mConfetti = CONFETTI_ORC},
    {.mName = "GO_BAT_GUY",
     .mInit = BatGuyInit,
     .mUpdate = BatGuyUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mBlobShadowScale = BLOB_SHADOW_LARGE,
     .mFlanimScale = 1.0f},
    {.mName = "GO_ORC_WITCH",
     .mInit = MonsterInit,
     .mUpdate = WitchOrcUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mConfetti = CONFETTI_ORC},
    {.mName = "GO_OGRE",
     .mInit = MonsterInit,
     .mUpdate = OgreUpdate,
     .mDraw = OgreDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mHealthBarAnchor = sAnchorOgre},
    {.mName = "GO_SNAKEDEUSA",
     .mInit = MonsterInit,
     .mUpdate = SnakedeusaUpdate,
     .mDraw = SnakedeusaDraw, .mDrawShadow = GameObjectDrawBlobShadow, .mShadowPass = SHADOW_PASS_ALWAYS},
    {.mName = "GO_SWALLIGATOR",
     .mInit = SwalligatorInit,
     .mUpdate = SwalligatorUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawFlanimShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mHitFlashLowered = true,
     .mOnDie = SwalligatorDie,
     .mConfetti = CONFETTI_SWALLIGATOR},
    {.mName = "GO_OOZE",
     .mInit = OozeInit,
     .mUpdate = OozeUpdate,
     .mDraw = OozeDraw,
     .mOnZeroHealth = OozeAtZeroHealth,
     .mKnockedUp = true,
     .mConfetti = CONFETTI_OOZE},
    {.mName = "GO_OOZLING",
     .mInit = OozlingInit,
     .mUpdate = OozlingUpdate,
     .mDraw = OozlingDraw,
     .mDrawShadow = OozlingDrawShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mIsClickable = OozlingIsTappable,
     .mOnDie = OozeOozlingLost,
     .mConfetti = CONFETTI_OOZE},
    {.mName = "GO_OOZE_POISON",
     .mInit = OozeInit,
     .mUpdate = OozeUpdate,
     .mDraw = OozeDraw,
     .mOnZeroHealth = OozeAtZeroHealth,
     .mKnockedUp = true,
     .mConfetti = CONFETTI_OOZE},
    {.mName = "GO_OOZLING_POISON",
     .mInit = OozlingInit,
     .mUpdate = OozlingUpdate,
     .mDraw = OozlingDraw,
     .mIsClickable = OozlingIsTappable,
     .mConfetti = CONFETTI_OOZE},
    {.mName = "GO_LEAF_MONSTER",
     .mInit = LeafMonsterInit,
     .mUpdate = LeafMonsterUpdate,
     .mDraw = LeafMonsterDraw, .mDrawShadow = GameObjectDrawBlobShadow, .mShadowPass = SHADOW_PASS_ALWAYS},
    {.mName = "GO_BUNNY",
     .mInit = MonsterInit,
     .mUpdate = BunnyUpdate,
     .mDraw = BunnyDraw, .mDrawShadow = GameObjectDrawBlobShadow, .mShadowPass = SHADOW_PASS_ALWAYS},
    {.mName = "GO_ORC_WIZARD",
     .mInit = MonsterInit,
     .mUpdate = WizardOrcUpdate,
     .mDraw = MonsterDraw,
     .mDrawShadow = GameObjectDrawBlobShadow,
     .mShadowPass = SHADOW_PASS_ALWAYS,
     .mConfetti = CONFETTI_ORC},
    {.mName = "GO_VASE", .mInit = VaseInit, .mDraw = VaseDraw, .mDrawShadow = GameObjectDrawBlobShadow, .mIsClickable = sClickAtRest},
    {.mName = "GO_PEDESTAL", .mInit = PedestalInit, .mDraw = PedestalDraw, .mIsClickable = sClickAtRest},
    {.mName = "GO_DECORATION",
     .mUpdate = DecorationUpdate,
     .mDraw = DecorationDraw,
     .mDrawShadow = DecorationDrawShadow,
     .mShadowPass = SHADOW_PASS_EFFECT_CARRIER,
     .mFlanimScale = 1.0f},
    {.mName = "GO_DAMAGE_CLOUD", .mInit = DamageEffectInit, .mUpdate = DamageCloudUpdate, .mDraw = DamageCloudDraw},
    {.mName = "GO_GORB_RAT",
     .mInit = GorbRatInit,
     .mUpdate = GorbRatUpdate,
     .mDraw = GorbRatDraw,
     .mDrawShadow = GameObjectDrawBlobShadow, .mIsClickable = sClickAtRest},
    {.mName = "GO_PARALLAX", .mDraw = ParallaxObjectDraw},
    {.mName = "GO_NOVA", .mInit = NovaInit, .mUpdate = NovaUpdate, .mDraw = NovaDraw},
    {.mName = "GO_MISSILE", .mInit = MissileInit, .mUpdate = MissileUpdate, .mDraw = MissileDraw},
    {.mName = "GO_CLOUD_PLATFORM", .mInit = CloudPlatformInit, .mDraw = CloudPlatformDraw, .mIsClickable = sClickAlways},
    {.mName = "GO_HEALING_WELL", .mInit = HealingWellInit, .mDraw = HealingWellDraw, .mIsClickable = sClickWell},
};

#undef KNIGHT_ROW

// The reference points into the live table, so it stays valid but shows any later replacement;
// copy the row to keep its present values.
const GameObjectTypeRow& GameObjectTypeGet(int objectType)
{
    // A number outside 0 to 58, such as -1 or 59, is mapped to the GO_NONE row instead of reading
    // beyond the table. The caller can tell by that row's mValid being false.
    bool known = objectType >= 0 && objectType < GO_TYPE_COUNT;
    return sTypeRows[known ? objectType : GO_NONE];
}

// Exchanges a whole row, not single hooks: to change one, copy the current row, edit the copy and
// pass it in, since members left unset hold their defaults. Existing objects are affected too, as
// their update and draw look the row up by type each time. Passing the returned row back restores
// the former behaviour.
GameObjectTypeRow GameObjectTypeReplace(int objectType, const GameObjectTypeRow& row)
{
    // GO_NONE is refused because unknown types land on its row and are recognised by its mValid
    // being false; 59 would lie outside the array.
    XASSERT(objectType > GO_NONE && objectType < GO_TYPE_COUNT);
    // This has to be a copy taken before the assignment, as a reference would show the new
    // contents.
    GameObjectTypeRow replaced = sTypeRows[objectType];
    sTypeRows[objectType] = row;
    return replaced;
}
