// The room props, projectiles and marks as shipped, placed as the objects draw them: each picture's
// foot or centre where its drawing offset puts it, the pedestal's three cells, the lightning drawn
// at twice its shown size; and the encounters' and flashes' animations with the actions, events
// and layers the objects play, standing on their object's place.
#include "support/ShippedFlanims.h"
#include "support/PictureFile.h"

#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/FlanimSchema.h"
#include "render/Flanim.h"
#include "render/FlanimDef.h"
#include "render/FlanimSample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

const std::filesystem::path kRepository =
    std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

// The box of a picture's pixels that show (alpha above a quarter).
struct Inked
{
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

Inked InkedBox(const PictureFile& p, int left = 0, int width = -1)
{
    Inked box;
    width = width < 0 ? p.Width() : width;
    for (int y = 0; y < p.Height(); y++)
        for (int x = left; x < left + width; x++)
            if (p.At(x, y).a > 64)
            {
                box.x0 = std::min(box.x0, x);
                box.x1 = std::max(box.x1, x);
                box.y0 = std::min(box.y0, y);
                box.y1 = std::max(box.y1, y);
            }
    return box;
}

std::unique_ptr<PictureFile> Shipped(const std::string& path)
{
    auto p = std::make_unique<PictureFile>((kRepository / path).string());
    EXPECT_TRUE(p->Read()) << path;
    return p;
}

// Opaque pixels of the outline's ink in the rectangle [x0, x1) x [y0, y1): letters on a board.
int InkIn(const PictureFile& p, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
        {
            ColorRgbaI c = p.At(x, y);
            count += c.a > 200 && std::abs(c.r - 0x2a) <= 20 && std::abs(c.g - 0x1f) <= 20 && std::abs(c.b - 0x33) <= 20;
        }
    return count;
}

class PropContent : public ShippedFlanimFixture
{
protected:
    PropContent() : ShippedFlanimFixture({"res/encounter", "res/effects/flash"}) {}

    XAsset* Load(const char* path)
    {
        XAsset* pAsset = AssetPtrFromPath(path, ASSET_TYPE_FLANIM);
        EXPECT_GT(FlanimGetDef(pAsset)->mFrameCount, 0) << path;
        return pAsset;
    }

    const DefFlanimAction* Action(XAsset* pAsset, const char* name)
    {
        const DefFlanimAction* pAction = FlanimDefFindAction(FlanimGetDef(pAsset), name);
        EXPECT_NE(pAction, nullptr) << name;
        return pAction;
    }

    // The picture a layer shows at a frame, and how opaque.
    std::string ImageAt(XAsset* pAsset, int layer, int frame, int* pAlpha = nullptr)
    {
        DefFlanimTransform t;
        EXPECT_TRUE(FlanimGetTransformAtFrame(FlanimGetDef(pAsset), layer, frame, &t));
        if (pAlpha)
            *pAlpha = t.mSpriteColor.mColorNormal.a;
        return t.mImage ? AssetGetPath(t.mImage).CStr() : "";
    }
};

} // namespace

TEST_F(PropContent, SignpostsCarryTheirWords)
{
    // The choice room's sign: "Choose One!" across its board, above the three marks.
    auto sign = Shipped("res/doodad/choose_one_sign.png");
    EXPECT_GT(InkIn(*sign, 20, 36, 194, 50), 500);
    // The junction's post by the side road (the picture 1344 wide, the post at 882, its foot at 420):
    // a word on each of its two boards.
    auto junction = Shipped("res/backgrounds/env_fields_scrolling_junction.png");
    ASSERT_EQ(junction->Width(), 1344);
    EXPECT_GT(InkIn(*junction, 820, 306, 918, 330), 150) << "the upper board";
    EXPECT_GT(InkIn(*junction, 846, 346, 944, 370), 150) << "the lower board";
}

// Each prop stands where its object draws it: the picture's top-left at the drawing offset puts
// its foot on the object's place (the lowest ink just around the anchor's row) and its middle over
// it; marks and effects drawn over an object are centred on its anchor.
TEST_F(PropContent, PropsStandOnTheirObjectsPlace)
{
    struct Case
    {
        const char* path;
        int anchorX, anchorY;   // minus the drawing offset: the object's place inside the picture
        bool foot;              // the picture stands on the place (else it only centres over it)
    } cases[] = {
        {"res/barrel.png", 50, 108, true},          {"res/vase.png", 36, 67, true},
        {"res/vase_open.png", 36, 67, true},        {"res/doodad/torch.png", 16, 170, true},
        {"res/doodad/choose_one_sign.png", 107, 155, true}, {"res/gorbrat_run.png", 42, 65, true},
        {"res/clutter_flower.png", 21, 48, true},   {"res/clutter_mushroom.png", 24, 43, true},
        {"res/summon_smoke.png", 30, 112, true},    {"res/fireball_overlay.png", 55, 200, true},
        {"res/onfire.png", 30, 40, false},          {"res/onshock.png", 30, 40, false},
        {"res/onchill.png", 30, 40, false},         {"res/stun_overlay.png", 42, 52, false},
        {"res/zzz.png", 30, 20, false},             {"res/gorb_shadow.png", 20, 10, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        auto p = Shipped(c.path);
        Inked box = InkedBox(*p);
        ASSERT_GE(box.x1, 0) << "drawn";
        EXPECT_NEAR((box.x0 + box.x1) / 2.0, c.anchorX, 12.0) << "centred over the place";
        if (c.foot)
        {
            EXPECT_GE(box.y1, c.anchorY - 4);
            EXPECT_LE(box.y1, c.anchorY + 14);
        }
    }
    // Projectiles are drawn centred on their object; the haybale stands on its bottom middle.
    for (const char* path : {"res/arrow_fire.png", "res/arrow.png", "res/dart.png", "res/spear.png", "res/spear_poisoned.png",
                             "res/fireball.png", "res/lightning.png", "res/haybale.png", "res/cloud_platform.png"})
    {
        SCOPED_TRACE(path);
        auto p = Shipped(path);
        Inked box = InkedBox(*p);
        EXPECT_NEAR((box.x0 + box.x1) / 2.0, p->Width() / 2.0, p->Width() * 0.12);
    }
}

// The lightning is drawn at half size about its centre from (-105, -233): 210 x 466 pictures, the
// cloud across the middle; the strike reaches down from it to the bottom.
TEST_F(PropContent, LightningIsDrawnAtTwiceItsShownSize)
{
    auto cloud = Shipped("res/lightning_cloud.png");
    auto strike = Shipped("res/lightning_strike.png");
    for (const PictureFile* p : {cloud.get(), strike.get()})
    {
        EXPECT_EQ(p->Width(), 210);
        EXPECT_EQ(p->Height(), 466);
        EXPECT_NEAR((InkedBox(*p).x0 + InkedBox(*p).x1) / 2.0, 105.0, 12.0);
    }
    EXPECT_LT(InkedBox(*cloud).y1, 233) << "the cloud alone stays in the upper half";
    EXPECT_GT(InkedBox(*strike).y1, 440) << "the strike reaches the ground";
}

// The pedestal's picture is three equal cells side by side, each drawn, each different: normal,
// hovered and used.
TEST_F(PropContent, PedestalHasThreeCells)
{
    auto p = Shipped("res/doodad/pedestal.png");
    ASSERT_EQ(p->Width() % 3, 0);
    int cell = p->Width() / 3;
    EXPECT_EQ(cell, 66) << "drawn from (-33, -102)";
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        Inked box = InkedBox(*p, cell * i, cell);
        EXPECT_NEAR(box.y1, 102, 6) << "its foot on the place";
        EXPECT_GT(p->Inked(cell * i, 0, cell, p->Height(), 64), cell * p->Height() / 4);
    }
    for (int a = 0; a < 3; a++)
        for (int b = a + 1; b < 3; b++)
        {
            int differ = 0;
            for (int y = 0; y < p->Height(); y++)
                for (int x = 0; x < cell; x++)
                {
                    ColorRgbaI ca = p->At(cell * a + x, y), cb = p->At(cell * b + x, y);
                    differ += std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b) > 60;
                }
            EXPECT_GT(differ, 100) << a << " and " << b;
        }
}

// The chests: the actions and the event the chest plays, the feet on the place whenever it stands,
// the open picture once opened, the drop from above the room when the gold chest lands.
TEST_F(PropContent, ChestsPlayTheirActions)
{
    for (const char* name : {"chest", "chest_gold"})
    {
        SCOPED_TRACE(name);
        std::string path = std::string("res/encounter/chest/") + name + ".flanim";
        XAsset* pAsset = Load(path.c_str());
        const Flanim* pDef = FlanimGetDef(pAsset);
        const DefFlanimAction* idle = Action(pAsset, "idle");
        const DefFlanimAction* open = Action(pAsset, "open");
        const DefFlanimAction* idleOpen = Action(pAsset, "idle open");
        const DefFlanimAction* land = Action(pAsset, "land");
        ASSERT_TRUE(idle && open && idleOpen && land);
        EXPECT_NE(FlanimDefFindEventInRange(pDef, "bounce", land->mStartFrame, land->mEndFrame - land->mStartFrame + 1), nullptr);
        int body = FlanimLayerWithPrefix(pDef, "chest");
        ASSERT_GE(body, 0);
        for (const DefFlanimAction* a : {idle, open, idleOpen})
            for (int f = a->mStartFrame; f <= a->mEndFrame; f++)
            {
                RectF b;
                FlanimGetBoundsAtFrame(pAsset, "chest", f, &b);
                EXPECT_NEAR(b.y1, 0.0f, 1.0f) << "frame " << f;
                EXPECT_NEAR(b.x0 + b.x1, 0.0f, 2.0f) << "frame " << f;
            }
        std::string shut = ImageAt(pAsset, body, idle->mStartFrame);
        EXPECT_EQ(shut, std::string("res/encounter/chest/") + name + ".texture");
        EXPECT_EQ(ImageAt(pAsset, body, open->mEndFrame), std::string("res/encounter/chest/") + name + "_open.texture");
        EXPECT_EQ(ImageAt(pAsset, body, idleOpen->mStartFrame), ImageAt(pAsset, body, open->mEndFrame));
        EXPECT_EQ(ImageAt(pAsset, body, land->mStartFrame), shut);
        RectF start, end;
        FlanimGetBoundsAtFrame(pAsset, "chest", land->mStartFrame, &start);
        FlanimGetBoundsAtFrame(pAsset, "chest", land->mEndFrame, &end);
        EXPECT_LT(start.y1, -200.0f) << "it falls from above";
        EXPECT_NEAR(end.y1, 0.0f, 1.0f) << "and lands on its place";
    }
}

// The healing well: full water while idle full, drained by the end of emptying, none while idle
// empty, the dry picture from then on; the well inside its pick rectangle.
TEST_F(PropContent, HealingWellEmpties)
{
    XAsset* pAsset = Load("res/encounter/healing_well/healing_well.flanim");
    const Flanim* pDef = FlanimGetDef(pAsset);
    const DefFlanimAction* full = Action(pAsset, "idle full");
    const DefFlanimAction* emptying = Action(pAsset, "emptying");
    const DefFlanimAction* empty = Action(pAsset, "idle empty");
    ASSERT_TRUE(full && emptying && empty);
    int well = FlanimLayerWithPrefix(pDef, "well");
    int water = FlanimLayerWithPrefix(pDef, "water");
    ASSERT_GE(well, 0);
    ASSERT_GE(water, 0);
    int alpha = 0;
    for (int f = full->mStartFrame; f <= full->mEndFrame; f++)
    {
        ImageAt(pAsset, water, f, &alpha);
        EXPECT_GT(alpha, 150) << f;
    }
    ImageAt(pAsset, water, emptying->mEndFrame, &alpha);
    EXPECT_LT(alpha, 20);
    for (int f = empty->mStartFrame; f <= empty->mEndFrame; f++)
    {
        ImageAt(pAsset, water, f, &alpha);
        EXPECT_EQ(alpha, 0) << f;
    }
    EXPECT_EQ(ImageAt(pAsset, well, full->mStartFrame), "res/encounter/healing_well/healing_well.texture");
    EXPECT_EQ(ImageAt(pAsset, well, empty->mStartFrame), "res/encounter/healing_well/healing_well_empty.texture");
    RectF b;
    FlanimGetBoundsAtFrame(pAsset, "well", full->mStartFrame, &b);
    EXPECT_GE(b.x0, -190.0f);
    EXPECT_LE(b.x1, 155.0f);
    EXPECT_GE(b.y0, -415.0f);
    EXPECT_LE(b.y1, 45.0f);
}

// The flashes: "hit1" centred on the point of the blow in every frame, ending with nothing shown;
// the explosion's "idle" a different picture each frame, standing on its place.
TEST_F(PropContent, FlashesPlayCentred)
{
    XAsset* pHits = Load("res/effects/flash/hits.flanim");
    const Flanim* pDef = FlanimGetDef(pHits);
    const DefFlanimAction* hit = Action(pHits, "hit1");
    ASSERT_NE(hit, nullptr);
    for (int f = hit->mStartFrame; f <= hit->mEndFrame; f++)
    {
        RectF b;
        FlanimGetBoundsAtFrame(pHits, "hit1", f, &b);
        EXPECT_NEAR(b.x0 + b.x1, 0.0f, 1.0f) << f;
        EXPECT_NEAR(b.y0 + b.y1, 0.0f, 1.0f) << f;
    }
    for (int i = 0; i < pDef->mLayerCount; i++)
    {
        SCOPED_TRACE(pDef->mLayers[i].mLayerName);
        EXPECT_EQ(strncmp(pDef->mLayers[i].mLayerName, "hit1", 4), 0);
        EXPECT_NE(ImageAt(pHits, i, hit->mStartFrame + 4), "");
    }
    XAsset* pBoom = Load("res/effects/flash/explosions.flanim");
    const DefFlanimAction* idle = Action(pBoom, "idle");
    ASSERT_NE(idle, nullptr);
    std::vector<std::string> seen;
    for (int f = idle->mStartFrame; f <= idle->mEndFrame; f++)
    {
        std::string image = ImageAt(pBoom, 0, f);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), image), 0) << f;
        seen.push_back(image);
        RectF b;
        FlanimGetBoundsAtFrame(pBoom, nullptr, f, &b);
        EXPECT_NEAR(b.x0 + b.x1, 0.0f, 1.0f);
        EXPECT_GT(b.y1, 0.0f);
        EXPECT_LT(b.y1, 40.0f) << "standing on its place";
    }
    EXPECT_EQ(seen.size(), 11u);
}
