/*
 * Sets the scene for tests of knights that act. Setup points the knights' flanim assets at the
 * small tables below and swaps the skeleton's type row for one that reports the hits it survives;
 * teardown empties the assets again. In between, a test places knights and foes, starts an action,
 * steps the Board and reads the results from mHitsTaken. The hit callback is a plain function, so
 * it finds the running kit through sKit.
 */
#include "KnightKit.h"

#include "support/DoubleRecorder.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/GameObject.h"
#include "data/AssetUtil.h"
#include "data/FlanimSchema.h"

#include <iterator>

namespace
{

// One-shot actions on frames 0..10 at 30 fps with "contact" on frame 5; loops on 20..30.
DefFlanimAction sKnightActions[] = {
    {"basic_attack", 0, 10, 30.0f},  {"special_attack", 0, 10, 30.0f}, {"special_start", 0, 10, 30.0f},
    {"special_end", 0, 10, 30.0f},   {"chargeup", 0, 10, 30.0f},       {"idle", 20, 30, 30.0f},
    {"walk", 20, 30, 30.0f},         {"special_loop", 20, 30, 30.0f},
};
DefFlanimEvent sKnightEvents[] = {{"contact", 5, 0}};
DefFlanimLayer sKnightLayers[] = {
    {"body", {0, 0, 0, 0}},        {"world locator", {1, 1, 1, 1}}, {"weapon", {2, 2, 2, 2}},
    {"offhand", {3, 3, 3, 3}},     {"shield", {4, 4, 4, 4}},        {"hammer", {5, 5, 5, 5}},
    {"sword hero1_weapon1_bat1", {6, 6, 6, 6}},
};

XAsset** const kKnightFlanims[] = {
    &gFla_knight_dagger_knight_dagger_knight, &gFla_knight_shield_knight_shield_knight,
    &gFla_knight_sword_knight_sword_knight,   &gFla_knight_hammer_knight_hammer_knight,
    &gFla_knight_heal_knight_heal_knight,
};

void sSetKnightDefinition(XAsset* pAsset, bool filled)
{
    Flanim* pDef = FlanimGetDef(pAsset);
    pDef->mActions = filled ? sKnightActions : nullptr;
    pDef->mActionCount = filled ? (int32_t)std::size(sKnightActions) : 0;
    pDef->mEvents = filled ? sKnightEvents : nullptr;
    pDef->mEventCount = filled ? (int32_t)std::size(sKnightEvents) : 0;
    pDef->mLayers = filled ? sKnightLayers : nullptr;
    pDef->mLayerCount = filled ? (int32_t)std::size(sKnightLayers) : 0;
    pDef->mFlanimFPS = 30.0f;
    // Frames count from 0 and the loops end on frame 30, which makes 31.
    pDef->mFrameCount = filled ? 31 : 0;
}

KnightKit* sKit = nullptr;   // the running test's kit, for the counting row

void sCountHit(GameObject* pFoe, int damage)
{
    sKit->mHitsTaken[pFoe].push_back(damage);
}

} // namespace

void KnightKit::SetUp()
{
    MonsterKit::SetUp();
    for (XAsset** ppAsset : kKnightFlanims)
        sSetKnightDefinition(*ppAsset, true);
    sKit = this;
    // A copy of the current row with one callback replaced, so the skeleton keeps the rest of its
    // behaviour.
    GameObjectTypeRow counting = GameObjectTypeGet(GO_SKELETON);
    counting.mOnHitSurvived = sCountHit;
    StandInRow(GO_SKELETON, counting);
}

void KnightKit::TearDown()
{
    for (XAsset** ppAsset : kKnightFlanims)
        sSetKnightDefinition(*ppAsset, false);
    sKit = nullptr;
    MonsterKit::TearDown();
}

GameObject* KnightKit::Hero(int type, CombatPlace place, int hearts)
{
    GameObject* pKnight = Spawn(type, place);
    pKnight->mZone = pKnight->mTargetZone = COMBATZONE_ROOM;
    pKnight->mTargetPlace = place;
    // Replaces the health from init, so a test's numbers do not hang on the player's heart
    // containers.
    pKnight->mHealthTotal = pKnight->mHealth = hearts * HEALTH_PER_HEART;
    return pKnight;
}

GameObject* KnightKit::Foe(CombatPlace place, int hearts)
{
    GameObject* pFoe = Monster(GO_SKELETON, place);
    pFoe->mTargetZone = COMBATZONE_ROOM;
    pFoe->mTargetPlace = place;
    pFoe->mHealthTotal = pFoe->mHealth = hearts * HEALTH_PER_HEART;
    return pFoe;
}

void KnightKit::MakeActing(const GameObject* pKnight)
{
    gBoard->mActingKnightId = GameObjectGetId(pKnight);
}

// Steps before it looks, so a knight already waiting still costs one step. A result equal to
// `steps` can mean success on the last step or no success; mState tells them apart.
int KnightKit::StepUntilWaiting(GameObject* pKnight, int steps)
{
    for (int i = 0; i < steps; i++)
    {
        Step();
        if (pKnight->mState == GOSTATE_KNIGHT_WAIT)
            return i + 1;
    }
    return steps;
}
