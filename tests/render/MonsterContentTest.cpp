// The shipped monsters as the game compiles them: the actions, events and layers the monster code
// plays and finds by name, the world locator at the feet, poses that stay inside the projected
// shadow's reach, idles that loop without a jump, and the shield images swapped into one layer.
#include "support/ShippedFlanims.h"

#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/FlanimSchema.h"
#include "render/Flanim.h"
#include "render/FlanimDef.h"
#include "render/FlanimSample.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The 256² shadow drawn at 0.75 × 0.375 reaches this far either side of the locator.
constexpr float SHADOW_LEFT = -107.0f;
constexpr float SHADOW_RIGHT = 235.0f;

struct MonsterCase
{
    const char* path;
    std::vector<const char*> actions;
    std::vector<const char*> contactIn; // actions holding a "contact"
    std::vector<const char*> events;    // other events, anywhere
    std::vector<const char*> layers;    // layer names or prefixes the code looks up
    bool shadowed;                      // drawn with the projected shadow
};

const std::vector<const char*> OOZE_ACTIONS = {
    "lvl0_idle", "lvl0_jump", "lvl1_idle", "lvl2_idle", "lvl3_idle", "lvl4_idle", "lvl1_attack", "lvl2_attack",
    "lvl3_attack", "lvl4_attack", "lvl1_morph", "lvl2_morph", "lvl3_morph", "lvl4_morph", "puddle"};
const std::vector<const char*> OOZE_ATTACKS = {"lvl1_attack", "lvl2_attack", "lvl3_attack", "lvl4_attack"};

const MonsterCase MONSTERS[] = {
    {"res/monster/skeleton/skeleton.flanim",
     {"idle", "idle_bow", "idle_shield_block", "idle_king", "charge_attack", "basic_attack", "basic_attack_bow",
      "basic_attack_shield_block", "basic_attack_king", "summon", "hit", "hit2", "hit3"},
     {"charge_attack", "basic_attack", "basic_attack_bow", "basic_attack_shield_block", "basic_attack_king", "summon"},
     {},
     {"shield skel/MCs/skel_shield", "shield"},
     true},
    {"res/monster/orc/orc.flanim",
     {"idle_orc", "basic_attack_orc", "idle_axe_orc", "attack_cycle_axe_orc", "attack_impact_axe_orc", "idle_spear_orc",
      "basic_attack_spear_orc", "idle_witch_orc", "cast_witch_orc", "basic_attack_witch_orc"},
     {"basic_attack_orc", "attack_impact_axe_orc", "basic_attack_spear_orc", "cast_witch_orc", "basic_attack_witch_orc"},
     {},
     {},
     false},
    {"res/monster/bat/bat.flanim", {"idle", "flap"}, {}, {}, {"bat old/bat_outline"}, true},
    {"res/monster/bat_guy/bat_guy.flanim",
     {"idle", "basic_attack", "fast_attack", "angry", "angry_idle"},
     {"basic_attack", "fast_attack"},
     {},
     {},
     false},
    {"res/monster/star_wubbet/star_wubbet.flanim",
     {"idle", "laser_attack", "dots_attack", "laser_dots_attack", "move"},
     {},
     {"start_laser", "stop_laser", "spawn_dot"},
     {},
     false},
    {"res/monster/ooze/ooze.flanim", OOZE_ACTIONS, OOZE_ATTACKS, {}, {}, false},
    {"res/monster/ooze/ooze_poison.flanim", OOZE_ACTIONS, OOZE_ATTACKS, {}, {}, false},
    {"res/monster/swalligator/swalligator.flanim",
     {"idle", "idle_full", "walk", "walk_full", "basic_attack", "basic_attack_full", "special_attack", "death"},
     {"basic_attack", "basic_attack_full", "special_attack"},
     {},
     {},
     true},
    {"res/monster/turtle/turtle.flanim", {"idle", "basic_attack", "hide_down", "hide_idle", "hide_up"}, {"basic_attack"}, {}, {}, false},
    {"res/monster/punching_bag/punching_bag.flanim", {"idle", "basic_attack"}, {"basic_attack"}, {}, {}, false},
    {"res/monster/ooze/cloud/cloud.flanim", {"idle"}, {"idle"}, {}, {}, false},
};

class MonsterContentTest : public ShippedFlanimFixture
{
protected:
    MonsterContentTest() : ShippedFlanimFixture({"res/monster"}) {}

    XAsset* Load(const char* path)
    {
        XAsset* pAsset = AssetPtrFromPath(path, ASSET_TYPE_FLANIM);
        const Flanim* pDef = FlanimGetDef(pAsset);
        EXPECT_GT(pDef->mFrameCount, 0) << path << " compiles";
        EXPECT_LE(pDef->mImageCount, MAX_IMAGES_IN_FLANIM);
        return pAsset;
    }
};

bool Listed(const std::vector<const char*>& list, const char* name)
{
    for (const char* entry : list)
    {
        if (strcmp(entry, name) == 0)
            return true;
    }
    return false;
}

// Every action the code plays, "contact" in exactly the actions that strike, the named events and
// layers, and the world locator at the feet at the start of every action.
TEST_F(MonsterContentTest, EachMonsterHasTheNamesTheGamePlays)
{
    for (const MonsterCase& m : MONSTERS)
    {
        SCOPED_TRACE(m.path);
        const Flanim* pDef = FlanimGetDef(Load(m.path));
        int locator = FlanimLayerWithPrefix(pDef, "world locator");
        ASSERT_GE(locator, 0);
        for (const char* action : m.actions)
        {
            SCOPED_TRACE(action);
            const DefFlanimAction* pAction = FlanimDefFindAction(pDef, action);
            ASSERT_NE(pAction, nullptr);
            EXPECT_LT(pAction->mStartFrame, pAction->mEndFrame);
            EXPECT_LT(pAction->mEndFrame, pDef->mFrameCount);
            int count = pAction->mEndFrame - pAction->mStartFrame + 1;
            EXPECT_EQ(FlanimDefFindEventInRange(pDef, "contact", pAction->mStartFrame, count) != nullptr, Listed(m.contactIn, action));
            FlanimShapeTransform shape;
            ASSERT_TRUE(FlanimGetShapeTransformAtFrame(pDef, locator, pAction->mStartFrame, &shape));
            EXPECT_EQ(shape.mPosition.x, 0.0f);
            EXPECT_EQ(shape.mPosition.y, 0.0f);
        }
        for (const char* event : m.events)
            EXPECT_NE(FlanimDefFindEventInRange(pDef, event, 0, pDef->mFrameCount), nullptr) << event;
        for (const char* layer : m.layers)
            EXPECT_GE(FlanimLayerWithPrefix(pDef, layer), 0) << layer;
    }
}

// The star boss spawns one dot per "spawn_dot" and lasers between its start and stop.
TEST_F(MonsterContentTest, TheStarBossLasersBetweenItsEventsAndSpawnsDots)
{
    const Flanim* pDef = FlanimGetDef(Load("res/monster/star_wubbet/star_wubbet.flanim"));
    for (const char* name : {"laser_attack", "laser_dots_attack"})
    {
        SCOPED_TRACE(name);
        const DefFlanimAction* pAction = FlanimDefFindAction(pDef, name);
        ASSERT_NE(pAction, nullptr);
        int count = pAction->mEndFrame - pAction->mStartFrame + 1;
        const DefFlanimEvent* pStart = FlanimDefFindEventInRange(pDef, "start_laser", pAction->mStartFrame, count);
        const DefFlanimEvent* pStop = FlanimDefFindEventInRange(pDef, "stop_laser", pAction->mStartFrame, count);
        ASSERT_NE(pStart, nullptr);
        ASSERT_NE(pStop, nullptr);
        EXPECT_LT(pStart->mEventFrame, pStop->mEventFrame);
    }
    const DefFlanimAction* pDots = FlanimDefFindAction(pDef, "dots_attack");
    ASSERT_NE(pDots, nullptr);
    int dots = 0;
    for (int frame = pDots->mStartFrame; frame <= pDots->mEndFrame; frame++)
        dots += FlanimDefFindEventInRange(pDef, "spawn_dot", frame, 1) != nullptr;
    EXPECT_GE(dots, 2);
}

// The monsters drawn with the projected shadow stay inside its reach in every frame; every monster
// stands on its locator at the start of its first idle.
TEST_F(MonsterContentTest, PosesStayInsideTheShadowAndStandOnTheLocator)
{
    for (const MonsterCase& m : MONSTERS)
    {
        SCOPED_TRACE(m.path);
        XAsset* pAsset = Load(m.path);
        const Flanim* pDef = FlanimGetDef(pAsset);
        for (int i = 0; m.shadowed && i < pDef->mActionCount; i++)
        {
            const DefFlanimAction& action = pDef->mActions[i];
            for (int frame = action.mStartFrame; frame <= action.mEndFrame; frame++)
            {
                RectF body;
                FlanimGetBoundsAtFrame(pAsset, nullptr, frame, &body);
                ASSERT_GE(body.x0, SHADOW_LEFT) << action.mActionName << " frame " << frame;
                ASSERT_LE(body.x1, SHADOW_RIGHT) << action.mActionName << " frame " << frame;
            }
        }
        bool flies = strstr(m.path, "/bat/") != nullptr || strstr(m.path, "star_wubbet") != nullptr || strstr(m.path, "cloud") != nullptr;
        if (flies)
            continue;
        RectF body;
        FlanimGetBoundsAtFrame(pAsset, nullptr, FlanimDefFindAction(pDef, m.actions[0])->mStartFrame, &body);
        EXPECT_NEAR(body.y1, 0.0f, 3.0f) << "the feet stand on the locator";
        EXPECT_LT(body.x0, 0.0f);
        EXPECT_GT(body.x1, 0.0f);
    }
}

// A bat flies above its locator, its body's middle inside the height its tap rectangle covers
// (-75..12 on screen, drawn at 1.25).
TEST_F(MonsterContentTest, TheBatFliesAboveItsLocator)
{
    XAsset* pBat = Load("res/monster/bat/bat.flanim");
    const Flanim* pDef = FlanimGetDef(pBat);
    for (int frame = 0; frame < pDef->mFrameCount; frame++)
    {
        RectF body;
        FlanimGetBoundsAtFrame(pBat, "bat_body", frame, &body);
        EXPECT_LT(body.y1, -5.0f) << "frame " << frame;
        float middle = (body.y0 + body.y1) / 2;
        EXPECT_GT(middle, -75.0f / 1.25f) << "frame " << frame;
        EXPECT_LT(middle, 12.0f / 1.25f) << "frame " << frame;
    }
}

// Every layer of every idle is where it started on its last frame, so the loop shows no jump.
TEST_F(MonsterContentTest, IdlesEndWhereTheyStart)
{
    for (const MonsterCase& m : MONSTERS)
    {
        SCOPED_TRACE(m.path);
        const Flanim* pDef = FlanimGetDef(Load(m.path));
        for (const char* name : m.actions)
        {
            if (strstr(name, "idle") == nullptr && strcmp(name, "attack_cycle_axe_orc") != 0)
                continue;
            ExpectActionEndsWhereItStarts(pDef, name);
        }
    }
}

// The shield skeleton's big shields are drawn into the buckler's layer in its place, so all three
// share one size; the battered one is the big one's twin.
TEST_F(MonsterContentTest, TheShieldImagesShareTheLayersSize)
{
    auto size = [](const char* path) { return TextureGetSize(AssetPtrFromPath(path, ASSET_TYPE_TEXTURE)); };
    Vec2 buckler = size("res/monster/skeleton/skel_shield.texture");
    EXPECT_GT(buckler.x, 0.0f);
    for (const char* path : {"res/monster/skeleton/skel_shield_big.texture", "res/monster/skeleton/skel_shield_big2.texture"})
    {
        Vec2 big = size(path);
        EXPECT_EQ(big.x, buckler.x) << path;
        EXPECT_EQ(big.y, buckler.y) << path;
    }
    // The shield shows in the shield skeleton's actions only.
    XAsset* pSkeleton = Load("res/monster/skeleton/skeleton.flanim");
    const Flanim* pDef = FlanimGetDef(pSkeleton);
    for (const char* action : {"idle_shield_block", "idle"})
    {
        RectF shield;
        FlanimGetBoundsAtFrame(pSkeleton, "shield", FlanimDefFindAction(pDef, action)->mStartFrame, &shield);
        EXPECT_EQ(shield.x1 - shield.x0 > 20.0f, strcmp(action, "idle_shield_block") == 0) << action;
    }
}

} // namespace
