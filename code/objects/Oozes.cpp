/*
 * Runs an ooze that bursts into oozlings and gathers itself again from those that return, and the
 * poison cloud left by a tapped poison one. OozeTrySplit launches one oozling per unit of
 * mOozeSize; each jumps out, waits and crawls back, and is entered on its parent as either back or
 * lost. When the two counts add up to mOozeSize, OozeUpdate re-forms the ooze or lets it die, so
 * an oozling must be counted exactly once. Oozlings look their parent up by id on each update,
 * since it can vanish before them.
 */
#include "Oozes.h"

#include "Buffs.h"
#include "GameObject.h"
#include "MonsterDraw.h"
#include "MonsterTurns.h"
#include "Monsters.h"
#include "ObjectAnim.h"
#include "ObjectCombat.h"
#include "ObjectDeath.h"
#include "ObjectDraw.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/Scalar.h"
#include "math/XCurve.h"
#include "render/Flanim.h"
#include "render/Particle.h"
#include "sound/Sound.h"

constexpr int OOZE_BASE_DAMAGE = 24;
constexpr int OOZE_SMALL_SIZE = 5;
constexpr int OOZE_LARGE_SIZE = 10;
constexpr int OOZE_SPLITS_ABOVE = 2;
constexpr float SPLIT_RADIUS_MIN = 100.0f;
constexpr float SPLIT_RADIUS_MAX = 200.0f;
// The ring of landing points is squeezed into an ellipse: radii of 100 to 200 reach 250 to 500
// units along x but only 40 to 80 along z.
constexpr float SPLIT_SPREAD_X = 2.5f;
constexpr float SPLIT_SPREAD_Z = 0.4f;
constexpr int WAIT_MIN = 180;
constexpr int WAIT_MAX = 220;
constexpr int CRAWL_MIN = 45;
constexpr int CRAWL_MAX = 55;
constexpr float CRAWL_ANIM_RATE = 1.5f;
constexpr RectF OOZLING_PICK_RECT = {-62.0f, -75.0f, 62.0f, -12.0f};
constexpr int TAP_SHAKE_STEPS = 10;
constexpr Vec2 TAP_SHAKE = {0.0f, 2.0f};
constexpr Vec3 REMAINS_OFFSET = {0.0f, 0.0f, -2.0f};
constexpr float CLOUD_REACH = 200.0f;
constexpr int CLOUD_POISON_TURNS = 1;

// Animations by level: 0 and 1, 2 and 3, 4, then 5 and more.
struct OozeAnims
{
    const char* mAttack;
    const char* mIdle;
    const char* mMorph;
};
static constexpr OozeAnims kLevelAnims[] = {
    {"lvl1_attack", "lvl1_idle", "lvl1_morph"},
    {"lvl2_attack", "lvl2_idle", "lvl2_morph"},
    {"lvl3_attack", "lvl3_idle", "lvl3_morph"},
    {"lvl4_attack", "lvl4_idle", "lvl4_morph"},
};

static bool sIsPoison(const GameObject* pObject)
{
    return pObject->mObjectType == GO_OOZE_POISON || pObject->mObjectType == GO_OOZLING_POISON;
}

static XAsset* sFlanim(const GameObject* pObject)
{
    return sIsPoison(pObject) ? gFla_monster_ooze_ooze_poison : gFla_monster_ooze_ooze;
}

// An ooze of the normal type counts one level per oozling, any other type one per two, but at
// least 1. The starting sizes 5 and 10 thus both give level 5; a size of 3 gives 3 or 1.
int OozeLevel(const GameObject* pOoze, int size)
{
    return pOoze->mMonsterType == MONSTER_TYPE_NORMAL ? size : MaxInt(1, size / 2);
}

static const OozeAnims& sAnims(int level)
{
    if (level <= 1)
        return kLevelAnims[0];
    if (level <= 3)
        return kLevelAnims[1];
    return kLevelAnims[level == 4 ? 2 : 3];
}

// Steps of the action it is playing; one for a body without frames to step through.
static int sActionSteps(const GameObject* pObject)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    return pFlanim != nullptr && pFlanim->mStep > 0.0f ? ObjAnimGetDuration(pObject) : 1;
}

// Needs mActionDuration, mStateStartPos and mStateEndPos set beforehand. As mStateTimer falls from
// the duration to 0 the position goes from start to end, so a timer at half the duration puts it
// midway.
static void sSlide(GameObject* pObject)
{
    XCurveEvalVec3(&pObject->mPosition, pObject->mActionDuration, 0, pObject->mStateTimer, pObject->mStateStartPos,
                   pObject->mStateEndPos, XCURVE_LINEAR);
}

// ---- The ooze ----

void OozeInit(GameObject* pOoze)
{
    MonsterDefaultAttackTime(pOoze);
    MonsterInitHealth(pOoze);
    pOoze->SetHealth(pOoze->mHealthTotal);
    pOoze->mBaseDamage = OOZE_BASE_DAMAGE;
    pOoze->mState = GOSTATE_READY;
    // Both starting sizes come out as level 5, which uses the lvl4 set, so the idle's name can be
    // fixed here.
    MonsterSetBody(pOoze, sFlanim(pOoze), "lvl4_idle");
    pOoze->mOozeSize = pOoze->mMonsterType == MONSTER_TYPE_NORMAL ? OOZE_SMALL_SIZE : OOZE_LARGE_SIZE;
}

bool OozeActionStart(GameObject* pOoze)
{
    return MonsterStartBasicAttack(pOoze, sAnims(OozeLevel(pOoze, pOoze->mOozeSize)).mAttack);
}

static void sLaunchOozling(GameObject* pOoze)
{
    Vec2 u = RandUnitVec2();
    float r = RandFloatRange(SPLIT_RADIUS_MIN, SPLIT_RADIUS_MAX);
    Vec3 landing = pOoze->mPosition + Vec3{u.x * SPLIT_SPREAD_X * r, 0.0f, u.y * SPLIT_SPREAD_Z * r};
    int type = sIsPoison(pOoze) ? GO_OOZLING_POISON : GO_OOZLING;
    uint32_t room = pOoze->mRoomInstanceId;
    // The position is passed relative to the room's origin, hence the subtraction. The oozling is
    // made at its landing point and put back on the ooze further down, where its jump starts.
    GameObject* pOozling = gBoard->AddObjectInRoom3(type, 0, room, landing - gBoard->GetRoomWorldOrigin(room));
    pOozling->mState = GOSTATE_OOZLING_JUMP;
    pOozling->mOozeParentId = GameObjectGetId(pOoze);
    ObjAnimPlay(pOozling, "lvl0_jump", 1.0f);
    // Measured after ObjAnimPlay because the jump now playing sets the length; the slide then
    // lasts as long as the animation.
    pOozling->mActionDuration = pOozling->mStateTimer = sActionSteps(pOozling);
    pOozling->mStateStartPos = pOoze->mPosition;
    pOozling->mStateEndPos = landing;
    pOozling->mPosition = pOoze->mPosition;
}

bool OozeTrySplit(GameObject* pOoze)
{
    // Already a puddle: answers yes without launching a second batch or clearing the counts of the
    // first.
    if (pOoze->mState == GOSTATE_OOZE_MORPH)
        return true;
    if (pOoze->mOozeSize <= OOZE_SPLITS_ABOVE)
        return false;
    BuffRemove(pOoze, BUFF_BURN);
    for (int i = 0; i < pOoze->mOozeSize; i++)
        sLaunchOozling(pOoze);
    // mOozeSize keeps its value while the ooze is a puddle; it is the total that these two counts
    // are later compared with.
    pOoze->mOozlingsBack = pOoze->mOozlingsLost = 0;
    ObjAnimStop(pOoze);
    ObjAnimSetIdle(pOoze, "puddle", 1.0f);
    pOoze->mState = GOSTATE_OOZE_MORPH;
    return true;
}

// Every oozling is home or gone: it re-forms from those that came back, halved if any were lost.
static void sOozeReform(GameObject* pOoze)
{
    if (pOoze->mOozlingsBack == 0)
    {
        pOoze->Die();
        return;
    }
    if (pOoze->mOozlingsLost > 0)
    {
        // Dividing before multiplying rounds half the health down to whole hearts: five hearts
        // become two. A total of one heart would round to none, so the next line keeps it at one.
        int halved = pOoze->mHealthTotal / 2 / HEALTH_PER_HEART * HEALTH_PER_HEART;
        pOoze->mHealthTotal = MaxInt(HEALTH_PER_HEART, halved);
    }
    pOoze->mHealth = pOoze->mHealthTotal;
    // The number that returned is the new size, so losses also limit later splits: of 5 with 2
    // lost, 3 remain and can split again; with 3 lost, 2 remain and cannot.
    pOoze->mOozeSize = pOoze->mOozlingsBack;
    pOoze->mState = GOSTATE_READY;
}

void OozeUpdate(GameObject* pOoze)
{
    if (pOoze->mState == GOSTATE_OOZE_MORPH)
    {
        if (pOoze->mOozlingsBack + pOoze->mOozlingsLost == pOoze->mOozeSize)
            sOozeReform(pOoze);
    }
    else
        MonsterDefaultUpdate(pOoze);
    ObjAnimUpdate(pOoze);
}

void OozeDraw(GameObject* pOoze, int)
{
    GameObjectDrawFlanimBody(pOoze);
    if (pOoze->mState != GOSTATE_OOZE_MORPH)
        MonsterDrawBarAndOverlays(pOoze);
}

// ---- Oozlings ----

void OozlingInit(GameObject* pOozling)
{
    pOozling->mPickRect = OOZLING_PICK_RECT;
    MonsterSetBody(pOozling, sFlanim(pOozling), "lvl0_idle");
}

static void sAbsorb(GameObject* pOoze, GameObject* pOozling)
{
    // Raised first, so the level and its animations already include the oozling just arriving, and
    // the ooze grows as they return. At the fourth, a normal ooze shows level 4 and one of another
    // type level 2.
    pOoze->mOozlingsBack++;
    const OozeAnims& anims = sAnims(OozeLevel(pOoze, pOoze->mOozlingsBack));
    ObjAnimSetIdle(pOoze, anims.mIdle, 1.0f);
    ObjAnimPlay(pOoze, anims.mMorph, 1.0f);
    pOozling->mRemove = 1;
}

static void sOozlingStep(GameObject* pOozling, GameObject* pOoze)
{
    switch (pOozling->mState)
    {
    case GOSTATE_OOZLING_JUMP:
        sSlide(pOozling);
        if (pOozling->mStateTimer > 0)
            return;
        ObjAnimSetIdle(pOozling, "lvl0_idle", 1.0f);
        pOozling->mState = GOSTATE_OOZLING_WAIT;
        pOozling->mStateTimer = RandIntRange(WAIT_MIN, WAIT_MAX);
        return;
    case GOSTATE_OOZLING_WAIT:
        if (pOozling->mStateTimer > 0)
            return;
        ObjAnimPlayIdleNow(pOozling, "lvl0_idle", CRAWL_ANIM_RATE, 0);
        pOozling->mStateTimer = pOozling->mActionDuration = RandIntRange(CRAWL_MIN, CRAWL_MAX);
        pOozling->mStateStartPos = pOozling->mPosition;
        pOozling->mStateEndPos = pOoze->mPosition;
        pOozling->mState = GOSTATE_OOZLING_CRAWL;
        return;
    case GOSTATE_OOZLING_CRAWL:
        // Aimed anew on each update, so the crawl ends on the ooze even if it has moved since the
        // oozling set out.
        pOozling->mStateEndPos = pOoze->mPosition;
        sSlide(pOozling);
        if (pOozling->mStateTimer == 0)
            sAbsorb(pOoze, pOozling);
        return;
    default:
        XASSERTFAIL("");
        return;
    }
}

void OozlingUpdate(GameObject* pOozling)
{
    GameObject* pOoze = GameObjectTryToGet(pOozling->mOozeParentId);
    if (pOoze == nullptr)
    {
        pOozling->mRemove = 1;
        return;
    }
    sOozlingStep(pOozling, pOoze);
    ObjAnimUpdate(pOozling);
}

void OozlingDraw(GameObject* pOozling, int)
{
    GameObjectDrawFlanimBody(pOozling);
}

void OozlingDrawShadow(GameObject* pOozling)
{
    if (pOozling->mState == GOSTATE_OOZLING_JUMP)
        GameObjectDrawFlanimShadow(pOozling);
}

bool OozlingIsTappable(const GameObject* pOozling)
{
    return pOozling->mState == GOSTATE_OOZLING_WAIT;
}

void OozeOozlingLost(GameObject* pOozling)
{
    if (GameObject* pOoze = GameObjectTryToGet(pOozling->mOozeParentId))
        pOoze->mOozlingsLost++;
}

// A burst of confetti and candy where it was; a poison oozling leaves its cloud.
void OozlingClick(GameObject* pOozling)
{
    SoundPlay(gSnd_sound_new_bat_got_hit);
    gBoard->ShakeCamera(TAP_SHAKE_STEPS, TAP_SHAKE_STEPS, TAP_SHAKE);
    OozeOozlingLost(pOozling);
    pOozling->mRemove = 1;
    uint32_t room = pOozling->mRoomInstanceId;
    Vec3 local = pOozling->mPosition - gBoard->GetRoomWorldOrigin(room);
    // The effects hang on a separate carrier because the oozling itself is about to be removed.
    // Its z is 2 lower, and a lower z means a higher sort key.
    GameObject* pRemains = gBoard->AddObjectInRoom3(GO_DECORATION, DECORATION_EFFECT_CARRIER, room, local + REMAINS_OFFSET);
    if (ParticleSystem* pConfetti = pRemains->AttachParticle(0, gPrt_particle_confetti_death, Vec2{0.0f, 0.0f}))
        GameObjectSetConfettiColors(pOozling, pConfetti);
    pRemains->AttachParticle(0, gPrt_particle_candy_death, Vec2{0.0f, 0.0f});
    if (pOozling->mObjectType == GO_OOZLING_POISON)
        gBoard->AddObjectInRoom3(GO_DAMAGE_CLOUD, DAMAGE_CLOUD_POISON, room, local);
}

// ---- The poison cloud ----

void DamageEffectInit(GameObject* pCloud)
{
    // Another subtype asserts and gets no body here; DamageCloudUpdate removes a cloud that has no
    // flanim.
    if (pCloud->mSubtype != DAMAGE_CLOUD_POISON)
    {
        XASSERTFAIL("");
        return;
    }
    MonsterSetBody(pCloud, gFla_monster_ooze_cloud_cloud, "idle");
    // From its first frame, not at an idle's random phase: its one loop must reach its "contact".
    if (FlanimInstance* pFlanim = GameObjectGetFlanim(pCloud))
        FlanimPlayAction(pFlanim, "idle", FLANIM_PLAY_LOOP, 1.0f);
}

// One loop of its animation; each "contact" poisons the knights near it for a turn.
void DamageCloudUpdate(GameObject* pCloud)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pCloud);
    if (pFlanim == nullptr || pFlanim->mLoopCount > 0)
    {
        pCloud->mRemove = 1;
        return;
    }
    if (FlanimEventTriggered(pFlanim, "contact"))
    {
        GameObject* pKnight = nullptr;
        while (IterateNextKnight(&pKnight))
        {
            // The reach is inclusive: a knight exactly 200 units away is still poisoned, provided
            // it can be targeted.
            if (IsTargetable(pKnight) && Dist(pKnight->mPosition, pCloud->mPosition) <= CLOUD_REACH)
                BuffApply(pKnight, BUFF_POISON, CLOUD_POISON_TURNS);
        }
    }
    ObjAnimUpdate(pCloud);
}

void DamageCloudDraw(GameObject* pCloud, int)
{
    GameObjectDrawFlanimBody(pCloud);
}
