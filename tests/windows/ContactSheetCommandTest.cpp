// "gorb -contact_sheet <group> <file.png>": the group's shipped rows of the manifest loaded through
// the catalog and drawn into one picture read back from either graphics back end; each failure
// listed and counted in the exit code.
#include "Windows/WindowsApp.h"
#include "import/Image.h"
#include "import/Png.h"
#include "import/TextureImport.h"
#include "render/TextureFormat.h"
#include "support/NamedPipe.h"
#include "support/ScratchFolder.h"
#include "support/TestShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr ColorRgbaI RED = {220, 40, 40, 255};
constexpr ColorRgbaI BLUE = {40, 80, 220, 255};
constexpr ColorRgbaI GREEN = {40, 200, 60, 255};
constexpr ColorRgbaI PAGE = {59, 51, 66, 255};        // the sheet's own ground

const char kShippedRows[] = "res/ui/absent.texture\tui\tabsent\ttable\tlater\n"
                            "res/ui/red.texture\tui\tmake\ttable\tthe test\n"
                            "res/ui/wide.texture\tui\tmake\ttable\tthe test\n"
                            "res/world/green.texture\tworld\tmake\ttable\tthe test\n";

// Where one colour lies on the sheet: its bounding box and how many pixels have it exactly.
struct ColorArea
{
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int pixels = 0;

    int Width() const { return x1 - x0 + 1; }
    int Height() const { return y1 - y0 + 1; }
};

class ContactSheetCommand : public testing::Test
{
protected:
    void SetUp() override
    {
        if (getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        mPrevious = std::filesystem::current_path();
        for (const char* folder : {"res/ui", "res/world", "sys"})
            std::filesystem::create_directories(mTree.Path() / folder);
        for (const char* name : {"sprite.hlsl", "sprite.material.xml", "spriteadditive.material.xml", "white_pixel.png",
                                 "debugfont.font.xml", "debugfont-0.png"})
            std::filesystem::copy_file(std::filesystem::path(TEST_DATA_DIR "/../../../sys") / name,
                                       mTree.Path() / "sys" / name);
        WriteSolid("res/ui/red.png", 40, 30, RED);
        WriteSolid("res/ui/wide.png", 300, 200, BLUE);
        WriteSolid("res/world/green.png", 20, 20, GREEN);
        std::filesystem::current_path(mTree.Path());
    }

    void TearDown() override
    {
        if (!mPrevious.empty())
            std::filesystem::current_path(mPrevious);
    }

    void WriteSolid(const char* path, int width, int height, ColorRgbaI color)
    {
        std::vector<uint32_t> pixels((size_t)width * height, ColorRgbaIToArgb8888(color));
        ASSERT_TRUE(TextureWritePngFile((mTree.Path() / path).c_str(), TEXTUREFORMAT_ARGB8888, pixels.data(),
                                        width * 4, width, height));
    }

    void WriteManifest(const std::string& text) { std::ofstream(mTree.Path() / "res/manifest.txt") << text; }

    // The program started with the arguments; its exit code, its output in mOut, errors in mErrors.
    int Run(std::vector<const char*> arguments)
    {
        testing::internal::CaptureStdout();
        int exitCode = TestShellRunTool(std::move(arguments), &mErrors);
        mOut = testing::internal::GetCapturedStdout();
        return exitCode;
    }

    bool Exists(const char* path) const { return std::filesystem::exists(mTree.Path() / path); }

    // The sheet's pixels of exactly each colour.
    // Pixels of the sheet's ground in its bottom row.
    int PageColoredInLastRow(const char* path)
    {
        ImageSpec image = {};
        std::string file = (mTree.Path() / path).string();
        EXPECT_TRUE(PngImportFileToImageSpec(&image, file.c_str())) << file;
        int count = 0;
        for (int x = 0; image.pImage != nullptr && x < image.width; x++)
        {
            const uint8_t* pPixel = image.pImage + (size_t)(image.height - 1) * image.pitch + (size_t)x * 4;
            ColorRgbaI pixel = ImagePixelToRgba(pPixel, image.format);
            count += pixel.r == PAGE.r && pixel.g == PAGE.g && pixel.b == PAGE.b;
        }
        ImageSpecFree(&image);
        return count;
    }

    std::vector<ColorArea> Areas(const char* path, const std::vector<ColorRgbaI>& colors, int* pWidth = nullptr)
    {
        std::vector<ColorArea> areas(colors.size());
        ImageSpec image = {};
        std::string file = (mTree.Path() / path).string();
        EXPECT_TRUE(PngImportFileToImageSpec(&image, file.c_str())) << file;
        if (image.pImage == nullptr)
            return areas;
        for (int y = 0; y < image.height; y++)
        {
            for (int x = 0; x < image.width; x++)
            {
                ColorRgbaI pixel = ImagePixelToRgba(image.pImage + (size_t)y * image.pitch + (size_t)x * 4, image.format);
                for (size_t i = 0; i < colors.size(); i++)
                {
                    if (pixel.r != colors[i].r || pixel.g != colors[i].g || pixel.b != colors[i].b)
                        continue;
                    ColorArea& area = areas[i];
                    area.x0 = std::min(area.x0, x);
                    area.y0 = std::min(area.y0, y);
                    area.x1 = std::max(area.x1, x);
                    area.y1 = std::max(area.y1, y);
                    area.pixels++;
                }
            }
        }
        if (pWidth != nullptr)
            *pWidth = image.width;
        ImageSpecFree(&image);
        return areas;
    }

    ScratchFolder mTree{"contactsheet"};
    std::filesystem::path mPrevious;
    std::string mOut;
    std::string mErrors;
};

// Each shipped texture of the group whole and solid, the small one at its own size and the wide
// one shrunk to its box keeping its shape, side by side in the first row, top row first; rows of
// other groups and rows not shipped stay off the sheet.
TEST_F(ContactSheetCommand, TheGroupsTexturesAreDrawnWholeAtTheirSizeOrShrunkToTheirBox)
{
    WriteManifest(kShippedRows);
    for (bool openGL : {false, true})
    {
        SCOPED_TRACE(openGL ? "OpenGL" : "Direct3D 9");
        std::filesystem::remove(mTree.Path() / "sheet.png");
        std::vector<const char*> arguments = {"-contact_sheet", "ui", "sheet.png"};
        if (openGL)
            arguments.push_back("-opengl");
        ASSERT_EQ(Run(arguments), 0) << mErrors << mOut;
        EXPECT_NE(mOut.find("ui: 2 drawn, 0 failed\n"), std::string::npos) << mOut;
        EXPECT_EQ(mOut.find("failed: "), std::string::npos) << mOut;
        int width = 0;
        std::vector<ColorArea> areas = Areas("sheet.png", {RED, BLUE, GREEN}, &width);
        EXPECT_EQ(width, 1024);
        const ColorArea& red = areas[0];
        const ColorArea& blue = areas[1];
        EXPECT_EQ(red.Width(), 40);
        EXPECT_EQ(red.Height(), 30);
        EXPECT_EQ(red.pixels, 40 * 30) << "one solid block";
        EXPECT_EQ(blue.Width(), 192) << "300 × 200 shrunk to the box's width";
        EXPECT_EQ(blue.Height(), 128);
        EXPECT_EQ(blue.pixels, 192 * 128);
        EXPECT_LT(red.x1, blue.x0) << "in manifest order, left to right";
        EXPECT_NEAR((red.y0 + red.y1) / 2.0, (blue.y0 + blue.y1) / 2.0, 1.0) << "both centred in one row";
        EXPECT_LT(red.y0, 200) << "the first row is at the top";
        EXPECT_EQ(areas[2].pixels, 0) << "another group's texture";
    }
}

// A file that is not there loads as the failure texture, a path the catalog refuses as nothing
// and a source holding a value the reader refuses (a number for a render layer) as its failure
// copy: each is named, counted and makes the run fail, while the rest is still drawn.
TEST_F(ContactSheetCommand, MissingAndRefusedRowsAreReportedAndFailTheRun)
{
    WriteManifest(std::string(kShippedRows) + "res/ui/layer.material\tui\tmake\ttable\tthe test\n"
                                              "res/ui/missing.texture\tui\tmake\ttable\tthe test\n"
                                              "res/ui/notes.unknownext\tui\tmake\ttable\tthe test\n");
    std::ofstream(mTree.Path() / "res/ui/layer.material.xml")
        << "<Material><pPassArray><pVariationArray><RenderLayer>9</RenderLayer></pVariationArray></pPassArray>"
           "</Material>\n";
    EXPECT_EQ(Run({"-contact_sheet", "ui", "sheet.png"}), 1);
    EXPECT_NE(mOut.find("failed: res/ui/layer.material\n"), std::string::npos) << mOut;
    EXPECT_NE(mOut.find("failed: res/ui/missing.texture\n"), std::string::npos) << mOut;
    EXPECT_NE(mOut.find("failed: res/ui/notes.unknownext\n"), std::string::npos) << mOut;
    EXPECT_EQ(mOut.find("failed: res/ui/red.texture"), std::string::npos) << mOut;
    EXPECT_NE(mOut.find("ui: 2 drawn, 3 failed\n"), std::string::npos) << mOut;
    std::vector<ColorArea> areas = Areas("sheet.png", {RED});
    EXPECT_EQ(areas[0].pixels, 40 * 30) << "the rows that load are drawn all the same";
}

// A flanim of ninety one-frame actions fills a row each, past twenty screens: the sheet goes on in
// a second file, and between them every frame of every action shows once, whole.
TEST_F(ContactSheetCommand, ALongSheetGoesOnInAnotherFileWithEveryCellOnceAndWhole)
{
    constexpr int ACTIONS = 90;
    WriteSolid("res/ui/dot.png", 16, 16, RED);
    std::ofstream anim(mTree.Path() / "res/ui/many.anim.xml");
    anim << "<flanim><fps>10</fps><frcnt>" << ACTIONS << "</frcnt><actLst>";
    for (int i = 0; i < ACTIONS; i++)
        anim << "<act><name>a" << i << "</name><start>" << i << "</start><end>" << i << "</end></act>";
    anim << "</actLst><l><n>dot</n><v>";
    for (int i = 0; i < ACTIONS; i++)
        anim << "<f><p>0 0</p><s>1 1</s>" << (i == 0 ? "<i>dot.texture</i>" : "") << "</f>";
    anim << "</v></l></flanim>\n";
    anim.close();
    WriteManifest("res/ui/dot.texture\tui\tmake\tmany.flanim\tthe test\n"
                  "res/ui/many.flanim\tui\tmake\ttable\tthe test\n");
    ASSERT_EQ(Run({"-contact_sheet", "ui", "sheet.png"}), 0) << mErrors << mOut;
    EXPECT_NE(mErrors.find("goes on in " + (mTree.Path() / "sheet-2.png").string()), std::string::npos) << mErrors;
    EXPECT_FALSE(Exists("sheet-3.png"));
    int first = Areas("sheet.png", {RED})[0].pixels;
    int second = Areas("sheet-2.png", {RED})[0].pixels;
    EXPECT_GT(second, 0);
    EXPECT_EQ(first + second, (ACTIONS * 4 + 1) * 16 * 16) << "four frames an action, and the texture itself";
    EXPECT_EQ(PageColoredInLastRow("sheet.png"), 1024) << "no cell or label runs off the first file's foot";
}

// A font's page whose glyphs the atlas maker moved onto an atlas page has no pixels of its own in
// its compiled file: drawn by itself it is read from its source, whole, and counted drawn; when its
// source no longer reads, it is counted failed with the reason, and so is the font it is a page of.
TEST_F(ContactSheetCommand, AFontPageWhoseGlyphsMovedOntoAnAtlasPageIsDrawnOrCountedFailed)
{
    constexpr ColorRgbaI ORANGE = {230, 140, 20, 255};
    struct Case
    {
        const char* label;
        bool sourceBroken;          // after the pages were made, its time kept
        int exitCode;
        const char* count;
        int orangePixels;
    };
    const Case cases[] = {
        {"its source reads", false, 0, "fonts: 2 drawn, 0 failed\n", 32 * 16},
        {"its source no longer reads", true, 1, "fonts: 0 drawn, 2 failed\n", 0},
    };
    std::filesystem::create_directories(mTree.Path() / "res/font");
    std::filesystem::create_directories(mTree.Path() / "res/atlas");
    std::ofstream(mTree.Path() / "res/font/face.font.xml")
        << "<Font><fontHeight>16</fontHeight><pLayers><assetTexture>res/font/face-0.texture</assetTexture>"
           "<pGlyphs><unicodeChar>65</unicodeChar><rectGlyph>0 0 32 16</rectGlyph><nSpacingWidth>32</nSpacingWidth>"
           "</pGlyphs></pLayers></Font>\n";
    std::ofstream(mTree.Path() / "res/atlas/fonts.atlasmaker")
        << "<DefAtlasMaker><pAtlasPages><pageName>fonts</pageName><pFileMatch>res/font/*.font</pFileMatch>"
           "</pAtlasPages></DefAtlasMaker>\n";
    WriteManifest("res/font/face-0.texture\tfonts\tmake\tres/font/face.font\tpage 0 of face.font\n"
                  "res/font/face.font\tfonts\tmake\ttable\tthe test\n");
    const std::filesystem::path page = mTree.Path() / "res/font/face-0.png";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        WriteSolid("res/font/face-0.png", 32, 16, ORANGE);
        ASSERT_EQ(Run({"-make_atlas", "res/atlas/fonts.atlasmaker"}), 0) << mErrors;
        ASSERT_TRUE(Exists("xbin/atlases/res/atlas/fonts-fonts-0.png"));
        if (c.sourceBroken)
        {
            std::filesystem::file_time_type made = std::filesystem::last_write_time(page);
            std::ofstream(page, std::ios::binary | std::ios::trunc) << "not a picture";
            std::filesystem::last_write_time(page, made);
        }
        std::filesystem::remove(mTree.Path() / "sheet.png");
        EXPECT_EQ(Run({"-contact_sheet", "fonts", "sheet.png"}), c.exitCode) << mErrors << mOut;
        EXPECT_NE(mOut.find(c.count), std::string::npos) << mOut;
        const ColorArea orange = Areas("sheet.png", {ORANGE})[0];
        EXPECT_EQ(orange.pixels, c.orangePixels);
        if (c.sourceBroken)
        {
            EXPECT_NE(mOut.find("failed: res/font/face-0.texture\n"), std::string::npos) << mOut;
            EXPECT_NE(mOut.find("failed: res/font/face.font needs res/font/face-0.texture, which does not read\n"),
                      std::string::npos)
                << mOut;
            EXPECT_NE(mErrors.find("reimport failed: 'res/font/face-0.texture'"), std::string::npos) << mErrors;
        }
        else
        {
            EXPECT_EQ(orange.Width(), 32);
            EXPECT_EQ(orange.Height(), 16);
        }
    }
}

// A row whose asset loads but needs one that does not (its source gone), at any depth, is drawn or
// played with that one's failure copy: it is counted failed, named with what it needs. With every
// source there the same rows are all drawn.
TEST_F(ContactSheetCommand, ARowDrawnWithAFailureCopyOfWhatItNeedsIsCountedFailed)
{
    const std::filesystem::path kSounds = std::filesystem::path(TEST_DATA_DIR "/../../../res/sound_new");
    std::filesystem::create_directories(mTree.Path() / "res/font");
    std::filesystem::create_directories(mTree.Path() / "res/sound_new");
    struct Case
    {
        const char* mLabel;
        const char* mGroup;
        const char* mFile;
        const char* mText;
        const char* mRows;
        const char* mNeeded;                  // the source removed
        const char* mFailed;
        const char* mDrawnCount;              // with every source there
        const char* mFailedCount;             // without the one needed
        const char* mAtlas = nullptr;         // an atlas maker file made first, when given
    };
    const Case cases[] = {
        {"a font's page", "fonts", "res/font/face.font.xml",
         "<Font><fontHeight>16</fontHeight><pLayers><assetTexture>res/font/face-0.texture</assetTexture><pGlyphs>"
         "<unicodeChar>84</unicodeChar><rectGlyph>0 0 8 16</rectGlyph><nSpacingWidth>8</nSpacingWidth></pGlyphs>"
         "</pLayers></Font>\n",
         "res/font/face.font\tfonts\tmake\ttable\tthe test\n", "res/font/face-0.png",
         "failed: res/font/face.font needs res/font/face-0.texture, which does not read\n",
         "fonts: 1 drawn, 0 failed\n", "fonts: 0 drawn, 1 failed\n"},
        {"a flanim's picture", "ui", "res/ui/wave.anim.xml",
         "<flanim><fps>10</fps><frcnt>1</frcnt><actLst><act><name>a</name><start>0</start><end>0</end></act></actLst>"
         "<l><n>body</n><v><f><p>0 0</p><s>1 1</s><i>glow.texture</i></f></v></l></flanim>\n",
         "res/ui/red.texture\tui\tmake\ttable\tthe test\nres/ui/wave.flanim\tui\tmake\ttable\tthe test\n",
         "res/ui/glow.png", "failed: res/ui/wave.flanim needs res/ui/glow.texture, which does not read\n",
         "ui: 2 drawn, 0 failed\n", "ui: 1 drawn, 1 failed\n"},
        {"a sound's permutation", "sounds", "res/sound_new/tap.xmlsound",
         "<Sound><permutation><soundasset>res/sound_new/tap_01.sound</soundasset></permutation><permutation>"
         "<soundasset>res/sound_new/tap_02.sound</soundasset></permutation></Sound>\n",
         "res/sound_new/tap.sound\tsounds\tmake\ttable\tthe test\n", "res/sound_new/tap_02.wav",
         "failed: res/sound_new/tap.sound needs res/sound_new/tap_02.sound, which does not read\n",
         "sounds: 1 drawn, 0 failed\n", "sounds: 0 drawn, 1 failed\n"},
        // The picture drawn from the atlas page it went onto: what the flanim needs needs the page.
        {"a flanim's picture's atlas page", "ui", "res/ui/wave.anim.xml",
         "<flanim><fps>10</fps><frcnt>1</frcnt><actLst><act><name>a</name><start>0</start><end>0</end></act></actLst>"
         "<l><n>body</n><v><f><p>0 0</p><s>1 1</s><i>glow.texture</i></f></v></l></flanim>\n",
         "res/ui/wave.flanim\tui\tmake\ttable\tthe test\n", "xbin/atlases/res/atlas/glow-ui-0.png",
         "failed: res/ui/wave.flanim needs xbin/atlases/res/atlas/glow-ui-0.texture, which does not read\n",
         "ui: 1 drawn, 0 failed\n", "ui: 0 drawn, 1 failed\n",
         "<DefAtlasMaker><pAtlasPages><pageName>ui</pageName><pFileMatch>res/ui/glow.texture</pFileMatch>"
         "</pAtlasPages></DefAtlasMaker>\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        WriteSolid("res/font/face-0.png", 16, 16, RED);
        WriteSolid("res/ui/glow.png", 16, 16, GREEN);
        for (const char* name : {"tap_01.wav", "tap_02.wav"})
            std::filesystem::copy_file(kSounds / "button_click.wav", mTree.Path() / "res/sound_new" / name,
                                       std::filesystem::copy_options::overwrite_existing);
        WriteManifest(c.mRows);
        std::ofstream(mTree.Path() / c.mFile) << c.mText;
        if (c.mAtlas != nullptr)
        {
            std::filesystem::create_directories(mTree.Path() / "res/atlas");
            std::ofstream(mTree.Path() / "res/atlas/glow.atlasmaker") << c.mAtlas;
            ASSERT_EQ(Run({"-make_atlas", "res/atlas/glow.atlasmaker"}), 0) << mErrors;
        }
        EXPECT_EQ(Run({"-contact_sheet", c.mGroup, "sheet.png"}), 0) << mErrors << mOut;
        EXPECT_NE(mOut.find(c.mDrawnCount), std::string::npos) << mOut;

        std::filesystem::remove(mTree.Path() / c.mNeeded);
        EXPECT_EQ(Run({"-contact_sheet", c.mGroup, "sheet.png"}), 1) << mErrors << mOut;
        EXPECT_NE(mOut.find(c.mFailed), std::string::npos) << mOut;
        EXPECT_NE(mOut.find(c.mFailedCount), std::string::npos) << mOut;
    }
}

TEST_F(ContactSheetCommand, AGroupTheManifestLacksOrNoManifestFailsWithoutASheet)
{
    EXPECT_EQ(Run({"-contact_sheet", "ui", "sheet.png"}), 1);
    EXPECT_NE(mErrors.find("cannot read res/manifest.txt"), std::string::npos) << mErrors;
    WriteManifest(kShippedRows);
    EXPECT_EQ(Run({"-contact_sheet", "monsters", "sheet.png"}), 1);
    EXPECT_NE(mErrors.find("has no group \"monsters\""), std::string::npos) << mErrors;
    EXPECT_FALSE(Exists("sheet.png"));
}

// The sheet is drawn with the engine's own assets: one that does not read (a word or a number for
// a name) fails the run without a sheet, naming it, where every cell would have been counted drawn
// over its failure copy.
TEST_F(ContactSheetCommand, AnEngineAssetThatDoesNotReadFailsTheRunWithoutASheet)
{
    WriteManifest(kShippedRows);
    std::filesystem::path material = mTree.Path() / "sys/sprite.material.xml";
    std::stringstream text;
    text << std::ifstream(material).rdbuf();
    const std::string shipped = text.str();
    const std::pair<const char*, const char*> kChanges[] = {{"<CullMode>None", "<CullMode>Sideways"},
                                                            {"<RenderLayer>Sprite", "<RenderLayer>42"}};
    for (const auto& [from, to] : kChanges)
    {
        SCOPED_TRACE(to);
        std::string refused = shipped;
        size_t at = refused.find(from);
        ASSERT_NE(at, std::string::npos);
        refused.replace(at, strlen(from), to);
        std::ofstream(material, std::ios::binary | std::ios::trunc) << refused;

        EXPECT_EQ(Run({"-contact_sheet", "ui", "sheet.png"}), 1) << mErrors;
        EXPECT_NE(mErrors.find("-contact_sheet: the sheet is drawn with sys/sprite.material, which does not read"),
                  std::string::npos)
            << mErrors;
        EXPECT_FALSE(Exists("sheet.png"));
    }
}

// A named pipe where the manifest should be is refused at once with its line: the run fails without
// a sheet, in a child that a wait on the pipe would see ended.
TEST_F(ContactSheetCommand, ANamedPipeForAManifestFailsAtOnceWithItsLine)
{
    ASSERT_TRUE(NamedPipeMake((mTree.Path() / "res/manifest.txt").string()));
    EXPECT_TRUE(NamedPipeRefusedSaying(
        [&] {
            return Run({"-contact_sheet", "ui", "sheet.png"}) == 1 &&
                   mErrors.find("cannot read res/manifest.txt") != std::string::npos && !Exists("sheet.png");
        },
        NamedPipeRefusal("res/manifest.txt")));
}

}  // namespace
