/*
 * Checks the GDI calls by drawing into a small 32-bit memory bitmap and reading its pixels
 * straight from memory. The fixture builds the context and bitmap for each test, hands out fonts
 * by face name, and frees everything afterwards. The font tests expect the DejaVu and Liberation
 * faces to be installed, since a face that isn't found gives no font at all. The last test works
 * on a copied font file instead, in child processes, because it changes the fontconfig
 * configuration of the process it runs in.
 */
#include "WinGdi.h"

#include "support/ChildCheck.h"
#include "support/DebugOutputCapture.h"
#include "support/NamedPipe.h"
#include "support/ScratchFolder.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int PAGE = 64;

// A memory context over a 64 × 64 page, with a font of the face selected when it is installed.
class WinGdiTest : public testing::Test
{
protected:
    // The negative height makes the bitmap top-down, so row 0 is the top one and pixel (x, y) is
    // mpBits[y * PAGE + x]. With a positive height the rows would run upwards and the pixel checks
    // would look in the wrong places.
    void SetUp() override
    {
        mDC = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), PAGE, -PAGE, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        mBitmap = CreateDIBSection(mDC, &info, DIB_RGB_COLORS, (void**)&mpBits, nullptr, 0);
        SelectObject(mDC, mBitmap);
    }
    void TearDown() override
    {
        if (mFont != nullptr)
            DeleteObject(mFont);
        DeleteObject(mBitmap);
        DeleteDC(mDC);
    }

    // A negative lfHeight asks for the size of the em square, not of the whole cell, which is why
    // a font of 20 has a tmHeight above 20. The zeroed structure keeps the name terminated, as at
    // most LF_FACESIZE - 1 characters are copied. The caller owns the returned font.
    HFONT Font(const char* face, int pixels)
    {
        LOGFONTA logFont = {};
        logFont.lfHeight = -pixels;
        strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
        return CreateFontIndirectA(&logFont);
    }

    // Call it at most once per test: TearDown deletes only the font held in mFont, so a second
    // call would lose the first handle.
    void Select(const char* face, int pixels)
    {
        mFont = Font(face, pixels);
        ASSERT_NE(mFont, nullptr) << face;
        SelectObject(mDC, mFont);
    }

    HDC mDC = nullptr;
    HBITMAP mBitmap = nullptr;
    HFONT mFont = nullptr;
    // The bitmap's own pixels, one 0x00RRGGBB value each. They belong to mBitmap and go away with
    // it.
    uint32_t* mpBits = nullptr;
};

TEST_F(WinGdiTest, FacesAreFoundByNameAndNeverSubstituted)
{
    // A name may carry a fontconfig style after the family, so bold and italic faces are asked for
    // by name and not through the weight or italic fields.
    const char* installed[] = {"DejaVu Sans", "DejaVu Sans:style=Bold", "DejaVu Sans Mono", "Liberation Serif:style=Italic"};
    for (const char* face : installed)
    {
        HFONT font = Font(face, 20);
        EXPECT_NE(font, nullptr) << face;
        DeleteObject(font);
    }
    const char* absent[] = {"No Such Face", "DejaVu Sans:style=Wobbly", ""};
    for (const char* face : absent)
        EXPECT_EQ(Font(face, 20), nullptr) << "'" << face << "'";
    // A height of 0 is refused too, even for an installed face.
    EXPECT_EQ(Font("DejaVu Sans", 0), nullptr);
}

TEST_F(WinGdiTest, MetricsExtentsAndWidthsDescribeTheFace)
{
    Select("DejaVu Sans", 20);
    TEXTMETRICA metrics = {};
    ASSERT_TRUE(GetTextMetricsA(mDC, &metrics));
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
    EXPECT_GT(metrics.tmHeight, 20) << "the cell holds every glyph, accents included";
    SIZE extent = {};
    ASSERT_TRUE(GetTextExtentPoint32W(mDC, u"Hi", 2, &extent));
    EXPECT_EQ(extent.cy, metrics.tmHeight);
    ABC widths[2] = {};
    // First and last character are the same, so each call fills exactly one ABC.
    ASSERT_TRUE(GetCharABCWidthsW(mDC, 'H', 'H', &widths[0]));
    ASSERT_TRUE(GetCharABCWidthsW(mDC, 'i', 'i', &widths[1]));
    int advances = 0;
    for (const ABC& abc : widths)
    {
        EXPECT_GT(abc.abcB, 0u);
        // A and C may be negative where a glyph reaches beyond its advance, while B is unsigned;
        // the cast keeps the sum signed. The extent must equal this plain sum, with nothing added
        // between the letters.
        advances += abc.abcA + (int)abc.abcB + abc.abcC;
    }
    EXPECT_EQ(extent.cx, advances);
    WORD glyphs[2] = {};
    // The return value counts the characters handled, so it is 2 although the second one has no
    // glyph and only gets the marker.
    EXPECT_EQ(GetGlyphIndicesW(mDC, u"A\xE000", 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 2u);
    EXPECT_NE(glyphs[0], GDI_MISSING_GLYPH);
    EXPECT_EQ(glyphs[1], GDI_MISSING_GLYPH) << "a private-use character the face lacks";
}

TEST_F(WinGdiTest, TextIsWhiteCoverageInsideItsCell)
{
    Select("DejaVu Sans", 20);
    // White on a page of zeroes makes each colour channel equal to the glyph's coverage at that
    // pixel.
    SetTextColor(mDC, RGB(255, 255, 255));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(mDC, &metrics);
    ABC abc = {};
    GetCharABCWidthsW(mDC, 'H', 'H', &abc);
    ASSERT_TRUE(TextOutW(mDC, 10, 5, u"H", 1));
    int full = 0;
    for (int y = 0; y < PAGE; y++)
    {
        for (int x = 0; x < PAGE; x++)
        {
            uint32_t pixel = mpBits[y * PAGE + x];
            if (pixel == 0)
                continue;
            EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF) << "grey";
            EXPECT_EQ(pixel & 0xFF, (pixel >> 16) & 0xFF) << "grey";
            EXPECT_EQ(pixel >> 24, 0u) << "the fourth byte is left alone";
            // TextOutW is given the cell's top left corner, and the ink starts abcA to the right
            // of it and is abcB wide. If A were 2 and B 11, the columns 12 to 22 could be inked.
            // An H has no descender, so its rows end above the baseline, at 5 + tmAscent.
            EXPECT_GE(x, 10 + abc.abcA);
            EXPECT_LT(x, 10 + abc.abcA + (int)abc.abcB);
            EXPECT_GE(y, 5);
            EXPECT_LT(y, 5 + metrics.tmAscent);
            full += (pixel & 0xFF) == 255;
        }
    }
    EXPECT_GT(full, 20) << "the stems are solid";
}

TEST_F(WinGdiTest, KerningPairsNameCharactersByCodePoint)
{
    Select("DejaVu Sans", 30);
    // Without a buffer the call only returns the number of pairs, which sizes the vector for the
    // second call.
    DWORD count = GetKerningPairsA(mDC, 0, nullptr);
    ASSERT_GT(count, 0u);
    std::vector<KERNINGPAIR> pairs(count);
    EXPECT_EQ(GetKerningPairsA(mDC, count, pairs.data()), count);
    bool foundTo = false;
    for (const KERNINGPAIR& pair : pairs)
    {
        EXPECT_NE(pair.iKernAmount, 0);
        // Comparing with 'T' and 'o' works only if the pairs hold character codes, not glyph
        // indices. The negative amount draws the o in under the bar of the T.
        foundTo = foundTo || (pair.wFirst == 'T' && pair.wSecond == 'o' && pair.iKernAmount < 0);
    }
    EXPECT_TRUE(foundTo);
    EXPECT_EQ(GetKerningPairsA(mDC, 3, pairs.data()), 3u) << "no more than asked for";
}

TEST_F(WinGdiTest, BrushesFillAndFrame)
{
    // Right and bottom lie outside the rectangle, so the frame covers columns 2 to 5 and rows 3 to
    // 7. The pixels (2, 3) and (5, 7) are its opposite corners, and (3, 4) is the first one inside
    // the one-pixel border.
    RECT frame = {2, 3, 6, 8};
    EXPECT_EQ(FrameRect(mDC, &frame, (HBRUSH)GetStockObject(GRAY_BRUSH)), 1);
    EXPECT_EQ(mpBits[3 * PAGE + 2], 0x808080u);
    EXPECT_EQ(mpBits[7 * PAGE + 5], 0x808080u);
    EXPECT_EQ(mpBits[4 * PAGE + 3], 0u) << "inside the frame";
    // Reaches five pixels past the page on every side, so the fill has to be clipped to the
    // bitmap. It must also wipe the grey frame drawn above.
    RECT whole = {-5, -5, PAGE + 5, PAGE + 5};
    FillRect(mDC, &whole, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(mpBits[3 * PAGE + 2], 0u);
    EXPECT_FALSE(DeleteObject(GetStockObject(GRAY_BRUSH)));
    // 15 points at 96 dots per inch are 15 * 96 / 72 = 20 pixels.
    EXPECT_EQ(MulDiv(15, 96, 72), 20);
    EXPECT_EQ(GetDeviceCaps(mDC, LOGPIXELSY), 96);
}

// The file of an installed face, as fontconfig names it; empty when there is none.
std::string FaceFile(const char* face)
{
    std::string file;
    FcPattern* pPattern = FcNameParse((const FcChar8*)face);
    FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
    FcDefaultSubstitute(pPattern);
    FcResult result;
    FcPattern* pMatch = FcFontMatch(nullptr, pPattern, &result);
    // The string belongs to pMatch, so it is copied into file before that pattern is destroyed.
    FcChar8* pFile = nullptr;
    if (pMatch != nullptr && FcPatternGetString(pMatch, FC_FILE, 0, &pFile) == FcResultMatch)
        file = (const char*)pFile;
    if (pMatch != nullptr)
        FcPatternDestroy(pMatch);
    FcPatternDestroy(pPattern);
    return file;
}

// Fontconfig keeps its list of faces: a font file that became a named pipe since is refused at once
// with its line, the face never opened on it, and one that no longer opens (a loop of links) is
// refused with the system's reason. Each check runs in a child that takes a list of its own (the one
// face, copied into a scratch folder) and that a wait on the pipe would see ended.
TEST_F(WinGdiTest, AFaceWhoseFileNoLongerOpensIsRefusedWithWhy)
{
    ScratchFolder folder("gdi-face");
    std::string file = folder.File("face.ttf");
    struct Case
    {
        const char* mLabel;
        std::function<bool()> mReplace;      // puts it in the face file's place
        // The whole debug output expected, newline included, so an extra line fails the case as
        // well.
        std::string mSaid;
    };
    const Case cases[] = {
        {"a named pipe", [&] { return NamedPipeMake(file); },
         "'" + file + "' is not a regular file; the font is not read\n"},
        {"a loop of links", [&] { return symlink(file.c_str(), file.c_str()) == 0; },
         "Can't open '" + file + "': Too many levels of symbolic links; the font is not read\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The child leaves its pipe or link behind in the shared folder, and copy_file does not
        // overwrite, so the path is cleared before each case.
        std::filesystem::remove(file);
        ChildCheckResult result = ChildCheckRun([] { return FcInit() != FcFalse; }, [&] {
            std::error_code error;
            // FaceFile has to run before the new configuration becomes current, as it looks the
            // face up in the system's list. After that the copy is the only face there is, so Font
            // can't fall back on the installed file.
            std::filesystem::copy_file(FaceFile("DejaVu Sans"), file, error);
            FcConfig* pConfig = FcConfigCreate();
            if (error || !FcConfigAppFontAddFile(pConfig, (const FcChar8*)file.c_str()) || !FcConfigSetCurrent(pConfig))
                return false;
            // Opening the font once while the file is still intact shows that the face is found,
            // so the later refusal must come from the replaced file.
            HFONT font = Font("DejaVu Sans", 20);
            bool opened = font != nullptr;
            DeleteObject(font);
            bool replaced = unlink(file.c_str()) == 0 && c.mReplace();
            // Capturing starts only after the replacement, so the text compared comes from the
            // refused call alone.
            DebugOutputCapture output;
            bool refused = Font("DejaVu Sans", 20) == nullptr;
            fprintf(stderr, "opened from the file %d, replaced %d, refused %d; said: %s", opened, replaced, refused,
                    output.Text().c_str());
            return opened && replaced && refused && output.Text() == c.mSaid;
        });
        EXPECT_EQ(result, CHILD_CHECK_PASSED);
    }
}

}  // namespace
