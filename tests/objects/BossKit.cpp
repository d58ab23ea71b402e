/*
 * Lends the four boss flanim assets one shared, hand-written definition while a test runs, and
 * drives the board step by step. SetUp fills the assets once the base kit is up, and TearDown
 * empties them again before the base kit goes down. Step moves the clock and the step counter
 * before it runs the interactions and objects, and StepUntil advances through it, so both keep the
 * same order.
 */
#include "BossKit.h"

#include "support/DoubleRecorder.h"

#include "code/Board.h"
#include "code/BoardCamera.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/GameObject.h"
#include "code/objects/InteractionOld.h"
#include "app/Interaction.h"
#include "data/AssetUtil.h"
#include "data/FlanimSchema.h"

#include <iterator>

namespace
{

// One-shots on frames 0..10 at 30 fps (34 steps), loops on 20..30, the star's attacks apart.
DefFlanimAction sActions[] = {
    {"basic_attack", 0, 10, 30.0f},      {"basic_attack_full", 0, 10, 30.0f}, {"special_attack", 0, 10, 30.0f},
    {"death", 0, 10, 30.0f},             {"hide_down", 0, 10, 30.0f},         {"hide_up", 0, 10, 30.0f},
    {"move", 0, 10, 30.0f},              {"idle", 20, 30, 30.0f},             {"idle_full", 20, 30, 30.0f},
    {"walk", 20, 30, 30.0f},             {"walk_full", 20, 30, 30.0f},        {"hide_idle", 20, 30, 30.0f},
    {"asleep", 20, 30, 30.0f},           {"laser_attack", 40, 50, 30.0f},     {"dots_attack", 60, 70, 30.0f},
    {"laser_dots_attack", 80, 90, 30.0f},
};
// Events are placed by frame, so "contact" on frame 5 serves every action that runs over 0..10. At
// 30 fps and 10 ms a step, frame 5 is reached after 166.7 ms, on the 17th step; frame 42 is two
// frames into "laser_attack", 66.7 ms, on the 7th.
DefFlanimEvent sEvents[] = {
    {"contact", 5, 0},      {"start_laser", 42, 0}, {"stop_laser", 48, 0}, {"spawn_dot", 65, 0},
    {"start_laser", 82, 0}, {"spawn_dot", 85, 0},   {"stop_laser", 88, 0},
};
DefFlanimLayer sLayers[] = {{"body", {0, 0, 0, 0}}, {"world locator", {1, 1, 1, 1}}};

XAsset** const kBossFlanims[] = {&gFla_monster_star_wubbet_star_wubbet, &gFla_monster_swalligator_swalligator,
                                 &gFla_monster_turtle_turtle, &gFla_monster_wizard_wizard};

// The definition points straight at the static arrays above, so an edit to them reaches all four
// bosses. Emptying nulls each pointer together with its count.
void sSetDefinition(XAsset* pAsset, bool filled)
{
    Flanim* pDef = FlanimGetDef(pAsset);
    pDef->mActions = filled ? sActions : nullptr;
    pDef->mActionCount = filled ? (int32_t)std::size(sActions) : 0;
    pDef->mEvents = filled ? sEvents : nullptr;
    pDef->mEventCount = filled ? (int32_t)std::size(sEvents) : 0;
    pDef->mLayers = filled ? sLayers : nullptr;
    pDef->mLayerCount = filled ? (int32_t)std::size(sLayers) : 0;
    pDef->mFlanimFPS = 30.0f;
    // The last action ends on frame 90 and frames count from 0, hence 91.
    pDef->mFrameCount = filled ? 91 : 0;
}

} // namespace

void BossKit::SetUp()
{
    MonsterKit::SetUp();
    for (XAsset** ppAsset : kBossFlanims)
        sSetDefinition(*ppAsset, true);
    DoubleAnswerWith<GameObject*, Board*, int, int, int, float, int, uint32_t, int, int>(
        "Board::CreateMonster", [](Board* pBoard, int type, int subtype, int variant, float scaling, int level,
                                   uint32_t room, int slot, int zone) {
            // The cell comes from the room and slot alone; a slot outside the monster slots
            // asserts in the lookup.
            return pBoard->CreateMonsterInCombatPlace(type, subtype, variant, scaling, level,
                                                      CombatPlaceFromZoneSlotXZ(room, slot), room, zone);
        });
}

void BossKit::TearDown()
{
    for (XAsset** ppAsset : kBossFlanims)
        sSetDefinition(*ppAsset, false);
    MonsterKit::TearDown();
}

void BossKit::Step(int steps)
{
    for (int i = 0; i < steps; i++)
    {
        mGameData.mGameTimeMs += 10;
        gBoard->mStepCount++;
        InteractionsUpdate();
        InteractionsOldUpdate();
        ObjectKit::Step();
    }
}

int BossKit::StepUntil(int steps, const std::function<bool()>& done)
{
    for (int i = 0; i < steps; i++)
    {
        // A condition that already holds costs no step and gives 0. One that first holds after the
        // last step is not asked again, so it returns `steps`, just as a condition that never
        // held.
        if (done())
            return i;
        Step();
    }
    return steps;
}

void BossKit::ViewWholeRoom()
{
    DoubleAnswer<BBox>("OrthogonalFrustumGet", BBox{Vec3{-1e6f, -1e6f, -1e6f}, Vec3{1e6f, 1e6f, 1e6f}});
}
