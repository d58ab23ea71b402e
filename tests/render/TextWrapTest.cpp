/*
 * Tests text wrapping, alignment and style tags by drawing short strings into a known rectangle
 * and reading back the glyph quads and images that come out. The fixture makes two fonts that
 * differ in line spacing, and a 12 by 6 image. Lines reduces the captured quads to line positions
 * and DrawnText turns their texture coordinates back into characters, so a test can check both
 * where text landed and which characters were kept. Captured quads and images pile up from draw to
 * draw, so a test that draws repeatedly clears them in between.
 */
#include "render/TextWrap.h"

#include "render/Alignment.h"
#include "support/AssertCapture.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr ColorRgbaI WHITE = {255, 255, 255, 255};
constexpr ColorRgbaI GOLD = {255, 200, 0, 255};

// Where each laid-out line starts: the top left of its first glyph, one entry per line (glyphs
// sharing a top belong to one line).
struct LineStart
{
    float x;
    float y;
};

// Exact comparison is enough here, because the expected positions are whole numbers that a float
// holds without rounding.
bool operator==(LineStart a, LineStart b)
{
    return a.x == b.x && a.y == b.y;
}

// GoogleTest picks this operator up when a comparison fails and prints positions instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, LineStart s)
{
    return out << "(" << s.x << ", " << s.y << ")";
}

class TextWrapTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        mpFont = MakeFont("test");
        mpBreakFont = MakeFont("break", BreakOptions());
        mpCoin = MakeImage("res/ui/coin.texture", 12, 6);
    }

    // A wrapped line moves down by 11 and a line after \r by 14, so the table can tell the two
    // kinds of line end apart: from a top of 20 they lead to 31 and 34.
    static TestFontOptions BreakOptions()
    {
        TestFontOptions options;
        options.mLineBreakSpacing = 11;
        options.mLineSpacing = 14;
        return options;
    }

    std::vector<LineStart> Lines(XAsset* pFont) const
    {
        std::vector<LineStart> lines;
        for (const TextQuad& quad : QuadsOf(Page(pFont == mpFont ? "test" : "break", 0)))
        {
            // A line without glyphs leaves no entry: "a\r\rb" gives the tops 20 and 40, and
            // nothing for the empty line at 30.
            if (lines.empty() || lines.back().y != quad.mPoints[0].y)
                lines.push_back(LineStart{quad.mPoints[0].x, quad.mPoints[0].y});
        }
        return lines;
    }

    std::string DrawnText(XAsset* pFont) const
    {
        std::string text;
        for (const TextQuad& quad : QuadsOf(Page(pFont == mpFont ? "test" : "break", 0)))
        {
            // Glyph cells are 8 by 10 in a page of 128 by 64, 16 to a row, starting at the space
            // character; adding 0.5 rounds to the nearest cell. A glyph at u 0.0625 and v 0.625 is
            // in column 1 of row 4, index 65, and 32 + 65 is 'a'. Index 95, the cell after '~', is
            // read as the two UTF-8 bytes of é.
            int column = (int)(quad.mUVs[0].x * 128.0f / 8.0f + 0.5f);
            int row = (int)(quad.mUVs[0].y * 64.0f / 10.0f + 0.5f);
            int index = row * 16 + column;
            text += index < 95 ? std::string(1, (char)(32 + index)) : std::string("\xC3\xA9");
        }
        return text;
    }

    XAsset* mpFont = nullptr;
    XAsset* mpBreakFont = nullptr;
    XAsset* mpCoin = nullptr;
    XAsset* mpCoinVar = nullptr;
};

struct WrapCase
{
    const char* mLabel;
    const char* mText;
    float mWidth;
    int mAlignment;
    bool mBreakFont;              // the font whose fontLineBreakSpacing is 11 (line spacing 14)
    std::vector<LineStart> mLines;
    const char* mDrawn;           // every glyph drawn, in order
};

// The rectangle starts at (10, 20) and is 200 tall; glyphs advance 8 and lines are 10 high.
TEST_F(TextWrapTest, LinesBreakAndAlignAsTheTableSays)
{
    // Right: five glyphs are 40 wide, so the line starts at 10 + 100 - 40 = 70. Centre: (101 - 24)
    // / 2 = 38.5 becomes 38, which gives 48. Alignment 5: two lines are 20 high, so the top is 20
    // + (200 - 20) / 2 = 110. The space at a wrap does not count towards the width: with it the
    // first line of "abcd ef" would be 40 wide and start at 10, not 18.
    const WrapCase cases[] = {
        {"fits", "ab cd", 80, 1, false, {{10, 20}}, "ab cd"},
        {"wraps at the space", "ab cd", 24, 1, false, {{10, 20}, {10, 30}}, "abcd"},
        {"leading spaces of a new line go", "ab    cd", 24, 1, false, {{10, 20}, {10, 30}}, "abcd"},
        {"spaces inside a line stay", "a  b", 80, 1, false, {{10, 20}}, "a  b"},
        {"a long word is cut", "abcdefg", 24, 1, false, {{10, 20}, {10, 30}, {10, 40}}, "abcdefg"},
        {"the cut keeps whole characters", "h\xC3\xA9llo", 12, 1, false,
         {{10, 20}, {10, 30}, {10, 40}, {10, 50}, {10, 60}}, "h\xC3\xA9llo"},
        {"a character wider than the line is placed alone", "ab", 4, 1, false, {{10, 20}, {10, 30}}, "ab"},
        {"right", "abcde", 100, 3, false, {{70, 20}}, "abcde"},
        {"centre rounds down", "abc", 101, 2, false, {{48, 20}}, "abc"},
        {"each line aligned alone", "abcd ef", 40, 3, false, {{18, 20}, {34, 30}}, "abcdef"},
        {"break without break spacing", "a\rb", 80, 1, false, {{10, 20}, {10, 30}}, "ab"},
        {"break with break spacing", "a\rb", 80, 1, true, {{10, 20}, {10, 34}}, "ab"},
        {"wrap with break spacing", "ab cd", 24, 1, true, {{10, 20}, {10, 31}}, "abcd"},
        {"an empty line between breaks", "a\r\rb", 80, 1, false, {{10, 20}, {10, 40}}, "ab"},
        {"an unclosed brace is a character", "a{b c", 80, 1, false, {{10, 20}}, "a{b c"},
        {"a brace closed after a break is no tag", "{a\rb}", 80, 1, false, {{10, 20}, {10, 30}}, "{ab}"},
        {"unknown tags are swallowed", "a{nothing}b", 80, 1, false, {{10, 20}}, "ab"},
        {"{right} mid-line aligns the whole line", "ab {right}cd", 100, 1, false, {{70, 20}}, "ab cd"},
        {"middle centres the block", "ab cd", 24, 5, false, {{14, 110}, {14, 120}}, "abcd"},
        {"bottom", "ab", 80, 7, false, {{10, 210}}, "ab"},
    };
    for (const WrapCase& c : cases)
    {
        // Glyphs of the previous case would otherwise be read as part of this one.
        mQuads.clear();
        XAsset* pFont = c.mBreakFont ? mpBreakFont : mpFont;
        // The first entry is the default style. A null font or a zero scale in a later entry keeps
        // the current one, and the empty entry ends the array.
        FancyStyle styles[] = {{"normal", &pFont, nullptr, 0, c.mAlignment, WHITE, 1.0f},
                               {"right", nullptr, nullptr, 0, 3, {}, 0.0f},
                               {}};
        DrawStringFancy(c.mText, RectF{10.0f, 20.0f, 10.0f + c.mWidth, 220.0f}, styles);
        EXPECT_EQ(Lines(pFont), c.mLines) << c.mLabel;
        EXPECT_EQ(DrawnText(pFont), c.mDrawn) << c.mLabel;
    }
}

TEST_F(TextWrapTest, ACoinTagPlacesTheImageBetweenTheWords)
{
    XAsset* pCoin = mpCoin;
    // The 1 after the image pointer is the image's y offset, which is part of the 23 expected
    // below.
    FancyStyle styles[] = {{"normal", &mpFont, nullptr, 0, 1, WHITE, 1.0f},
                           {"coin", nullptr, &pCoin, 1, 0, GOLD, 0.0f},
                           {}};
    DrawStringFancy("ab {COIN}cd", RectF{10.0f, 20.0f, 210.0f, 220.0f}, styles);
    ASSERT_EQ(mImages.size(), 1u);
    // After the words "ab" and " " (which ends at the brace).
    EXPECT_EQ(mImages[0].mPosition.x, 10.0f + 24.0f);
    // Its bottom on the baseline: y offset 1 + ascent 8 + line top 20 - height 6.
    EXPECT_EQ(mImages[0].mPosition.y, 23.0f);
    EXPECT_EQ(mImages[0].mColor.mColorNormal.g, 200);
    std::vector<TextQuad> quads = QuadsOf(Page("test", 0));
    // The space is drawn as a quad too, while the coin goes to mImages, so c is the fourth quad.
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_EQ(quads[3].mPoints[0].x, 10.0f + 24.0f + 12.0f) << "c follows the coin";
}

TEST_F(TextWrapTest, AnImageThatDoesNotFitMovesToTheNextLine)
{
    XAsset* pCoin = mpCoin;
    FancyStyle styles[] = {{"normal", &mpFont, nullptr, 0, 1, WHITE, 1.0f},
                           {"coin", nullptr, &pCoin, 0, 0, {}, 2.0f},
                           {}};
    // The text takes 24 and the doubled image another 24, together 48 in a line of 40, so the
    // image starts the line at 10. Being 12 high over an ascent of 8, it reaches above that line's
    // top, to 6.
    DrawStringFancy("abc{coin}", RectF{0.0f, 0.0f, 40.0f, 200.0f}, styles);
    ASSERT_EQ(mImages.size(), 1u);
    EXPECT_EQ(mImages[0].mPosition.x, 0.0f);
    EXPECT_EQ(mImages[0].mPosition.y, 10.0f + 8.0f - 12.0f) << "second line, scaled twice";
    EXPECT_EQ(mImages[0].mScale, 2.0f);
    mImages.clear();
    DrawStringFancy("{coin}", RectF{0.0f, 0.0f, 10.0f, 200.0f}, styles);
    EXPECT_EQ(mImages.size(), 1u) << "wider than the line, placed alone";
}

TEST_F(TextWrapTest, StylesLastUntilTheNextTagAndDrawLikeTheyMeasure)
{
    FancyStyle styles[] = {{"normal", &mpFont, nullptr, 0, 1, WHITE, 1.0f},
                           {"big", nullptr, nullptr, 0, 0, GOLD, 2.0f},
                           {}};
    DrawStringFancy("a {big}b\rc {normal}d", RectF{0.0f, 0.0f, 200.0f, 200.0f}, styles);
    std::vector<TextQuad> quads = QuadsOf(Page("test", 0));
    ASSERT_EQ(quads.size(), 6u);
    // Line one: "a " in the default style, "b" twice as large in gold; line two (10 lower, the
    // default scale's advance) keeps the large style until {normal}.
    const float lefts[] = {0, 8, 16, 0, 16, 32};
    const float widths[] = {8, 8, 16, 16, 16, 8};
    const float tops[] = {0, 0, 0, 10, 10, 10};
    for (int i = 0; i < 6; i++)
    {
        EXPECT_EQ(quads[i].mPoints[0].x, lefts[i]) << i;
        EXPECT_EQ(quads[i].mPoints[3].x - quads[i].mPoints[0].x, widths[i]) << i;
        EXPECT_EQ(quads[i].mPoints[0].y, tops[i]) << i;
        // Gold and the double scale come from the same tag, so a width of 16 also selects the
        // expected green of 200.
        EXPECT_EQ(quads[i].mColor.mColorNormal.g, widths[i] == 16 ? 200 : 255) << i;
    }
}

TEST_F(TextWrapTest, HeightsAreMeasuredWithoutDrawing)
{
    EXPECT_EQ(MeasureStringWrappedHeight("", 100.0f, mpFont, 1.0f), 0.0f);
    EXPECT_EQ(MeasureStringWrappedHeight("ab cd", 24.0f, mpFont, 1.0f), 20.0f);
    EXPECT_EQ(MeasureStringWrappedHeight("ab cd", 24.0f, mpFont, 2.0f), 80.0f) << "a, b, c, d: every word cut";
    EXPECT_EQ(MeasureStringWrappedHeight("a\rb", 100.0f, mpBreakFont, 1.0f), 25.0f);
    EXPECT_EQ(MeasureStringWrappedHeight("a\r\r\rb", 100.0f, mpFont, 1.0f), 40.0f);
    EXPECT_TRUE(mQuads.empty());
}

TEST_F(TextWrapTest, TextPastTheRectangleIsDropped)
{
    // The lines would start at 0, 10 and 20. The third would end at 30, below the bottom at 25,
    // and is left out whole rather than cut.
    DrawStringWrapped("ab cd ef", RectF{0.0f, 0.0f, 24.0f, 25.0f}, mpFont, WHITE, 1);
    EXPECT_EQ(DrawnText(mpFont), "abcd");
}

TEST_F(TextWrapTest, TagNamesIgnoreCaseAndTheFirstMatchWins)
{
    FancyStyle styles[] = {{"normal", &mpFont, nullptr, 0, 1, WHITE, 1.0f},
                           {"Coin", nullptr, nullptr, 0, 0, {}, 0.0f},
                           {"coin", nullptr, nullptr, 0, 3, {}, 0.0f},
                           {}};
    EXPECT_EQ(WrapperLookupEscapeTag(styles, "COIN", 4), &styles[1]);
    EXPECT_EQ(WrapperLookupEscapeTag(styles, "NORMAL", 6), &styles[0]);
    // A name that merely begins like an entry does not match, and a failed lookup returns the
    // entry that ends the array, not null.
    EXPECT_EQ(WrapperLookupEscapeTag(styles, "coins", 5), &styles[3]);
    // Without an end entry the search has to stop at the limit and assert instead of running off
    // the array.
    std::vector<FancyStyle> endless(FANCY_STYLE_MAX_ENTRIES, styles[1]);
    EXPECT_XASSERT(WrapperLookupEscapeTag(endless.data(), "x", 1), "");
}

}  // namespace
