/*
 * Gives monster tests a small world with known timing. SetUp points the listed flanim assets at
 * shared static actions, events and layers and fixes the answers for monster health and board
 * spawns; TearDown takes the arrays away again before the base kit closes. Monster and Knight
 * place the fighters, while Turn, StepUntilReady and FullTurn drive a monster by watching its
 * mState from step to step. Tests can therefore count exact steps and damage.
 */
#include "MonsterKit.h"

#include "support/DoubleRecorder.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/GameObject.h"
#include "code/objects/MonsterTurns.h"
#include "data/AssetUtil.h"
#include "data/FlanimSchema.h"

#include <iterator>

namespace
{

// Attacks on frames 0..10 at 30 fps (34 steps) with "contact" on frame 5; loops on 20..30.
DefFlanimAction sActions[] = {
    {"charge_attack", 0, 10, 30.0f},          {"basic_attack", 0, 10, 30.0f},
    {"basic_attack_shield_block", 0, 10, 30.0f}, {"basic_attack_king", 0, 10, 30.0f},
    {"basic_attack_orc", 0, 10, 30.0f},       {"basic_attack_bow", 0, 10, 30.0f},
    {"basic_attack_spear_orc", 0, 10, 30.0f}, {"basic_attack_witch_orc", 0, 10, 30.0f},
    {"cast_witch_orc", 0, 10, 30.0f},         {"attack_impact_axe_orc", 0, 10, 30.0f},
    {"fast_attack", 0, 10, 30.0f},            {"angry", 0, 10, 30.0f},
    {"summon", 0, 10, 30.0f},                 {"hit", 0, 10, 30.0f},
    {"hit2", 0, 10, 30.0f},                   {"hit3", 0, 10, 30.0f},
    {"lvl1_attack", 0, 10, 30.0f},            {"lvl2_attack", 0, 10, 30.0f},
    {"lvl3_attack", 0, 10, 30.0f},            {"lvl4_attack", 0, 10, 30.0f},
    {"lvl0_jump", 20, 30, 30.0f},             {"lvl1_morph", 20, 30, 30.0f},
    {"lvl2_morph", 20, 30, 30.0f},            {"lvl3_morph", 20, 30, 30.0f},
    {"lvl4_morph", 20, 30, 30.0f},            {"idle", 20, 30, 30.0f},
    {"idle_bow", 20, 30, 30.0f},              {"idle_shield_block", 20, 30, 30.0f},
    {"idle_king", 20, 30, 30.0f},             {"idle_orc", 20, 30, 30.0f},
    {"idle_axe_orc", 20, 30, 30.0f},          {"idle_spear_orc", 20, 30, 30.0f},
    {"idle_witch_orc", 20, 30, 30.0f},        {"attack_cycle_axe_orc", 20, 30, 30.0f},
    {"angry_idle", 20, 30, 30.0f},            {"flap", 20, 30, 30.0f},
    {"lvl0_idle", 20, 30, 30.0f},             {"lvl1_idle", 20, 30, 30.0f},
    {"lvl2_idle", 20, 30, 30.0f},             {"lvl3_idle", 20, 30, 30.0f},
    {"lvl4_idle", 20, 30, 30.0f},             {"puddle", 20, 30, 30.0f},
};
// Frame 5 lies inside the attacks on 0..10 but outside the loops on 20..30, so one event list
// serves both and the idles do not fire it. At 30 fps it comes after 0.167 s, which is step 17.
DefFlanimEvent sEvents[] = {{"contact", 5, 0}};
// The poison cloud plays one action, whose "contact" poisons.
DefFlanimAction sCloudActions[] = {{"idle", 0, 10, 30.0f}};
// The order matters: the shield is the third entry, and the shield skeleton test reads its image
// at layer index 2.
DefFlanimLayer sLayers[] = {
    {"body", {0, 0, 0, 0}},
    {"world locator", {1, 1, 1, 1}},
    {"shield skel/MCs/skel_shield", {2, 2, 2, 2}},
    {"bat old/bat_outline", {3, 3, 3, 3}},
};

// Holds the addresses of the asset variables, not their values, so each asset is read when SetUp
// or TearDown runs and not when this table is initialised.
XAsset** const kMonsterFlanims[] = {
    &gFla_monster_skeleton_skeleton, &gFla_monster_orc_orc,       &gFla_monster_punching_bag_punching_bag,
    &gFla_monster_wizard_wizard,     &gFla_monster_bat_bat,       &gFla_monster_bat_guy_bat_guy,
    &gFla_monster_ooze_ooze,         &gFla_monster_ooze_ooze_poison, &gFla_monster_ooze_cloud_cloud,
};

// Fills or empties one asset's definition. Emptying sets each array pointer to null and its count
// to 0 together, so no count is left without its array.
void sSetDefinition(XAsset* pAsset, bool filled)
{
    Flanim* pDef = FlanimGetDef(pAsset);
    bool cloud = pAsset == gFla_monster_ooze_cloud_cloud;
    pDef->mActions = !filled ? nullptr : cloud ? sCloudActions : sActions;
    pDef->mActionCount = !filled ? 0 : cloud ? (int32_t)std::size(sCloudActions) : (int32_t)std::size(sActions);
    pDef->mEvents = filled ? sEvents : nullptr;
    pDef->mEventCount = filled ? (int32_t)std::size(sEvents) : 0;
    pDef->mLayers = filled ? sLayers : nullptr;
    pDef->mLayerCount = filled ? (int32_t)std::size(sLayers) : 0;
    pDef->mFlanimFPS = 30.0f;
    // Frames 0 to 30 make 31, since the looping actions end on frame 30.
    pDef->mFrameCount = filled ? 31 : 0;
}

} // namespace

void MonsterKit::SetUp()
{
    ObjectKit::SetUp();
    for (XAsset** ppAsset : kMonsterFlanims)
        sSetDefinition(*ppAsset, true);
    DoubleAnswer<int>("MonsterGetHP", KIT_MONSTER_HEARTS * HEALTH_PER_HEART);
    DoubleAnswerWith<GameObject*, Board*, int, int, int, float, int, CombatPlace, uint32_t, int>(
        "Board::CreateMonsterInCombatPlace",
        [](Board*, int type, int subtype, int variant, float scaling, int level, CombatPlace place, uint32_t room,
           int zone) {
            GameObject* pMonster = ObjectKitSpawn(room, type, place, subtype, variant);
            pMonster->mZone = zone;
            pMonster->mSide = SIDE_MONSTERS;
            pMonster->mMonsterScaling = scaling;
            pMonster->mMonsterLevel = level;
            // The target is the cell the monster is put on, so it starts with no move under way.
            pMonster->mTargetPlace = place;
            pMonster->mTargetZone = zone;
            return pMonster;
        });
}

// The arrays are not the definitions' to free.
void MonsterKit::TearDown()
{
    for (XAsset** ppAsset : kMonsterFlanims)
        sSetDefinition(*ppAsset, false);
    ObjectKit::TearDown();
}

// Placed and given its level before its post-init, as the Board's spawns do.
GameObject* MonsterKit::Monster(int type, CombatPlace place, int variant)
{
    GameObject* pMonster = gBoard->CreateObject(type, 0, variant);
    pMonster->mRoomInstanceId = mRoomId;
    pMonster->mPosition = CombatPlaceToWorld(place);
    pMonster->mSide = SIDE_MONSTERS;
    pMonster->mZone = COMBATZONE_ROOM;
    pMonster->mMonsterLevel = 3;
    pMonster->mMonsterScaling = 1.0f;
    pMonster->GameObjectPostInit();
    return pMonster;
}

// Health starts at hearts * HEALTH_PER_HEART, the base from which the turn tests subtract the
// expected damage.
GameObject* MonsterKit::Knight(CombatPlace place, int hearts)
{
    GameObject* pKnight = MakeKnight(GO_KNIGHT_SWORD, place, hearts);
    pKnight->mPickRect = RectF{-40.0f, -150.0f, 40.0f, 0.0f};
    return pKnight;
}

// The result comes from the action start alone, so a monster that only walked gives false. The
// wait ends when GOSTATE_REFORM does, or after 100 steps so that a move that never finishes cannot
// hang the test.
bool MonsterKit::Turn(GameObject* pMonster)
{
    if (MonsterTryAdvance(pMonster))
    {
        for (int i = 0; i < 100 && pMonster->mState == GOSTATE_REFORM; i++)
            Step();
    }
    return MonsterCombatActionStart(pMonster);
}

// The state is tested before each step, so a monster that is already ready gives 0. Getting ready
// on the very last step gives the same number as not getting ready at all, so only a result below
// the limit proves success.
int MonsterKit::StepUntilReady(GameObject* pMonster, int steps)
{
    for (int i = 0; i < steps; i++)
    {
        if (pMonster->mState == GOSTATE_READY)
            return i;
        Step();
    }
    return steps;
}

// Gives Turn's answer, even if the monster is not ready again within the default 400 steps.
bool MonsterKit::FullTurn(GameObject* pMonster)
{
    bool acted = Turn(pMonster);
    StepUntilReady(pMonster);
    return acted;
}
