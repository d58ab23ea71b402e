/*
 * Gives chests, item spawners, candy eggs, rats, vases, torches and pedestals their behaviour.
 * Most drops take one path: an item is rolled into a GorbItem, a GO_GORB object is created for its
 * type, the item is copied in, and the object is launched, popped up or collected. A plain chest
 * leaves its rain of items to a spawner object, while the gold one gives the room's reward. For
 * rats, vases, torches and pedestals mState records a hit or an opening, and the later steps,
 * tests and drawing depend on it.
 */
#include "Treasure.h"

#include "GameObject.h"
#include "ItemPickups.h"
#include "ObjectAnim.h"
#include "ObjectDeath.h"
#include "ObjectDraw.h"
#include "RigidBody.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbDrop.h"
#include "code/GorbImage.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/Scalar.h"
#include "render/Flanim.h"
#include "render/Particle.h"
#include "render/Texture.h"
#include "sound/Sound.h"

// Chests.
constexpr Vec3 SPAWNER_BEHIND_CHEST = {0.0f, 0.0f, -10.0f};
constexpr float BOSS_REWARD_LIFT = 50.0f;
constexpr float BOSS_REWARD_RISE = 200.0f;

// Spawners: the next-drop steps of candy, power-ups, herbs and gear.
enum SpawnKind
{
    SPAWN_CANDY,
    SPAWN_POWERUP,
    SPAWN_HERB,
    SPAWN_GEAR
};

struct SpawnRule
{
    const GorbDropTable* mTable;    // null: candy
    int mMinSteps;
    int mMaxSteps;
};

static constexpr GorbDropTable kPowerupDrops = {
    {{1, GORB_WEAPON_POWERUPS}, {1, GORB_SHIELD_CHARGES}, {1, GORB_HEALING_HEARTS}}};
static constexpr GorbDropTable kHerbDrops = {{{1, GORB_TOADSHROOM}, {1, GORB_SWEETBLOOM}}};
static constexpr GorbDropTable kGearDrops = {{{1, GORB_ANKH},
                                              {1, GORB_BOXING_GLOVES},
                                              {1, GORB_HAMMER},
                                              {1, GORB_BAT},
                                              {3, GORB_SPORT_ARMOR},
                                              {1, GORB_SCIENCE_ARMOR},
                                              {1, GORB_SHIELD}}};
// Row order must follow SpawnKind, whose values index this table and mNextSpawnStep alike. The
// numbers bound the steps between two drops of a kind, so candy comes about every 10 steps and
// power-ups 100 to 200 apart.
static constexpr SpawnRule kSpawnRules[MAX_SPAWN_STEPS] = {
    {nullptr, 9, 11}, {&kPowerupDrops, 100, 200}, {&kHerbDrops, 80, 100}, {&kGearDrops, 120, 140}};
constexpr float SPAWNER_ARC = 500.0f;
constexpr float SPAWNER_SPREAD = 200.0f;
constexpr float SPAWNER_DEPTH_NEAR = -5.0f;
constexpr float SPAWNER_DEPTH_FAR = -200.0f;

// Candy eggs.
constexpr RectF EGG_PICK_RECT = {-40.0f, -40.0f, 40.0f, 40.0f};
constexpr int EGG_RETICLE_AGE = 25;
constexpr float EGG_CENTRE_RADIUS_MIN = 0.5f;
constexpr float EGG_CENTRE_RADIUS_MAX = 0.75f;
constexpr float EGG_END_RADIUS_MIN = 0.25f;
constexpr float EGG_END_RADIUS_MAX = 0.325f;

// Rats.
constexpr RectF RAT_PICK_RECT = {-75.0f, -100.0f, 75.0f, 19.0f};
constexpr int RAT_HITS_MIN = 3;
constexpr int RAT_HITS_MAX = 6;
constexpr int RAT_BURST_FILLERS = 3;
constexpr float RAT_DROP_HEIGHT = 20.0f;
constexpr int RAT_HIT_HOLD_STEPS = 100;
constexpr Vec2 RAT_IMAGE_OFFSET = {42.0f, 65.0f};
constexpr float PATH_EASE = 0.1f;              // of the way to the path point, each step
constexpr int PATH_MAX_PASSES = 1000;

// Nodes are relative to the room's origin. Both paths begin and end at x 1040, and neighbouring
// nodes must differ, as PathExecute divides by the distance between them.
static constexpr Vec3 kRatPathA[] = {{1040, 0, 340}, {805, 0, 307}, {650, 0, 250}, {440, 0, 250}, {360, 0, 290},
                                     {240, 0, 450},  {350, 0, 500}, {500, 0, 520}, {820, 0, 510}, {1040, 0, 400}};
static constexpr Vec3 kRatPathB[] = {{1040, 0, 310}, {700, 0, 180}, {300, 0, 200}, {280, 0, 320}, {250, 0, 410},
                                     {290, 0, 520},  {310, 0, 540}, {780, 0, 550}, {1040, 0, 310}};

// Vases, torches and pedestals.
constexpr RectF VASE_PICK_RECT = {-50.0f, -75.0f, 50.0f, 6.0f};
constexpr RectF TORCH_PICK_RECT = {-19.0f, -212.0f, 19.0f, 12.0f};
constexpr Vec2 VASE_TOP_LEFT = {-36.0f, -67.0f};
constexpr Vec2 TORCH_TOP_LEFT = {-16.0f, -170.0f};
constexpr Vec2 TORCH_FLAME = {2.0f, -162.0f};
constexpr int VASE_MANA_PERCENT = 25;
constexpr float VASE_POP_HEIGHT = 40.0f;
constexpr float VASE_POP_LEFT = 10.0f;
constexpr Vec3 VASE_BURST_BEHIND = {0.0f, 0.0f, -2.0f};
constexpr Vec2 VASE_BURST_OFFSET = {0.0f, -10.0f};
constexpr int VASE_SHAKE_STEPS = 10;
constexpr int VASE_SHAKE_PERIOD = 10;
constexpr Vec2 VASE_SHAKE = {0.0f, 2.0f};
constexpr RectF PEDESTAL_PICK_RECT = {-44.0f, -188.0f, 44.0f, 6.0f};
constexpr Vec2 PEDESTAL_TOP_LEFT = {-33.0f, -102.0f};
constexpr int PEDESTAL_CELLS = 3;
constexpr Vec2 PEDESTAL_ITEM_OFFSET = {-2.0f, -90.0f};
constexpr Vec3 PEDESTAL_ITEM_LIFT = {3.0f, -98.0f, 0.0f};
constexpr Vec2 PEDESTAL_POOF = {0.0f, -110.0f};

// ---- Chests ----

void ChestInit(GameObject* pChest)
{
    pChest->mState = GOSTATE_NORMAL;
    Vec2 size = TextureGetSize(gTex_chest);
    // The chest's position is the middle of its foot: an image 100 wide and 80 high would give
    // -50, -80, 50, 0.
    pChest->mPickRect = RectF{-size.x * 0.5f, -size.y, size.x * 0.5f, 0.0f};
    if (pChest->mSubtype == 0)
        GameObjectSetFlanim(pChest, gFla_encounter_chest_chest, "idle");
    else
    {
        XASSERT(pChest->mSubtype == CHEST_SUBTYPE_GOLD);
        GameObjectSetFlanim(pChest, gFla_encounter_chest_chest_gold, "idle");
        ObjAnimPlay(pChest, "land", 1.0f);
        pChest->mState = GOSTATE_CHEST_LANDING;
    }
}

void ChestUpdate(GameObject* pChest)
{
    if (pChest->mState == GOSTATE_CHEST_LANDING)
    {
        const FlanimInstance* pFlanim = GameObjectGetFlanim(pChest);
        if (pFlanim != nullptr && FlanimEventTriggered(pFlanim, "bounce"))
            SoundPlay(gSnd_sound_new_candy_land);
        // With no animation to wait for, the landing counts as over, so the chest cannot stay
        // stuck in that state.
        if (pFlanim == nullptr || pFlanim->mLoopCount >= 1)
        {
            pChest->mState = GOSTATE_NORMAL;
            pChest->mActionAnimName = nullptr;
            pChest->PlayIdleAnim();
            SoundPlay(gSnd_sound_new_candy_land);
        }
    }
    if (pChest->mSubtype == 0)
        ObjAnimUpdate(pChest);
}

void ChestDraw(GameObject* pChest, int)
{
    GameObjectDrawFlanimBody(pChest);
}

void GameObject::ChestOpen()
{
    // The idle is changed as well as the action, so the chest rests open once the opening has
    // played.
    ObjAnimSetIdle(this, "idle open", 1.0f);
    ObjAnimPlay(this, "open", 1.0f);
    SoundPlay(gSnd_sound_new_gorb_box_open);
    mChestOpened = 1;
    if (mSubtype == CHEST_SUBTYPE_GOLD)
    {
        // Collecting comes first, so the reward made on the next line is not swept up with the
        // rest.
        gBoard->CollectAllGorb();
        ChestSpawnBossReward(this);
        return;
    }
    GameObject* pSpawner = gBoard->CreateObject(GO_GORB_SPAWNER, mSubtype, 0);
    pSpawner->mPosition = mPosition + SPAWNER_BEHIND_CHEST;
    pSpawner->mRoomInstanceId = mRoomInstanceId;
    SoundPlay(gSnd_sound_new_gorb_flippy);
}

// The reward of the room's layout rises over the chest and sparkles, then banks and ends the run.
void ChestSpawnBossReward(GameObject* pChest)
{
    const RoomInstance* pRoom = gBoard->GetRoomInstance(gBoard->mCurrentRoomID);
    // The room instance leads to its layout, which holds the reward. The item is built anew from
    // the reward's fields, and the layout stays unchanged.
    const GorbItem& reward = gBoard->mRunLayout.rooms[pRoom->mRoomLayoutIndex].rewardItem;
    GameObject* pItem = gBoard->CreateObject(GO_GORB, reward.mGorbType, 0);
    GorbItemInit(reward.mGorbType, reward.mQuality, reward.mNumAffixes, reward.mAffixes, &pItem->mItem);
    pItem->mIsBossReward = 1;
    pItem->GorbSetPickRect();
    pItem->mRoomInstanceId = pChest->mRoomInstanceId;
    // The reward starts 50 above the chest and rises a further 200, so it ends 250 above it.
    pItem->mStateStartPos = pChest->mPosition + DIR_UP * BOSS_REWARD_LIFT;
    pItem->mStateEndPos = pItem->mStateStartPos + DIR_UP * BOSS_REWARD_RISE;
    pItem->mPosition = pItem->mStateStartPos;
    pItem->mState = GORB_STATE_BOSS_REWARD;
    pItem->mMoveDuration = pItem->mStateTimer = GORB_BOSS_REWARD_STEPS;
    pItem->mScale = pItem->mScaleFrom = pItem->mScaleTo = 1.0f;
    pItem->mDrawLayer = GORB_FLIGHT_LAYER;
}

// ---- Spawners ----

void GorbSpawnerInit(GameObject* pSpawner)
{
    // Candy is due at once; the other kinds wait out one rolled gap before their first drop.
    pSpawner->mNextSpawnStep[SPAWN_CANDY] = 0;
    for (int kind = SPAWN_POWERUP; kind < MAX_SPAWN_STEPS; kind++)
        pSpawner->mNextSpawnStep[kind] = RandIntRange(kSpawnRules[kind].mMinSteps, kSpawnRules[kind].mMaxSteps);
}

void GorbSpawnerLaunch(GameObject* pSpawner, GameObject* pItem)
{
    // The launch comes first so that the spawner's own arc height and landing place, set below,
    // have the last word.
    GorbLaunchFromObject(pItem, pSpawner);
    pItem->mArcHeight = SPAWNER_ARC;
    // The depth is negative along the direction to the viewer, so items aim 5 to 200 behind the
    // spawner and up to 200 to either side, before GorbKeepInReach adjusts the spot.
    pItem->mStateEndPos =
        GorbKeepInReach(pItem, pSpawner->mPosition + DIR_RIGHT * RandFloatRange(-SPAWNER_SPREAD, SPAWNER_SPREAD) +
                        DIR_TOWARD_VIEWER * RandFloatRange(SPAWNER_DEPTH_FAR, SPAWNER_DEPTH_NEAR));
}

static void sSpawn(GameObject* pSpawner, int kind)
{
    const SpawnRule& rule = kSpawnRules[kind];
    GorbItem item = {};
    if (rule.mTable == nullptr)
        GorbItemInitOfType(GORB_CANDY, &item);
    else
        RollGorbItemFromDropTable(&gBoard->mRunLayout.zoneGorb, rule.mTable, &item);
    GameObject* pItem = gBoard->CreateObject(GO_GORB, item.mGorbType, 0);
    pItem->mItem = item;
    GorbSpawnerLaunch(pSpawner, pItem);
    // The gap is added to the planned step, not to the age, so a late drop does not push back
    // those after it: due at 20 with a gap of 10, the next is due at 30 even if this one came at
    // 21.
    pSpawner->mNextSpawnStep[kind] += RandIntRange(rule.mMinSteps, rule.mMaxSteps);
}

// A chest rains candy for three seconds; a plain chest's spawner adds a few other items.
void GorbSpawnerUpdate(GameObject* pSpawner)
{
    int age = pSpawner->mObjectAge;
    if (age >= SPAWNER_LIFE_STEPS)
    {
        pSpawner->mRemove = 1;
        return;
    }
    for (int kind = SPAWN_CANDY; kind < MAX_SPAWN_STEPS; kind++)
    {
        bool extra = kind != SPAWN_CANDY;
        if (age >= pSpawner->mNextSpawnStep[kind] && !(extra && pSpawner->mSubtype == CHEST_SUBTYPE_GOLD))
            sSpawn(pSpawner, kind);
    }
}

// ---- Candy eggs ----

GameObject* CandyEggSpawnFromObject(GameObject* pSource)
{
    GameObject* pEgg = gBoard->CreateObject(GO_CANDY_EGG, 0, 0);
    pEgg->mPosition = pSource->mPosition;
    pEgg->mRoomInstanceId = pSource->mRoomInstanceId;
    float a = RandFloatRange(EGG_CENTRE_RADIUS_MIN, EGG_CENTRE_RADIUS_MAX);
    float b = RandFloatRange(EGG_END_RADIUS_MIN, EGG_END_RADIUS_MAX);
    // The body is thrown from the position set above; from then on CandyEggUpdate follows it and
    // CandyEggDraw draws the egg from it.
    pEgg->mRigidBodyId = GorbThrowBody(pEgg->mPosition, a, b);
    return pEgg;
}

void CandyEggInit(GameObject* pEgg)
{
    pEgg->mPickRect = EGG_PICK_RECT;
}

void CandyEggUpdate(GameObject* pEgg)
{
    GorbFollowBody(pEgg);
    // An egg gets no reticle up to an age of 25 steps; after that one is attached whenever the
    // last is gone.
    if (ParticleTryToGet(pEgg->mReticleParticleId) != nullptr || pEgg->mObjectAge <= EGG_RETICLE_AGE)
        return;
    ParticleSystem* pReticle = pEgg->AttachParticle(0, gPrt_particle_tap_reticle, Vec2{0.0f, 0.0f});
    pEgg->mReticleParticleId = pReticle != nullptr ? ParticleGetId(pReticle) : DATAID_NULL;
}

void CandyEggDraw(GameObject* pEgg, int)
{
    if (const RigidBody* pBody = RigidBodyFromId(pEgg->mRigidBodyId))
        DrawRigidBodySprite(pBody, gTex_gorb_candy_egg);
}

void CandyEggBreak(GameObject* pEgg)
{
    for (int count = RandIntRange(2, 3); count > 0; count--)
        GameObjectLaunchItemOfType(GORB_CANDY, pEgg);
    pEgg->mRemove = 1;
}

// ---- Rats ----

int GorbRatGetPath(uint32_t roomId, const Vec3** ppNodes)
{
    // Hands out a pointer to a static table, which the caller must not free, and returns its
    // number of nodes: 10 for path A, 9 for path B.
    if (gBoard->GetRoomBackground(roomId) == RAT_PATH_BACKGROUND_A)
    {
        *ppNodes = kRatPathA;
        return (int)(sizeof(kRatPathA) / sizeof(kRatPathA[0]));
    }
    *ppNodes = kRatPathB;
    return (int)(sizeof(kRatPathB) / sizeof(kRatPathB[0]));
}

// Made by the current room's set-up, so it starts at that room's path.
void GorbRatInit(GameObject* pRat)
{
    pRat->mPickRect = RAT_PICK_RECT;
    pRat->mRoomInstanceId = gBoard->mCurrentRoomID;
    const Vec3* pNodes = nullptr;
    GorbRatGetPath(pRat->mRoomInstanceId, &pNodes);
    pRat->mPosition = gBoard->GetRoomWorldOrigin(pRat->mRoomInstanceId) + pNodes[0];
    pRat->mHitsLeft = RandIntRange(RAT_HITS_MIN, RAT_HITS_MAX);
}

static void sEaseTowards(GameObject* pObject, Vec3 target)
{
    // Each step covers a tenth of the gap, so the object trails its path point and rounds off
    // corners: from 100 away it moves 10 and is left 90 behind.
    pObject->mPosition = pObject->mPosition + (target - pObject->mPosition) * PATH_EASE;
}

// The overshoot past a node is a fraction of the segment just left, carried as the distance
// on the next one.
bool GameObject::PathExecute(const Vec3* pNodes, int numNodes, float speed)
{
    // After true has been returned mPathNodeCurrent is the last node and this check fails, so the
    // caller must stop calling; GorbRatUpdate removes the rat at that point.
    XASSERT_CHECK(mPathNodeCurrent >= 0 && mPathNodeCurrent < numNodes - 1,
                  "mPathNodeCurrent >= 0 && mPathNodeCurrent < aNumPathNodes - 1", "");
    Vec3 origin = gBoard->GetRoomWorldOrigin(mRoomInstanceId);
    int i = mPathNodeCurrent;
    float t = mPathProgress;
    float distance = speed;
    for (int pass = 0; pass < PATH_MAX_PASSES; pass++)
    {
        if (i >= numNodes - 1)
        {
            mPathNodeCurrent = numNodes - 1;
            mPathProgress = 0.0f;
            sEaseTowards(this, origin + pNodes[numNodes - 1]);
            return true;
        }
        // Set while the segment runs to the right, and also when it keeps the same x.
        mFlipped = pNodes[i + 1].x >= pNodes[i].x;
        // t is the fraction of the segment already covered: half way along one of length 200, a
        // speed of 4 gives 0.5 + 0.02 = 0.52.
        float next = t + distance / Len(pNodes[i + 1] - pNodes[i]);
        if (next < 1.0f)
        {
            mPathNodeCurrent = i;
            mPathProgress = next;
            sEaseTowards(this, origin + pNodes[i] + (pNodes[i + 1] - pNodes[i]) * next);
            return false;
        }
        i++;
        t = 0.0f;
        // If next came to 1.02, the following segment starts at its node with a distance of 0.02
        // to go.
        distance = next - 1.0f;
    }
    // The cap on passes turns an endless walk into a failed assertion; the stored node and
    // progress are then left as they were.
    XASSERTFAIL("");
    return false;
}

void GorbRatUpdate(GameObject* pRat)
{
    // A rat that was just hit keeps running along its path; any other state but the normal one
    // holds it still.
    if (pRat->mState != GOSTATE_NORMAL && pRat->mState != GOSTATE_RAT_HIT)
        return;
    const Vec3* pNodes = nullptr;
    int count = GorbRatGetPath(pRat->mRoomInstanceId, &pNodes);
    if (pRat->PathExecute(pNodes, count, RAT_SPEED))
    {
        pRat->mRemove = 1;      // escaped with its treasure
        return;
    }
    // GorbRatHit ignores hits while the rat is in the hit state, so this return to normal is what
    // lets the next one count.
    if (pRat->mState == GOSTATE_RAT_HIT && pRat->mStateTimer == 0)
        pRat->mState = GOSTATE_NORMAL;
}

static GameObject* sRolledItem(void (*roll)(GorbItem*))
{
    GorbItem item = {};
    roll(&item);
    GameObject* pItem = gBoard->CreateObject(GO_GORB, item.mGorbType, 0);
    pItem->mItem = item;
    return pItem;
}

void GameObject::GorbRatHit()
{
    if (mState == GOSTATE_RAT_HIT)
        return;
    mState = GOSTATE_RAT_HIT;
    mStateTimer = 1;
    mHitsLeft--;
    if (mHitsLeft <= 0)
    {
        // The last hit bursts into three fillers and one piece of equipment and returns, so it
        // neither pops up a single item nor lengthens the room's ending.
        mRemove = 1;
        SoundPlay(gSnd_sound_new_gorb_flippy);
        for (int i = 0; i < RAT_BURST_FILLERS; i++)
            sRolledItem(RollFillerGorb)->GorbLaunch(mPosition, RAT_DROP_HEIGHT, mRoomInstanceId);
        sRolledItem(RollEquipmentGorb)->GorbLaunch(mPosition, RAT_DROP_HEIGHT, mRoomInstanceId);
        return;
    }
    SoundPlay(gSnd_sound_new_gorb_vase_break);
    sRolledItem(RollFillerGorb)->GorbPopUp(mPosition, RAT_DROP_HEIGHT, mRoomInstanceId);
    // Each hit the rat survives while the room is ending puts that ending off by 100 steps,
    // leaving time for more hits.
    if (gBoard->mState == BOARD_STATE_ROOM_ENDING)
        gBoard->mStateTimer += RAT_HIT_HOLD_STEPS;
}

void GorbRatDraw(GameObject* pRat, int)
{
    Vec2 at = GameObjectGetDrawOffset(pRat) - RAT_IMAGE_OFFSET;
    ObjDrawSprite(pRat, gTex_gorbrat_run, at.x, at.y);
}

// ---- Vases and torches ----

static bool sIsTorch(const GameObject* pVase)
{
    return pVase->mSubtype == VASE_SUBTYPE_TORCH;
}

void VaseInit(GameObject* pVase)
{
    pVase->mPickRect = sIsTorch(pVase) ? TORCH_PICK_RECT : VASE_PICK_RECT;
}

void VaseDraw(GameObject* pVase, int)
{
    // A torch has the same picture before and after it is opened; its flame is a particle added by
    // ContainerOpen.
    if (sIsTorch(pVase))
        ObjDrawSprite(pVase, gTex_doodad_torch, TORCH_TOP_LEFT.x, TORCH_TOP_LEFT.y);
    else
        ObjDrawSprite(pVase, pVase->mState == GOSTATE_VASE_BROKEN ? gTex_vase_open : gTex_vase, VASE_TOP_LEFT.x,
                      VASE_TOP_LEFT.y);
}

static void sBreakVase(GameObject* pVase)
{
    SoundPlay(gSnd_sound_new_gorb_vase_break);
    GorbItem item = {};
    // About one vase in four gives mana berries; the others take a drop made for the vase's room.
    if (RandPercent(VASE_MANA_PERCENT))
        GorbItemInitOfType(GORB_MANA_BERRIES, &item);
    else
        GorbCreateForDrop(&item, pVase->mRoomInstanceId);
    GameObject* pItem = gBoard->CreateObject(GO_GORB, item.mGorbType, 0);
    pItem->mItem = item;
    pItem->GorbPopUp(pVase->mPosition + DIR_LEFT * VASE_POP_LEFT, VASE_POP_HEIGHT, pVase->mRoomInstanceId);
    GameObjectSpawnHitPuffs(pVase);
    // The burst hangs on a decoration of its own, placed 2 behind the vase, so it has a depth
    // apart from the vase's.
    GameObject* pBurst = gBoard->CreateObject(GO_DECORATION, DECORATION_EFFECT_CARRIER, 0);
    pBurst->mPosition = pVase->mPosition + VASE_BURST_BEHIND;
    pBurst->mRoomInstanceId = pVase->mRoomInstanceId;
    GameObjectSetConfettiColors(pVase, pBurst->AttachParticle(0, gPrt_particle_confetti_death, VASE_BURST_OFFSET));
    pBurst->AttachParticle(0, gPrt_particle_candy_death, VASE_BURST_OFFSET);
}

void GameObject::ContainerOpen()
{
    // Callers must open a container just once, while it is in its normal state; the state changes
    // straight away, so a second opening trips this check.
    XASSERT_CHECK(mState == GOSTATE_NORMAL, "mState == GOSTATE_NORMAL", "");
    mState = GOSTATE_VASE_BROKEN;
    if (sIsTorch(this))
    {
        SoundPlay(gSnd_sound_new_enemy_lightning_throw);
        AttachParticle(1, gPrt_particle_torch, TORCH_FLAME);
    }
    else
        sBreakVase(this);
    gBoard->ShakeCamera(VASE_SHAKE_STEPS, VASE_SHAKE_PERIOD, VASE_SHAKE);
}

// ---- Pedestals ----

void PedestalInit(GameObject* pPedestal)
{
    pPedestal->mPickRect = PEDESTAL_PICK_RECT;
}

void PedestalDraw(GameObject* pPedestal, int)
{
    // Cells of the strip: 0 at rest, 1 under the pointer, 2 closed. Closed is tested first, so a
    // closed pedestal no longer reacts to hovering.
    int cell = 0;
    if (pPedestal->mState == GOSTATE_PEDESTAL_CLOSED)
        cell = 2;
    else if (gBoard->mHover.kind == HOVER_OBJECT && gBoard->mHover.object == pPedestal)
        cell = 1;
    RectF source;
    TextureSourceRectFromStrip(&source, gTex_doodad_pedestal, cell, 0, PEDESTAL_CELLS, 1);
    ObjDrawSpriteSubRect(pPedestal, gTex_doodad_pedestal, PEDESTAL_TOP_LEFT.x, PEDESTAL_TOP_LEFT.y, source);
    // The item is drawn on the pedestal until it closes, whether by its own opening or by that of
    // another in the room.
    if (pPedestal->mState != GOSTATE_NORMAL)
        return;
    Mat3 frame;
    pPedestal->GetObjectToScreenMatrix(&frame);
    Transform2D placement;
    placement.position = GorbGetIconOffset(pPedestal->mItem) + PEDESTAL_ITEM_OFFSET;
    DrawGorbItemTransformColor(&pPedestal->mItem, frame, placement, gSpriteColorDefault);
}

// The other choices of its room vanish.
void GameObject::PedestalOpen()
{
    XASSERT_CHECK(mState == GOSTATE_NORMAL, "mState == GOSTATE_NORMAL", "");
    mState = GOSTATE_PEDESTAL_CLOSED;
    // A choice of 0 means none has been made, so the first pedestal opened in the current room
    // decides and later ones leave it alone.
    if (gBoard->mPathChoice == 0 && mRoomInstanceId == gBoard->mCurrentRoomID)
        gBoard->mPathChoice = mPedestalIndex;
    GameObject* pItem = gBoard->CreateObject(GO_GORB, mItem.mGorbType, 0);
    // The pedestal's own item is copied whole, so the player gets exactly what was on show, with
    // nothing rolled again.
    pItem->mItem = mItem;
    pItem->mPosition = mPosition + PEDESTAL_ITEM_LIFT;
    pItem->mRoomInstanceId = mRoomInstanceId;
    pItem->GorbSetPickRect();
    pItem->GorbCollect();
    GameObject* pOther = nullptr;
    // This pedestal is among the objects visited, but its state was set to closed above, so the
    // test below skips it and it gets no poof. Setting that state after the loop would break this.
    while (gBoard->IterateNextObject(&pOther))
    {
        if (pOther->mObjectType != GO_PEDESTAL || pOther->mState == GOSTATE_PEDESTAL_CLOSED ||
            pOther->mRoomInstanceId != mRoomInstanceId)
            continue;
        pOther->mState = GOSTATE_PEDESTAL_CLOSED;
        pOther->AttachParticle(0, gPrt_particle_pedestal_poof, PEDESTAL_POOF);
    }
}
