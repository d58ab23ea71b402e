// The world's scenery as shipped: room backgrounds that fill a room and meet their neighbours,
// the entrance's overlay clear over the party, the parallax pictures standing on their layers' base
// lines and covering the view at rest with no gap (composed as the layers place them and kept as
// shots), and the woods' decorations: their layers, widths, places along the view's edges and a
// sway that loops.
#include "support/AssetFixture.h"
#include "support/PictureFile.h"
#include "support/Shots.h"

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
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

const std::filesystem::path kRepository =
    std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

constexpr int VIEW_W = 1024;
constexpr int VIEW_H = 768;
constexpr int ROOM_SPACING = 1344;                 // rooms' 2-D origins lie this far apart
const ColorRgbaI FILL = {213, 168, 233, 255};      // what the Board clears the view to

std::unique_ptr<PictureFile> Shipped(const std::string& path)
{
    auto p = std::make_unique<PictureFile>((kRepository / path).string());
    EXPECT_TRUE(p->Read()) << path;
    return p;
}

int Difference(ColorRgbaI a, ColorRgbaI b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

// Rows where column xa of a and column xb of b differ visibly, as where two pictures meet.
int SeamRows(const PictureFile& a, int xa, const PictureFile& b, int xb)
{
    int rows = 0;
    for (int y = 0; y < std::min(a.Height(), b.Height()); y++)
        rows += Difference(a.At(xa, y), b.At(xb, y)) > 90;
    return rows;
}

// The view as the layers compose it: colours blended over the fill, and how much of each pixel
// the layers cover.
struct View
{
    std::vector<float> rgb = std::vector<float>((size_t)VIEW_W * VIEW_H * 3);
    std::vector<float> cover = std::vector<float>((size_t)VIEW_W * VIEW_H);

    View()
    {
        for (size_t i = 0; i < cover.size(); i++)
        {
            rgb[i * 3] = FILL.r;
            rgb[i * 3 + 1] = FILL.g;
            rgb[i * 3 + 2] = FILL.b;
        }
    }

    void Blend(int x, int y, ColorRgbaI c)
    {
        if (x < 0 || y < 0 || x >= VIEW_W || y >= VIEW_H || c.a == 0)
            return;
        size_t i = (size_t)y * VIEW_W + x;
        float a = c.a / 255.0f;
        rgb[i * 3] += (c.r - rgb[i * 3]) * a;
        rgb[i * 3 + 1] += (c.g - rgb[i * 3 + 1]) * a;
        rgb[i * 3 + 2] += (c.b - rgb[i * 3 + 2]) * a;
        cover[i] += (1.0f - cover[i]) * a;
    }

    // A picture with its top-left at (x, y).
    void Draw(const PictureFile& p, int x0, int y0)
    {
        for (int y = 0; y < p.Height(); y++)
            for (int x = 0; x < p.Width(); x++)
                Blend(x0 + x, y0 + y, p.At(x, y));
    }

    // A flanim layer's quad (top-left, top-right, bottom-left corners) filled from its picture.
    void DrawQuad(const PictureFile& p, const DefFlanimTransform& t)
    {
        Vec2 o = t.mVertex[0].mPoint;
        Vec2 u = {t.mVertex[1].mPoint.x - o.x, t.mVertex[1].mPoint.y - o.y};
        Vec2 v = {t.mVertex[2].mPoint.x - o.x, t.mVertex[2].mPoint.y - o.y};
        float det = u.x * v.y - u.y * v.x;
        if (std::fabs(det) < 1e-3f)
            return;
        float xs[] = {o.x, o.x + u.x, o.x + v.x, o.x + u.x + v.x};
        float ys[] = {o.y, o.y + u.y, o.y + v.y, o.y + u.y + v.y};
        int x0 = (int)std::floor(*std::min_element(xs, xs + 4)), x1 = (int)std::ceil(*std::max_element(xs, xs + 4));
        int y0 = (int)std::floor(*std::min_element(ys, ys + 4)), y1 = (int)std::ceil(*std::max_element(ys, ys + 4));
        for (int y = std::max(y0, 0); y < std::min(y1, VIEW_H); y++)
            for (int x = std::max(x0, 0); x < std::min(x1, VIEW_W); x++)
            {
                float dx = x + 0.5f - o.x, dy = y + 0.5f - o.y;
                float a = (dx * v.y - dy * v.x) / det, b = (u.x * dy - u.y * dx) / det;
                if (a >= 0 && a < 1 && b >= 0 && b < 1)
                    Blend(x, y, p.At((int)(a * p.Width()), (int)(b * p.Height())));
            }
    }

    int Gaps() const
    {
        int n = 0;
        for (float c : cover)
            n += c < 0.98f;
        return n;
    }

    void Save(const char* name) const
    {
        std::vector<uint8_t> bytes(rgb.size());
        for (size_t i = 0; i < rgb.size(); i++)
            bytes[i] = (uint8_t)std::lround(std::clamp(rgb[i], 0.0f, 255.0f));
        TestSavePixels(name, bytes, VIEW_W, VIEW_H);
    }
};

// One parallax layer of pictures: its base line and the trims cut when the next picture is placed.
struct ParallaxLayerCase
{
    std::vector<const char*> images;
    float base;
    float trimLeft, trimRight;
};

// The fields' picture layers, back to front, and the woods' road.
const ParallaxLayerCase FIELDS[] = {
    {{"res/backgrounds/fields/sky.png"}, 249, 0, 0},
    {{"res/backgrounds/fields/behind_clouds.png"}, 219, 0, 0},
    {{"res/backgrounds/fields/back_hills.png"}, 324, 0, 0},
    {{"res/backgrounds/fields/front_clouds.png"}, 210, -100, 0},
    {{"res/backgrounds/fields/road.png"}, 745, 0, 0},
    {{"res/backgrounds/fields/front_bush_1.png", "res/backgrounds/fields/front_bush_2.png",
      "res/backgrounds/fields/front_bush_3.png", "res/backgrounds/fields/front_bush_4.png"},
     830, 100, 100},
};
const ParallaxLayerCase WOODS_ROAD = {{"res/backgrounds/woods/road.png"}, 778, 0, 0};

// Fills a layer from its first room's start (cursor -10) past the view's right edge, taking its
// pictures in turn, as the parallax does at rest.
void ComposeLayer(View* pView, const ParallaxLayerCase& layer)
{
    std::vector<std::unique_ptr<PictureFile>> pictures;
    for (const char* image : layer.images)
        pictures.push_back(Shipped(image));
    float cursor = -10.0f;
    for (int n = 0; cursor <= VIEW_W + 10; n++)
    {
        const PictureFile& p = *pictures[n % pictures.size()];
        ASSERT_GT(p.Width() - layer.trimLeft - layer.trimRight, 1.0f);
        pView->Draw(p, (int)std::lround(cursor - layer.trimLeft), (int)std::lround(layer.base - p.Height()));
        cursor += p.Width() - layer.trimLeft - layer.trimRight;
    }
}

class SceneryContent : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        std::filesystem::create_directories(mTree.Path() / "res/backgrounds");
        std::filesystem::copy(kRepository / "res/backgrounds/woods", mTree.Path() / "res/backgrounds/woods",
                              std::filesystem::copy_options::recursive);
        StartSources();
        gpGameData = &mGameData;
        FlanimInitForGame();
        mWoods = AssetPtrFromPath("res/backgrounds/woods/woods.flanim", ASSET_TYPE_FLANIM);
        mpWoods = FlanimGetDef(mWoods);
    }

    void TearDown() override
    {
        FlanimDisposeForGame();
        gpGameData = nullptr;
        AssetFixture::TearDown();
    }

    GameData mGameData = {};
    XAsset* mWoods = nullptr;
    const Flanim* mpWoods = nullptr;
};

// One decoration of the woods: its layers' prefix, the trims it is placed with, and whether it
// hangs from the view's top rather than standing along its bottom.
struct Decoration
{
    const char* prefix;
    float trims;
    bool hangs;
};

const Decoration DECORATIONS[] = {
    {"deco_bottom_plant01", 80, false}, {"deco_bottom_plant02", 80, false}, {"deco_bottom_grass01", 80, false},
    {"deco_bottom_grass02", 20, false}, {"deco_bottom_log01", 80, false},   {"deco_top_branch01", 100, true},
    {"deco_top_branch02", 100, true},
};

} // namespace

// Each room background is one room high and at least one room wide, so that centred on the view at
// its room it meets its neighbours; the scrolling ones continue across their own ends, and the
// fields' pictures continue into one another.
TEST_F(SceneryContent, RoomBackgroundsFillTheirRoomAndMeet)
{
    struct Case
    {
        const char* name;
        bool scrolls;
    } cases[] = {
        {"env_fields_scrolling", true},        {"env_fields_scrolling_junction", true}, {"env_fields_orctent_scrolling", true},
        {"entrance_field_orctent", false},     {"cave_background_scroll", true},        {"cave_background_boss", false},
        {"castle_background_new", true},       {"castle_background_boss", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto p = Shipped(std::string("res/backgrounds/") + c.name + ".png");
        EXPECT_EQ(p->Height(), VIEW_H);
        EXPECT_GE(p->Width(), ROOM_SPACING);
        EXPECT_EQ(p->Inked(0, 0, p->Width(), p->Height(), 254), p->Width() * p->Height()) << "opaque";
        if (c.scrolls)
        {
            EXPECT_LE(SeamRows(*p, p->Width() - 1, *p, 0), VIEW_H / 40);
        }
    }
    const char* fields[] = {"env_fields_scrolling", "env_fields_scrolling_junction", "env_fields_orctent_scrolling",
                            "entrance_field_orctent"};
    for (const char* left : fields)
        for (const char* right : fields)
        {
            SCOPED_TRACE(std::string(left) + " then " + right);
            auto a = Shipped(std::string("res/backgrounds/") + left + ".png");
            auto b = Shipped(std::string("res/backgrounds/") + right + ".png");
            EXPECT_LE(SeamRows(*a, a->Width() - 1, *b, 0), VIEW_H / 40);
        }
}

// The overlay is drawn over the fighters from the room's origin: a foreground at the sides and
// bottom, clear where the party stands in the middle of the view.
TEST_F(SceneryContent, EntranceOverlayIsClearOverTheParty)
{
    auto p = Shipped("res/backgrounds/entrance_field_orctent_overlay.png");
    EXPECT_EQ(p->Width(), VIEW_W);
    EXPECT_EQ(p->Height(), VIEW_H);
    EXPECT_GT(p->Inked(0, 0, VIEW_W, VIEW_H), 5000) << "it has a foreground";
    EXPECT_EQ(p->Inked(200, 0, 620, VIEW_H), 0) << "the combat rows' middle stays clear";
    EXPECT_EQ(p->Inked(0, 0, VIEW_W, 300), 0) << "nothing hides the sky";
}

// Every layer's picture is wider than its trims and one pixel, and at rest the fields' layers and
// the woods' road cover the whole view: the fill colour shows nowhere. The compositions are kept as
// the shots parallax_fields and parallax_woods.
TEST_F(SceneryContent, ParallaxLayersCoverTheViewAtRest)
{
    View fields;
    for (const ParallaxLayerCase& layer : FIELDS)
        ComposeLayer(&fields, layer);
    EXPECT_EQ(fields.Gaps(), 0);
    fields.Save("parallax_fields");

    // Any bush may follow any other: each is solid across its whole width where the view's bottom
    // edge and the road's base line meet it.
    for (const char* image : FIELDS[5].images)
    {
        SCOPED_TRACE(image);
        auto p = Shipped(image);
        int top = (int)(745 - (FIELDS[5].base - p->Height()));
        int rows = VIEW_H - 745;
        EXPECT_EQ(p->Inked(0, top, p->Width(), rows, 250), p->Width() * rows);
        EXPECT_GT(p->Width(), 201);
    }

    View woods;
    ComposeLayer(&woods, WOODS_ROAD);
    EXPECT_EQ(woods.Gaps(), 0);
    // The decorations along the edges, as the bottom and hanging layers string them at rest.
    for (bool hangs : {false, true})
    {
        float cursor = -10.0f;
        for (int n = 0; cursor <= VIEW_W + 10; n++)
        {
            std::vector<const Decoration*> row;
            for (const Decoration& d : DECORATIONS)
                if (d.hangs == hangs)
                    row.push_back(&d);
            const Decoration& d = *row[n % row.size()];
            RectF bounds;
            FlanimGetBoundsAtFrame(mWoods, d.prefix, 0, &bounds);
            float left = cursor - d.trims / 2;
            for (int i = 0; i < mpWoods->mLayerCount; i++)
            {
                if (strncmp(mpWoods->mLayers[i].mLayerName, d.prefix, strlen(d.prefix)) != 0)
                    continue;
                DefFlanimTransform t;
                ASSERT_TRUE(FlanimGetTransformAtFrame(mpWoods, i, 0, &t));
                for (DefFlanimVertex& v : t.mVertex)
                    v.mPoint.x += left - bounds.x0;
                std::string image = AssetGetPath(t.mImage).CStr();
                auto p = Shipped(image.substr(0, image.rfind('.')) + ".png");
                woods.DrawQuad(*p, t);
            }
            cursor += bounds.x1 - bounds.x0 - d.trims + 60.0f;
        }
    }
    woods.Save("parallax_woods");
}

// The woods' decorations: each prefix names layers whose first frame is wider than its trims and a
// pixel; the bottom ones stand along the view's bottom edge and show above it, the branches hang
// from its top edge; and the whole animation sways and loops without a jump.
TEST_F(SceneryContent, WoodsDecorationsStandAlongTheEdgesAndSway)
{
    ASSERT_GT(mpWoods->mFrameCount, 1);
    for (const Decoration& d : DECORATIONS)
    {
        SCOPED_TRACE(d.prefix);
        RectF b;
        FlanimGetBoundsAtFrame(mWoods, d.prefix, 0, &b);
        EXPECT_GT(b.x1 - b.x0, d.trims + 1.0f);
        if (d.hangs)
        {
            EXPECT_LE(b.y0, 0.0f);
            EXPECT_GE(b.y1, 60.0f) << "it still shows when raised by up to 60";
            EXPECT_LE(b.y1, 300.0f);
        }
        else
        {
            EXPECT_GE(b.y1, VIEW_H - 8.0f);
            EXPECT_LE(b.y1, VIEW_H + 20.0f);
            EXPECT_LT(b.y0, VIEW_H - 60.0f) << "it shows above the bottom edge";
        }
    }
    float largestStep = 0.0f;
    for (int i = 0; i < mpWoods->mLayerCount; i++)
    {
        SCOPED_TRACE(mpWoods->mLayers[i].mLayerName);
        auto distance = [&](int fa, int fb) {
            DefFlanimTransform a, b;
            EXPECT_TRUE(FlanimGetTransformAtFrame(mpWoods, i, fa, &a));
            EXPECT_TRUE(FlanimGetTransformAtFrame(mpWoods, i, fb, &b));
            float most = 0.0f;
            for (int k = 0; k < 4; k++)
                most = std::max(most, std::hypot(a.mVertex[k].mPoint.x - b.mVertex[k].mPoint.x,
                                                 a.mVertex[k].mPoint.y - b.mVertex[k].mPoint.y));
            return most;
        };
        float step = 0.0f;
        for (int f = 1; f < mpWoods->mFrameCount; f++)
            step = std::max(step, distance(f - 1, f));
        EXPECT_LE(distance(mpWoods->mFrameCount - 1, 0), step + 0.05f) << "the loop joins like any two frames";
        largestStep = std::max(largestStep, step);
    }
    EXPECT_GT(largestStep, 0.5f) << "the decorations sway";
}
