/*
 * Checks which image each item type gets and what is really drawn for an item. Texture sizes are
 * fixed in SetUp, an item is built from a type and a quality, and DrawAt returns the quads
 * recorded while it is drawn, so the tests can measure position, size, lean and tint. Kid cards
 * leave no quads and are checked through a double's call log instead, and unsound items through
 * the captured debug output.
 */
#include "code/GorbImage.h"

#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "data/AssetCatalog.h"

#include "support/DebugOutputCapture.h"
#include "support/DoubleRecorder.h"
#include "support/GameFixture.h"
#include "support/SpriteRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{

class GorbImageTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        mSprites.Start();
        // Body and outline have the same size, so under one shared transform their corners
        // coincide. The bat test relies on this when it compares corner 0 of both quads.
        SpriteRecorder::SizedTexture(gTex_knight_sword_knight_hero1_weapon1_bat1, 40, 100);
        SpriteRecorder::SizedTexture(gTex_knight_sword_knight_hero1_weapon1_bat1_outline, 40, 100);
        SpriteRecorder::SizedTexture(gTex_gorb_ring, 30, 30);
    }

    void TearDown() override
    {
        GameFixture::TearDown();
        mSprites.Stop();
    }

    static GorbItem Item(int type, int quality)
    {
        GorbItem item;
        // Zeroing leaves the affix count at 0, so only the type and quality given here can make an
        // item unsound.
        memset(&item, 0, sizeof(item));
        item.mGorbType = type;
        item.mQuality = quality;
        return item;
    }

    std::vector<KitQuad> DrawAt(const GorbItem& item, Vec2 position)
    {
        return mSprites.Draw([&] { DrawGorbItemAt(&item, position); });
    }

    SpriteRecorder mSprites;
};

// The tint goes by bands of quality, tested at their edges: none up to 3, blue from 4, green from
// 6 and orange at 10.
TEST_F(GorbImageTest, TheBatIsTurnedScaledAndRaisedAndItsOutlineTintedByQuality)
{
    GorbImage icon = GetGorbImageForType(20);
    EXPECT_EQ(icon.mImage, gTex_knight_sword_knight_hero1_weapon1_bat1);
    EXPECT_EQ(icon.mImage2, gTex_knight_sword_knight_hero1_weapon1_bat1_outline);
    EXPECT_FLOAT_EQ(icon.mOffsetY, -4.0f);
    EXPECT_FLOAT_EQ(icon.mRotation, 0.4f);
    EXPECT_FLOAT_EQ(icon.mScale, 0.9f);

    struct Case
    {
        int quality;
        int outlines;
        ColorRgbaI tint;
    } cases[] = {
        {1, 0, {}}, {3, 0, {}}, {4, 1, {1, 175, 212, 255}}, {5, 1, {1, 175, 212, 255}},
        {6, 1, {154, 217, 96, 255}}, {9, 1, {154, 217, 96, 255}}, {10, 1, {240, 156, 37, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.quality);
        std::vector<KitQuad> quads = DrawAt(Item(20, c.quality), Vec2{100.0f, 200.0f});
        ASSERT_EQ(quads.size(), 1u + c.outlines);
        const KitQuad& body = quads[0];
        EXPECT_EQ(body.mpTexture, gTex_knight_sword_knight_hero1_weapon1_bat1);
        // Corners 0 and 3 are opposite, so their mean is the centre whatever the rotation. The
        // offset of -4 is not scaled: 200 - 4 = 196, where scaling by 0.9 would give 196.4.
        Vec2 centre = (body.mPoints[0] + body.mPoints[3]) * 0.5f;
        EXPECT_NEAR(centre.x, 100.0f, 0.01f);
        EXPECT_NEAR(centre.y, 196.0f, 0.01f);
        // The 100-pixel height at 0.9, leaning by 0.4 radians.
        Vec2 side = body.mPoints[2] - body.mPoints[0];
        EXPECT_NEAR(std::sqrt(side.x * side.x + side.y * side.y), 90.0f, 0.01f);
        // With x as the first argument the angle is measured from the vertical. The absolute value
        // drops the direction, so only the size of the lean is checked.
        EXPECT_NEAR(std::fabs(std::atan2(side.x, side.y)), 0.4f, 0.001f);
        if (c.outlines == 0)
            continue;
        EXPECT_EQ(quads[1].mpTexture, gTex_knight_sword_knight_hero1_weapon1_bat1_outline);
        EXPECT_TRUE(ColorRgbaIEqual(quads[1].mColor.mColorNormal, c.tint));
        EXPECT_EQ(quads[1].mPoints[0], body.mPoints[0]);
    }
}

TEST_F(GorbImageTest, TypesShareTheirImagesAsTheTableSays)
{
    struct Case
    {
        const char* label;
        std::vector<int> types;
        XAsset** ppImage;
    } cases[] = {
        {"rings", {34, 35}, &gTex_gorb_ring},
        {"plain scrolls", {39, 43, 44, 46, 47, 48, 49, 50}, &gTex_ui_scroll_back},
        {"diamonds", {3, 55}, &gTex_diamond},
        {"penny", {1}, &gTex_gorb_penny},
        {"blue key", {56}, &gTex_map_blue_key},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        for (int type : c.types)
        {
            GorbImage icon = GetGorbImageForType(type);
            EXPECT_EQ(icon.mImage, *c.ppImage) << type;
            EXPECT_EQ(icon.mImage2, nullptr) << type;
        }
    }
    GorbImage hammer = GetGorbImageForType(21);
    EXPECT_EQ(hammer.mImage, gTex_knight_hammer_knight_hero3_hammer);
    EXPECT_EQ(hammer.mImage2, gTex_knight_hammer_knight_hero3_hammer_magic_outline);
    EXPECT_FLOAT_EQ(hammer.mRotation, -0.4f);
    EXPECT_FLOAT_EQ(hammer.mScale, 0.9f);
    // A type added up to MAX_GORB_TYPE without an image fails here.
    for (int type = 1; type <= MAX_GORB_TYPE; type++)
        EXPECT_NE(GetGorbImageForType(type).mImage, nullptr) << type;
}

TEST_F(GorbImageTest, AKidCardIsDrawnAsItsKnightCard)
{
    EXPECT_EQ(GetGorbImageForType(28).mImage, gTex_inventory_character_icon_bat_kid);
    GorbItem card = Item(28, 1);
    // Resetting first makes the count below cover this one draw.
    DoubleReset();
    EXPECT_TRUE(DrawAt(card, Vec2{50.0f, 60.0f}).empty());
    ASSERT_EQ(DoubleCount("DrawKnightCardTransformColor"), 1);
    // A match at position 0 makes this a prefix test: the type must be 28, the other arguments are
    // free.
    EXPECT_EQ(DoubleCallTexts("DrawKnightCardTransformColor")[0].rfind("DrawKnightCardTransformColor(28, ", 0), 0u);
}

TEST_F(GorbImageTest, AStoredItemThatFailsItsCheckDrawsNothingAndIsReportedOnce)
{
    DebugOutputCapture output;
    GorbItem tooGood = Item(34, 11);
    GorbItem unknown = Item(57, 1);
    EXPECT_TRUE(DrawAt(tooGood, Vec2{0.0f, 0.0f}).empty());
    EXPECT_TRUE(DrawAt(tooGood, Vec2{0.0f, 0.0f}).empty());
    EXPECT_TRUE(DrawAt(unknown, Vec2{0.0f, 0.0f}).empty());
    std::string text = output.Text();
    size_t first = text.find("type 34, quality 11 not drawn");
    EXPECT_NE(first, std::string::npos) << text;
    // Searching from just past the first report finds a second one if the repeated draw made it.
    // Type 57 must still be reported, so one report does not silence another item's.
    EXPECT_EQ(text.find("type 34, quality 11 not drawn", first + 1), std::string::npos) << text;
    EXPECT_NE(text.find("type 57"), std::string::npos) << text;
    // Quality 10 is the highest allowed. The ring has no second image, so even here there is one
    // quad and no outline.
    EXPECT_EQ(DrawAt(Item(34, 10), Vec2{0.0f, 0.0f}).size(), 1u);
}

} // namespace
