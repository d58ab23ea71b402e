/*
 * Checks colour arithmetic on bytes and floats against results worked out by hand: multiplying,
 * adding, blending, packing into words, converting to hue, saturation and lightness, and building
 * sprite colours. What matters most is the behaviour at the edges, where some functions clamp,
 * some wrap and one asserts. The tests share no state, and the two operators below let whole
 * colours be compared and printed.
 */
#include "render/Color.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>

// Found by argument lookup, so beside the colour type rather than in the test's namespace.
static bool operator==(ColorRgbaI a, ColorRgbaI b)
{
    return ColorRgbaIEqual(a, b);
}

static std::ostream& operator<<(std::ostream& out, ColorRgbaI c)
{
    // The channels are bytes, which a stream would write as characters, so they are cast to show
    // as numbers when a comparison fails.
    return out << "(" << (int)c.r << ", " << (int)c.g << ", " << (int)c.b << ", " << (int)c.a << ")";
}

namespace
{

TEST(Color, ByteModulateRoundsToTheNearest)
{
    struct Case
    {
        int x, y, expected;
    };
    // The product is divided by 255, not 256, so 255 leaves the other value unchanged: 255 x 77
    // gives 77, where dividing by 256 and truncating would give 76. 200 x 100 / 255 is 78.4, so
    // 78.
    const Case cases[] = {{255, 255, 255}, {255, 0, 0}, {128, 128, 64}, {1, 1, 0}, {255, 77, 77}, {200, 100, 78}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y);
        EXPECT_EQ(ColorByteModulate((uint8_t)c.x, (uint8_t)c.y), c.expected);
    }
    EXPECT_EQ(ColorRgbaIModulate(ColorRgbaI{255, 128, 1, 200}, ColorRgbaI{255, 128, 1, 100}),
              (ColorRgbaI{255, 64, 0, 78}));
}

TEST(Color, AddSaturateStopsEachChannelAt255)
{
    // Red would be 300 and alpha 256; both stop at 255 instead of wrapping to 44 and 0.
    EXPECT_EQ(ColorRgbaIAddSaturate(ColorRgbaI{200, 10, 0, 255}, ColorRgbaI{100, 20, 0, 1}), (ColorRgbaI{255, 30, 0, 255}));
}

TEST(Color, ByteFromFloatRoundsAndClamps)
{
    struct Case
    {
        float f;
        int expected;
    };
    // 0.5 x 255 = 127.5 rounds up to 128, and 0.2 x 255 is 51. Values outside 0 to 1 go to the
    // nearer end.
    const Case cases[] = {{-0.1f, 0}, {0.0f, 0}, {0.5f, 128}, {1.0f, 255}, {1.2f, 255}, {0.2f, 51}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(ColorByteFromFloat(c.f), c.expected);
    }
    EXPECT_FLOAT_EQ(ColorByteToFloat(51), 0.2f);
    EXPECT_EQ(ColorRgbaIFromFloats(1.0f, 0.5f, -3.0f, 2.0f), (ColorRgbaI{255, 128, 0, 255}));
}

TEST(Color, LerpStepsEachChannelAndWrapsAsAByte)
{
    ColorRgbaI from = {200, 0, 10, 255};
    ColorRgbaI to = {100, 0, 20, 255};
    // Red falls while blue rises, so the difference has to be signed: 200 + 0.5 x (100 - 200) =
    // 150.
    EXPECT_EQ(ColorRgbaILerp(from, to, 0.5f), (ColorRgbaI{150, 0, 15, 255}));
    EXPECT_EQ(ColorRgbaILerp(from, to, 0.0f), from);
    EXPECT_EQ(ColorRgbaILerp(from, to, 1.0f), to);
    // Outside 0..1 the sum wraps: 200 + 100 = 300 is 44.
    EXPECT_EQ(ColorRgbaILerp(from, to, -1.0f).r, 44);
}

TEST(Color, PackedWordsInBothByteOrders)
{
    ColorRgbaI color = ColorRgbaISet(1, 2, 3, 4);
    // The name lists the bytes from the highest down: alpha 04 on top, then 01, 02, 03.
    EXPECT_EQ(ColorRgbaIToArgb8888(color), 0x04010203u);
    EXPECT_EQ(ColorRgbaIToAbgr8888(color), 0x04030201u);
    // The ABGR word is the colour's own memory read as a little-endian word.
    uint32_t memoryWord;
    memcpy(&memoryWord, &color, sizeof(memoryWord));
    EXPECT_EQ(ColorRgbaIToAbgr8888(color), memoryWord);
    EXPECT_EQ(ColorRgbaIFromArgb8888(0x04010203u), color);
    // The packers take wider values and keep the low byte of each, so 0x101 counts as 01 and does
    // not spill into its neighbour.
    EXPECT_EQ(ColorArgb8888Pack(0x101, 0x102, 0x103, 0x104), 0x04010203u);
    EXPECT_EQ(ColorAbgr8888Pack(0x101, 0x102, 0x103, 0x104), 0x04030201u);
    EXPECT_EQ(ColorArgb8888FromRgba(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF8000u);
    ColorRgba back = ColorRgbaFromArgb8888(0x80FF3300u);
    EXPECT_FLOAT_EQ(back.r, 1.0f);
    EXPECT_FLOAT_EQ(back.g, 0.2f);
    EXPECT_FLOAT_EQ(back.b, 0.0f);
    EXPECT_FLOAT_EQ(back.a, 128.0f / 255.0f);
}

TEST(Color, RgbToHslAndBack)
{
    struct Case
    {
        const char* label;
        ColorRgbI rgb;
        ColorHsl hsl;
        ColorRgbI back;
    };
    // Hue and saturation run up to 256 and lightness up to 255, all whole numbers, so the way back
    // can lose a step. Red's lightness is 255 / 2 cut to 127, and it returns as 254. Colours
    // without saturation have hue 0 and come back exactly.
    const Case cases[] = {
        {"red", {255, 0, 0}, {256, 256, 127}, {254, 0, 0}},
        {"green", {0, 255, 0}, {85, 256, 127}, {0, 254, 0}},
        {"white", {255, 255, 255}, {0, 0, 255}, {255, 255, 255}},
        {"grey", {77, 77, 77}, {0, 0, 77}, {77, 77, 77}},
        {"black", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"light blue", {128, 192, 255}, {149, 252, 191}, {127, 191, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Starting from -1 exposes a component the conversion leaves unwritten, which matters for
        // greys, whose expected hue and saturation are 0.
        ColorHsl hsl = {-1, -1, -1};
        ColorRgbToHsl(&hsl, c.rgb);
        EXPECT_EQ(hsl.h, c.hsl.h);
        EXPECT_EQ(hsl.s, c.hsl.s);
        EXPECT_EQ(hsl.l, c.hsl.l);
        ColorRgbI back = {};
        ColorHslToRgb(&back, hsl.h, hsl.s, hsl.l);
        EXPECT_EQ(back.r, c.back.r);
        EXPECT_EQ(back.g, c.back.g);
        EXPECT_EQ(back.b, c.back.b);
    }
}

TEST(Color, ConstructionAndComparison)
{
    EXPECT_TRUE(ColorRgbaINotEqual(ColorRgbaISet(1, 2, 3, 4), ColorRgbaISet(1, 2, 3, 5)));
    EXPECT_FALSE(ColorRgbaINotEqual(ColorRgbaISet(1, 2, 3, 4), ColorRgbaISet(1, 2, 3, 4)));
    SpriteColor set = SpriteColorSet(10, 20, 30, 40);
    EXPECT_EQ(set.mColorNormal, (ColorRgbaI{10, 20, 30, 40}));
    EXPECT_EQ(set.mColorAdditive, (ColorRgbaI{0, 0, 0, 0}));
    EXPECT_EQ(SpriteColorFromRgbaI(ColorRgbaI{5, 6, 7, 8}).mColorNormal, (ColorRgbaI{5, 6, 7, 8}));
    SpriteColor additive = SpriteColorSetAdditive(10, 20, 30, 40);
    // An additive colour keeps the normal part white, so multiplying by it changes nothing and
    // just the added part has an effect.
    EXPECT_EQ(additive.mColorNormal, (ColorRgbaI{255, 255, 255, 255}));
    EXPECT_EQ(additive.mColorAdditive, (ColorRgbaI{10, 20, 30, 40}));
    ColorRgba product;
    // Float channels are multiplied without clamping the inputs: 2 x 0.25 = 0.5 and 0.25 x 4 = 1.
    ColorRgbaModulate(ColorRgbaMake(0.5f, 1.0f, 2.0f, 0.25f), ColorRgbaMake(0.5f, 0.0f, 0.25f, 4.0f), &product);
    EXPECT_FLOAT_EQ(product.r, 0.25f);
    EXPECT_FLOAT_EQ(product.g, 0.0f);
    EXPECT_FLOAT_EQ(product.b, 0.5f);
    EXPECT_FLOAT_EQ(product.a, 1.0f);
    // Unlike the packers, which drop the high bits, this constructor asserts on a channel of 256.
    EXPECT_XASSERT(ColorRgbaISet(0, 256, 0, 0), "g < 256");
}

}   // namespace
