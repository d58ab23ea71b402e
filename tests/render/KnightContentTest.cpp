// The shipped knights as the game compiles them: the actions, events and layers the knight code
// plays and draws by name, poses that stay inside the boxes the drawing uses (the weapon glow's
// field, the shadow, the pick rectangle), walks that loop without a jump, eyelids that lie on the
// face, and weapon outlines that match their weapon.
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

// Around the locator, in flanim units: the weapon glow's field (a 128² pulse border at half size,
// offset (80, 220)), the body's reach (the 256² shadow at 0.75 × 0.375) and the pick rectangle
// (-22, -150, 32, 0) at the knights' drawing scale of 1.25; the health bar hangs at (0, -128).
constexpr RectF WEAPON_FIELD = {-80.0f, -220.0f, 176.0f, 36.0f};
constexpr float BODY_LEFT = -107.0f;
constexpr float BODY_RIGHT = 235.0f;
constexpr float KNIGHT_SCALE = 1.25f;
constexpr RectF PICK_RECT = {-22.0f, -150.0f, 32.0f, 0.0f};
constexpr float HEALTH_BAR_Y = -128.0f;
const char* const LOCATORS[] = {"base locator", "world locator", "shadow locator"};

struct KnightCase
{
    const char* name;                 // <name>_knight.flanim
    std::vector<const char*> actions; // beyond idle, walk and basic_attack
    std::vector<const char*> weapons; // layer-name prefixes of the glowing weapon
    const char* headLayer;            // the layer the eyelids lie on
    std::vector<const char*> layers;  // other layers the game finds by name or prefix
};

const KnightCase KNIGHTS[] = {
    {"sword", {"special_attack"}, {"sword"}, "hero1_head1", {"sword hero1_weapon1_bat1"}},
    {"dagger", {"special_attack"}, {"weapon", "offhand"}, "hero4_head_1", {}},
    {"hammer", {"chargeup", "special_attack"}, {"hammer"}, "hero3_head", {}},
    {"heal", {"special_attack"}, {"weapon"}, "heal_head", {}},
    {"shield", {"special_start", "special_loop", "special_end"}, {"shield"}, "hero2_head1", {"special effect"}},
};

std::string Path(const KnightCase& k)
{
    return std::string("res/knight/") + k.name + "_knight/" + k.name + "_knight.flanim";
}

class KnightContentTest : public ShippedFlanimFixture
{
protected:
    KnightContentTest() : ShippedFlanimFixture({"res/knight"}) {}

    XAsset* Load(const std::string& path)
    {
        XAsset* pAsset = AssetPtrFromPath(path.c_str(), ASSET_TYPE_FLANIM);
        const Flanim* pDef = FlanimGetDef(pAsset);
        EXPECT_GT(pDef->mFrameCount, 0) << path << " compiles";
        EXPECT_LE(pDef->mImageCount, MAX_IMAGES_IN_FLANIM);
        return pAsset;
    }
};

// Every action the knight code plays, "contact" inside each attack, the locators at the feet, the
// eyelids and the layers found by name.
TEST_F(KnightContentTest, EachKnightHasTheNamesTheGamePlays)
{
    for (const KnightCase& k : KNIGHTS)
    {
        SCOPED_TRACE(k.name);
        XAsset* pAsset = Load(Path(k));
        const Flanim* pDef = FlanimGetDef(pAsset);
        std::vector<const char*> actions = {"idle", "walk", "basic_attack"};
        actions.insert(actions.end(), k.actions.begin(), k.actions.end());
        for (const char* action : actions)
        {
            SCOPED_TRACE(action);
            const DefFlanimAction* pAction = FlanimDefFindAction(pDef, action);
            ASSERT_NE(pAction, nullptr);
            EXPECT_LT(pAction->mStartFrame, pAction->mEndFrame);
            EXPECT_LT(pAction->mEndFrame, pDef->mFrameCount);
            int count = pAction->mEndFrame - pAction->mStartFrame + 1;
            bool attack = strstr(action, "attack") != nullptr;
            EXPECT_EQ(FlanimDefFindEventInRange(pDef, "contact", pAction->mStartFrame, count) != nullptr, attack);
            for (const char* locator : LOCATORS)
            {
                int layer = FlanimLayerWithPrefix(pDef, locator);
                ASSERT_GE(layer, 0) << locator;
                FlanimShapeTransform shape;
                ASSERT_TRUE(FlanimGetShapeTransformAtFrame(pDef, layer, pAction->mStartFrame, &shape));
                EXPECT_EQ(shape.mPosition.x, 0.0f) << locator;
                EXPECT_EQ(shape.mPosition.y, 0.0f) << locator;
            }
        }
        int eyelids = 0;
        for (int i = 0; i < pDef->mLayerCount; i++)
            eyelids += strstr(pDef->mLayers[i].mLayerName, "eyelid") != nullptr;
        EXPECT_GE(eyelids, 1);
        for (const char* prefix : k.weapons)
            EXPECT_GE(FlanimLayerWithPrefix(pDef, prefix), 0) << prefix;
        for (const char* name : k.layers)
            EXPECT_GE(FlanimLayerWithPrefix(pDef, name), 0) << name;
    }
    XAsset* pDust = Load("res/knight/hammer_knight/dust_cloud.flanim");
    const Flanim* pDustDef = FlanimGetDef(pDust);
    EXPECT_NE(FlanimDefFindAction(pDustDef, "cloud"), nullptr);
    EXPECT_GE(FlanimLayerWithPrefix(pDustDef, "dust01 back"), 0);
    RectF dust;
    FlanimGetBoundsAtFrame(pDust, "dust01", 0, &dust);
    EXPECT_LT(dust.x0, 0.0f);
    EXPECT_GT(dust.x1, 0.0f) << "the cloud is centred on its spot";
}

// The weapon glows inside the pulse border's field while idle; the body never leaves the shadow's
// reach in any action; standing, the feet are on the locator, the pick rectangle spans the knight
// and the head stays under the health bar.
TEST_F(KnightContentTest, PosesStayInsideTheDrawingBoxes)
{
    for (const KnightCase& k : KNIGHTS)
    {
        SCOPED_TRACE(k.name);
        XAsset* pAsset = Load(Path(k));
        const Flanim* pDef = FlanimGetDef(pAsset);
        for (int i = 0; i < pDef->mActionCount; i++)
        {
            const DefFlanimAction& action = pDef->mActions[i];
            bool idle = strcmp(action.mActionName, "idle") == 0;
            for (int frame = action.mStartFrame; frame <= action.mEndFrame; frame++)
            {
                SCOPED_TRACE(testing::Message() << action.mActionName << " frame " << frame);
                RectF body;
                FlanimGetBoundsAtFrame(pAsset, nullptr, frame, &body);
                EXPECT_GE(body.x0, BODY_LEFT);
                EXPECT_LE(body.x1, BODY_RIGHT);
                if (!idle)
                    continue;
                for (const char* prefix : k.weapons)
                {
                    RectF weapon;
                    FlanimGetBoundsAtFrame(pAsset, prefix, frame, &weapon);
                    EXPECT_GT(weapon.x1 - weapon.x0, 4.0f) << prefix << " is drawn";
                    EXPECT_GE(weapon.x0, WEAPON_FIELD.x0) << prefix;
                    EXPECT_GE(weapon.y0, WEAPON_FIELD.y0) << prefix;
                    EXPECT_LE(weapon.x1, WEAPON_FIELD.x1) << prefix;
                    EXPECT_LE(weapon.y1, WEAPON_FIELD.y1) << prefix;
                }
                EXPECT_NEAR(body.y1, 0.0f, 2.0f) << "the feet stand on the locator";
                EXPECT_LT(body.x0, 0.0f);
                EXPECT_GT(body.x1, 0.0f);
                // The pick rectangle, in flanim units, reaches over most of the knight's height.
                EXPECT_GE(body.y0 * KNIGHT_SCALE, PICK_RECT.y0 - 10.0f);
                EXPECT_LE(body.y0 * KNIGHT_SCALE, PICK_RECT.y0 + 20.0f);
                EXPECT_GT(body.y0, HEALTH_BAR_Y) << "the head stays under the health bar";
            }
        }
    }
}

// Every layer of "walk" and "idle" is where it started on the last frame, so the loop shows no jump.
TEST_F(KnightContentTest, LoopsEndWhereTheyStart)
{
    for (const KnightCase& k : KNIGHTS)
    {
        SCOPED_TRACE(k.name);
        const Flanim* pDef = FlanimGetDef(Load(Path(k)));
        for (const char* name : {"walk", "idle"})
        {
            ExpectActionEndsWhereItStarts(pDef, name);
        }
    }
}

// The closed lids are drawn on the face: same image size and placement as the head in every frame.
TEST_F(KnightContentTest, EyelidsLieOnTheHead)
{
    for (const KnightCase& k : KNIGHTS)
    {
        SCOPED_TRACE(k.name);
        const Flanim* pDef = FlanimGetDef(Load(Path(k)));
        int head = FlanimLayerWithPrefix(pDef, k.headLayer);
        ASSERT_GE(head, 0);
        for (int layer = 0; layer < pDef->mLayerCount; layer++)
        {
            if (strstr(pDef->mLayers[layer].mLayerName, "eyelid") == nullptr)
                continue;
            for (int frame = 0; frame < pDef->mFrameCount; frame++)
            {
                DefFlanimTransform face, lids;
                ASSERT_TRUE(FlanimGetTransformAtFrame(pDef, head, frame, &face));
                ASSERT_TRUE(FlanimGetTransformAtFrame(pDef, layer, frame, &lids));
                ASSERT_NE(lids.mImage, nullptr);
                for (int c = 0; c < 4; c++)
                {
                    ASSERT_NEAR(face.mVertex[c].mPoint.x, lids.mVertex[c].mPoint.x, 0.01f) << "frame " << frame;
                    ASSERT_NEAR(face.mVertex[c].mPoint.y, lids.mVertex[c].mPoint.y, 0.01f) << "frame " << frame;
                }
            }
        }
    }
}

// An item's outline is drawn over its image with the same placement, so both are one size; the
// bat the sword knight swings is the bat item's icon.
TEST_F(KnightContentTest, WeaponOutlinesMatchTheirWeapons)
{
    struct Pair
    {
        const char* image;
        const char* outline;
    } pairs[] = {
        {"res/knight/sword_knight/hero1_weapon1_bat1", "res/knight/sword_knight/hero1_weapon1_bat1_outline"},
        {"res/knight/hammer_knight/hero3_hammer", "res/knight/hammer_knight/hero3_hammer_magic_outline"},
        {"res/knight/shield_knight/hero2_weapon1_shield1", "res/knight/shield_knight/hero2_weapon1_shield1_outline"},
    };
    for (const Pair& p : pairs)
    {
        SCOPED_TRACE(p.image);
        Vec2 image = TextureGetSize(AssetPtrFromPath((std::string(p.image) + ".texture").c_str(), ASSET_TYPE_TEXTURE));
        Vec2 outline = TextureGetSize(AssetPtrFromPath((std::string(p.outline) + ".texture").c_str(), ASSET_TYPE_TEXTURE));
        EXPECT_GT(image.x, 0.0f);
        EXPECT_EQ(image.x, outline.x);
        EXPECT_EQ(image.y, outline.y);
    }
    const Flanim* pSword = FlanimGetDef(Load("res/knight/sword_knight/sword_knight.flanim"));
    DefFlanimTransform bat;
    ASSERT_TRUE(FlanimGetTransformAtFrame(pSword, FlanimLayerWithPrefix(pSword, "sword hero1_weapon1_bat1"), 0, &bat));
    EXPECT_EQ(bat.mImage, AssetPtrFromPath("res/knight/sword_knight/hero1_weapon1_bat1.texture", ASSET_TYPE_TEXTURE));
}

} // namespace
