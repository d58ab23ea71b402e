// The interface pictures as shipped in res/, read from their PNG files: the sizes the drawing code
// places them by, the cells of strips and sheets, nine-slice pictures that stretch cleanly, white
// outlines on their item's place, the results backdrop that scrolls without a seam, and the quest
// row's animation with its actions and its pinned layer.
#include "support/AssetFixture.h"
#include "support/MemoryFixture.h"
#include "support/PictureFile.h"

#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "render/Flanim.h"
#include "render/FlanimDef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace
{

// The repository root, three folders above this area's data folder.
const std::filesystem::path kRepository =
    std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

// One shipped picture, by its path in the repository.
class Picture : public PictureFile
{
public:
    explicit Picture(const std::string& path) : PictureFile((kRepository / path).string()) {}
};

int Difference(ColorRgbaI a, ColorRgbaI b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

bool SameColumn(const Picture& p, int x0, int x1, int y0, int y1)
{
    for (int y = y0; y < y1; y++)
        if (Difference(p.At(x0, y), p.At(x1, y)) > 2)
            return false;
    return true;
}

bool SameRow(const Picture& p, int y0, int y1, int x0, int x1)
{
    for (int x = x0; x < x1; x++)
        if (Difference(p.At(x, y0), p.At(x, y1)) > 2)
            return false;
    return true;
}

class InterfaceArt : public MemoryFixture
{
};

TEST_F(InterfaceArt, PicturesHaveTheSizesTheyArePlacedBy)
{
    struct Case
    {
        const char* path;
        int width;
        int height;
    } cases[] = {
        {"res/ui/yellow_button_normal.png", 96, 90},  {"res/ui/yellow_button_over.png", 96, 90},
        {"res/ui/yellow_button_refresh.png", 96, 90}, {"res/ui/yellow_button_shine.png", 96, 90},
        {"res/ui/move_arrows.png", 4 * 32, 3 * 32},   {"res/gohome/background.png", 1024, 768},
        {"res/inventory/inv_background.png", 1024, 768}, {"res/ui/splash_at_start.png", 1024, 768},
        {"res/ui/splash_one_life.png", 1024, 768},    {"res/world/background.png", 1024, 768},
        // An item card's front covers its 310 x 190 face from 10 pixels left of it, and below the
        // face the foot its buttons lie on; the back holds the almanac text, from 210 left to 225
        // right of its middle, inside its frame.
        {"res/inventory/item_card.png", 320, 208},    {"res/inventory/item_card_weapon.png", 320, 208},
        {"res/inventory/item_card_flipped.png", 500, 350},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        Picture p(c.path);
        ASSERT_TRUE(p.Read());
        EXPECT_EQ(p.Width(), c.width);
        EXPECT_EQ(p.Height(), c.height);
    }
}

// Strips are cut into equal frames side by side (or cells one above the other); every frame is
// drawn, and the hearts and armour fill up frame by frame from an empty first frame.
TEST_F(InterfaceArt, StripsHoldTheirFramesInOrder)
{
    struct Case
    {
        const char* path;
        int frames;
        bool vertical;
        int fullFrame;          // the frame whose middle colour the earlier frames fill up to; -1 none
    } cases[] = {
        {"res/health_bar_hearts2.png", 9, false, 8},
        {"res/health_bar_hearts_poisoned.png", 9, false, 8},
        {"res/health_bar_armor.png", 10, false, 8},
        {"res/inventory/shop_purchase_count.png", 6, true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        Picture p(c.path);
        ASSERT_TRUE(p.Read());
        int length = c.vertical ? p.Height() : p.Width();
        ASSERT_EQ(length % c.frames, 0);
        int cell = length / c.frames;
        int across = c.vertical ? p.Width() : p.Height();
        auto origin = [&](int f) { return c.vertical ? std::pair<int, int>{0, f * cell} : std::pair<int, int>{f * cell, 0}; };
        int w = c.vertical ? across : cell;
        int h = c.vertical ? cell : across;
        for (int f = 0; f < c.frames; f++)
            EXPECT_GT(p.Inked(origin(f).first, origin(f).second, w, h, 128), 0) << "frame " << f;
        if (c.fullFrame < 0)
            continue;
        ColorRgbaI full = p.At(origin(c.fullFrame).first + w / 2, h / 2 + 1);
        int previous = -1;
        for (int f = 0; f <= c.fullFrame; f++)
        {
            int filled = 0;
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                    filled += Difference(p.At(origin(f).first + x, y), full) < 24;
            if (f == 0)
                EXPECT_EQ(filled, 0) << "the empty frame shows the full colour";
            else
                EXPECT_GT(filled, previous) << "frame " << f << " is not fuller than the one before";
            previous = filled;
        }
    }
}

// The cost is printed top-centred at (42, 62) of the 96 × 90 face in black, over the badge whose
// top-left is at (2, 63): the badge lies inside the face and is light under the digits.
TEST_F(InterfaceArt, CostBadgeCarriesTheCostInsideTheFace)
{
    Picture badge("res/ui/yellow_button_cost.png");
    ASSERT_TRUE(badge.Read());
    EXPECT_LE(2 + badge.Width(), 96);
    EXPECT_LE(63 + badge.Height(), 90);
    const int digitTop = 62 - 63, digitHeight = 14;
    for (int dy = 4; dy < digitHeight - 2; dy += 3)
    {
        for (int dx = -6; dx <= 6; dx += 6)
        {
            ColorRgbaI under = badge.At(42 - 2 + dx, digitTop + dy);
            SCOPED_TRACE(testing::Message() << "(" << dx << ", " << dy << ")");
            EXPECT_EQ(under.a, 255);
            EXPECT_GT((under.r * 3 + under.g * 6 + under.b) / 10, 110) << "too dark for black digits";
        }
    }
}

// The pad lies under the four arrow cells at (8, 40), (74, 40), (40, 9) and (40, 73); the cells
// of the sheet are all drawn, the unusable row greyer than the normal one.
TEST_F(InterfaceArt, MovePadHoldsItsArrows)
{
    Picture pad("res/ui/move_back.png");
    Picture arrows("res/ui/move_arrows.png");
    ASSERT_TRUE(pad.Read());
    ASSERT_TRUE(arrows.Read());
    const int spots[4][2] = {{8, 40}, {74, 40}, {40, 9}, {40, 73}};
    for (const auto& spot : spots)
    {
        SCOPED_TRACE(testing::Message() << "spot (" << spot[0] << ", " << spot[1] << ")");
        ASSERT_LE(spot[0] + 32, pad.Width());
        ASSERT_LE(spot[1] + 32, pad.Height());
        EXPECT_EQ(pad.Inked(spot[0], spot[1], 32, 32, 250), 32 * 32) << "the pad does not lie under the arrow";
    }
    auto saturation = [&](int row) {
        long sum = 0;
        for (int y = row * 32; y < row * 32 + 32; y++)
            for (int x = 0; x < arrows.Width(); x++)
            {
                ColorRgbaI c = arrows.At(x, y);
                if (c.a > 200)
                    sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            }
        return sum;
    };
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 4; col++)
            EXPECT_GT(arrows.Inked(col * 32, row * 32, 32, 32, 200), 100) << "cell " << col << ", " << row;
    EXPECT_LT(saturation(2) * 2, saturation(0));
}

// Nine-slice pictures keep their detail in the outer thirds: the middle third's columns are all
// alike, and so are its rows, so stretching them repeats plain bands.
TEST_F(InterfaceArt, NineSlicePicturesAreFlatInTheMiddleThird)
{
    const char* paths[] = {
        "res/dialog/grey_button.png",      "res/dialog/grey_button_over.png", "res/dialog/grey_button_dark.png",
        "res/dialog/gold_button.png",      "res/dialog/gold_button_over.png", "res/dialog/gold_button_dark.png",
        "res/dialog/gold_button_down.png", "res/dialog/red_dialog_back.png",  "res/dialog/editbox.png",
        "res/ui/panel_box.png",
    };
    for (const char* path : paths)
    {
        SCOPED_TRACE(path);
        Picture p(path);
        ASSERT_TRUE(p.Read());
        int x0 = p.Width() / 3, x1 = p.Width() - p.Width() / 3;
        int y0 = p.Height() / 3, y1 = p.Height() - p.Height() / 3;
        for (int x = x0 + 1; x < x1; x++)
            EXPECT_TRUE(SameColumn(p, x0, x, 0, p.Height())) << "column " << x;
        for (int y = y0 + 1; y < y1; y++)
            EXPECT_TRUE(SameRow(p, y0, y, 0, p.Width())) << "row " << y;
    }
}

// Outlines and glows are white rings, the size of their item's picture and on its place: drawn over
// the item, they tint its edge and a halo beyond it and leave its inside alone.
TEST_F(InterfaceArt, OutlinesAreWhiteRingsOnTheirItemsPlace)
{
    const char* bases[] = {"res/gorb_ankh", "res/gorb_dagger", "res/gorb/gorb_armor_catchervest", "res/gorb/gorb_armor_labcoat"};
    const char* suffixes[] = {"_magic_outline", "_magic_outline", "_glow", "_glow"};
    for (int i = 0; i < 4; i++)
    {
        SCOPED_TRACE(bases[i]);
        Picture base(std::string(bases[i]) + ".png");
        Picture outline(std::string(bases[i]) + suffixes[i] + ".png");
        ASSERT_TRUE(base.Read());
        ASSERT_TRUE(outline.Read());
        ASSERT_EQ(outline.Width(), base.Width());
        ASSERT_EQ(outline.Height(), base.Height());
        int notWhite = 0, inside = 0, covered = 0, beyond = 0;
        for (int y = 0; y < base.Height(); y++)
            for (int x = 0; x < base.Width(); x++)
            {
                ColorRgbaI o = outline.At(x, y);
                notWhite += o.a > 0 && (o.r < 250 || o.g < 250 || o.b < 250);
                inside += base.At(x, y).a == 255;
                covered += base.At(x, y).a == 255 && o.a > 128;
                beyond += base.At(x, y).a == 0 && o.a > 128;
            }
        EXPECT_EQ(notWhite, 0);
        EXPECT_LT(covered * 5, inside * 2) << "the ring hides the item";
        EXPECT_GT(beyond, 0) << "no halo beyond the item's edge";
    }
}

// The results backdrop scrolls left to right and is drawn twice side by side: its right edge runs
// on into its left edge.
TEST_F(InterfaceArt, ScrollingBackdropTilesWithoutASeam)
{
    Picture p("res/gohome/background.png");
    ASSERT_TRUE(p.Read());
    int seamRows = 0;
    for (int y = 0; y < p.Height(); y++)
        seamRows += Difference(p.At(p.Width() - 1, y), p.At(0, y)) > 48;
    EXPECT_LE(seamRows, p.Height() / 100);
}

class MissionFlanim : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        for (const char* path : {"res/ui/mission.anim.xml", "res/ui/check.png", "res/ui/mission_glow.png"})
        {
            std::error_code error;
            std::filesystem::create_directories(std::filesystem::path(TreePath(path)).parent_path());
            ASSERT_TRUE(std::filesystem::copy_file(kRepository / path, TreePath(path), error)) << path;
        }
        StartSources();
        gpGameData = &mGameData;
        FlanimInitForGame();
    }
    void TearDown() override
    {
        if (gpGameData != nullptr)
            FlanimDisposeForGame();
        gpGameData = nullptr;
        AssetFixture::TearDown();
    }

    GameData mGameData = {};
};

// The quests panel plays "completed" and "new" once on each row and pins the row at the layer
// "base"; both actions end with the glow gone or the check stamped in place.
TEST_F(MissionFlanim, PlaysBothActionsAndPinsTheRowAtBase)
{
    XAsset* pAsset = AssetPtrFromPath("res/ui/mission.flanim", ASSET_TYPE_FLANIM);
    FlanimInstance* pFlanim = FlanimCreate(pAsset);
    ASSERT_NE(pFlanim, nullptr);
    EXPECT_GE(FlanimGetLayerIndex(pFlanim, "base"), 0);
    int stamp = FlanimGetLayerIndex(pFlanim, "stamp");
    ASSERT_GE(stamp, 0);
    for (const char* action : {"completed", "new"})
    {
        SCOPED_TRACE(action);
        int start = 0, count = 0;
        float fps = 0;
        EXPECT_TRUE(FlanimFindAction(pAsset, action, &start, &count, &fps));
        EXPECT_GT(count, 1);
    }
    FlanimPlayAction(pFlanim, "completed", 2, 1.0f);
    for (int step = 0; step < 400; step++)
        FlanimUpdate(pFlanim);
    DefFlanimTransform t;
    FlanimGetLayerTransform(pFlanim, stamp, &t);
    EXPECT_NE(t.mImage, nullptr);
    EXPECT_EQ(t.mSpriteColor.mColorNormal.a, 255) << "the check is not stamped at the end";
    EXPECT_NEAR(t.mVertex[3].mPoint.x - t.mVertex[0].mPoint.x, 36.0f, 0.5f) << "the check is not at its own size";
}

} // namespace
