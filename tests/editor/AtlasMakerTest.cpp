#include "Editor/AtlasMaker.h"
#include "Editor/AtlasPacker.h"

#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefParse.h"
#include "data/DefLoad.h"
#include "data/FontSchema.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/Png.h"
#include "import/TextureImport.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"
#include "Editor/ToolRun.h"
#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"
#include "support/MakerSettingsCases.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{

struct PageRules
{
    std::string name;
    std::vector<std::string> rules;
};

std::string MakerText(const std::vector<PageRules>& pages)
{
    std::string text = "<DefAtlasMaker>";
    for (const PageRules& page : pages)
    {
        text += "<pAtlasPages><pageName>" + page.name + "</pageName>";
        for (const std::string& rule : page.rules)
            text += "<pFileMatch>" + rule + "</pFileMatch>";
        text += "</pAtlasPages>";
    }
    return text + "</DefAtlasMaker>\n";
}

// Pixel words 0xAARRGGBB of a picture that differs by seed, opaque.
std::vector<uint32_t> Picture(int width, int height, uint32_t seed)
{
    std::vector<uint32_t> pixels((size_t)width * height);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = 0xFF000000u | ((uint32_t)(i * 2654435761u + seed * 40503u) & 0x00FFFFFFu);
    return pixels;
}

// A file as a run may leave it: its bytes, its time and which file it is (one replaced, even by its
// own bytes, is another).
struct FileState
{
    std::string bytes;
    std::filesystem::file_time_type time;
    ino_t inode;

    bool operator==(const FileState& other) const
    {
        return bytes == other.bytes && time == other.time && inode == other.inode;
    }
};

// Every file below xbin/ (the pages and the compiled files).
std::map<std::string, FileState> CompiledFiles(const std::string& xbin)
{
    std::map<std::string, FileState> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(xbin))
    {
        struct stat info = {};
        if (!entry.is_regular_file() || stat(entry.path().c_str(), &info) != 0)
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        files[entry.path().string()] = {bytes, entry.last_write_time(), info.st_ino};
    }
    return files;
}

// The files a run made, removed or touched in any way.
std::set<std::string> ChangedFiles(const std::map<std::string, FileState>& before,
                                   const std::map<std::string, FileState>& after)
{
    std::set<std::string> changed;
    for (const auto& [path, state] : before)
    {
        auto found = after.find(path);
        if (found == after.end() || !(found->second == state))
            changed.insert(path);
    }
    for (const auto& [path, state] : after)
    {
        if (before.count(path) == 0)
            changed.insert(path);
    }
    return changed;
}

// The page groups a run made anew, by the line saying why, in the order it made them.
std::vector<std::string> RebuiltGroups(const std::string& out)
{
    const std::string making = "AtlasMaker: making page ";
    std::vector<std::string> rebuilt;
    std::string group;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind(making, 0) == 0)
            group = line.substr(making.size());
        else if (line.rfind("AtlasMaker: rebuilding page because ", 0) == 0)
            rebuilt.push_back(group);
    }
    return rebuilt;
}

constexpr const char* kMaker = "res/atlas/test.atlasmaker";
constexpr const char* kPages = "xbin/atlases/res/atlas/test-";

// Atlases made inside a small asset tree; the results read back through the catalog.
class AtlasMakerTest : public TextFixture
{
protected:
    void WritePicture(const std::string& pngPath, int width, int height, const std::vector<uint32_t>& pixels)
    {
        std::filesystem::create_directories(std::filesystem::path(TreePath(pngPath)).parent_path());
        ASSERT_TRUE(TextureWritePngFile(TreePath(pngPath).c_str(), TEXTUREFORMAT_ARGB8888, pixels.data(), width * 4,
                                        width, height));
    }

    void Picture(const std::string& name, int width, int height, uint32_t seed)
    {
        WritePicture("res/" + name + ".png", width, height, ::Picture(width, height, seed));
    }

    // res/font/big.font: two glyphs of a 2048-pixel page, together too large for any page.
    void BigFont()
    {
        Picture("font/big-0", 2048, 2048, 1);
        WriteFile("res/font/big.font.xml",
                  "<Font><fontHeight>10</fontHeight><pLayers><assetTexture>res/font/big-0.texture</assetTexture>"
                  "<firstGlyphChar>32</firstGlyphChar>"
                  "<pGlyphs><rectGlyph>0 0 2048 1100</rectGlyph></pGlyphs>"
                  "<pGlyphs><rectGlyph>0 948 2048 2048</rectGlyph></pGlyphs></pLayers></Font>\n");
    }

    // The text fixture's font; it starts the sources.
    XAsset* TestFont(const char* name)
    {
        mStarted = true;
        return MakeFont(name);
    }

    bool Run(const std::vector<PageRules>& pages)
    {
        WriteFile(kMaker, MakerText(pages));
        if (!mStarted)
            StartSources();
        mStarted = true;
        return AtlasMakerMake(kMaker);
    }

    // The texture as its compiled file gives it.
    const DefTextureImportData* Reloaded(const char* path)
    {
        XAsset* pAsset = AssetPtrFromPath(path, ASSET_TYPE_TEXTURE);
        AssetCatalogPurgeAsset(pAsset);
        return TextureGetDef(pAsset)->pTextureImportData;
    }

    XAsset* PageTexture(const char* page, int n)
    {
        std::string path = std::string(kPages) + page + "-" + std::to_string(n) + ".texture";
        return AssetPtrFromPath(path.c_str(), ASSET_TYPE_TEXTURE);
    }

    bool PageExists(const char* page, int n) const
    {
        return std::filesystem::exists(TreePath(std::string(kPages) + page + "-" + std::to_string(n) + ".png"));
    }

    ImageSpec ReadPage(const char* page, int n)
    {
        ImageSpec image = {};
        std::string path = TreePath(std::string(kPages) + page + "-" + std::to_string(n) + ".png");
        EXPECT_TRUE(PngImportFileToImageSpec(&image, path.c_str())) << path;
        mImages.push_back(image);
        return image;
    }

    const std::string& Out() const { return mCapture->Text(); }

    static uint32_t Word(const ImageSpec& image, int x, int y)
    {
        uint32_t word = 0;
        memcpy(&word, image.pImage + (size_t)y * image.pitch + (size_t)x * 4, 4);
        return word;
    }

    // Captured from the end of the set-up, which takes the output over itself.
    void SetUp() override
    {
        TextFixture::SetUp();
        mCapture = std::make_unique<DebugOutputCapture>();
    }

    void TearDown() override
    {
        mCapture.reset();
        for (ImageSpec& image : mImages)
            ImageSpecFree(&image);
        TextFixture::TearDown();
    }

    std::unique_ptr<DebugOutputCapture> mCapture;
    std::vector<ImageSpec> mImages;
    bool mStarted = false;
};

TEST_F(AtlasMakerTest, WildcardsMatchWholePathsAndEitherSlash)
{
    struct Case
    {
        const char* pattern;
        const char* path;
        bool expected;
    };
    const Case cases[] = {
        {"res/ui/*.texture", "res/ui/button.texture", true},
        {"res/ui/*.texture", "res/ui/sub/button.texture", true},
        {"res/ui/*.texture", "res/uix/button.texture", false},
        {"res/*/icons/*.texture", "res/ui/icons/star.texture", true},
        {"res/*/icons/*.texture", "res/ui/star.texture", false},
        {"res\\ui\\b?tton.texture", "res/ui/button.texture", true},
        {"res/ui/b?tton.texture", "res/ui/btton.texture", false},
        {"RES/UI/*.TEXTURE", "res/ui/button.texture", true},
        {"res/ui/*", "res/ui/", true},
        {"res/ui/*.texture", "res/ui/button.texture.xml", false},
        {"*a*a*a*a*a*b", "res/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"", "", true},
        {"", "res/a.texture", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.path);
        EXPECT_EQ(AtlasWildcardMatch(c.pattern, c.path), c.expected);
    }
}

TEST_F(AtlasMakerTest, StringFindNoCaseFindsTheLeftmostMatchInAnyCase)
{
    const char* text = "res/TEXture/tex";
    struct Case
    {
        const char* pattern;
        int expected;                           // offset into text, -1 for null
    };
    const Case cases[] = {{"tex", 4}, {"TEX", 4}, {"ure/t", 8}, {"", 0}, {"texts", -1}, {"res/TEXture/texx", -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        const char* found = StringFindNoCase(text, c.pattern);
        EXPECT_EQ(found == nullptr ? -1 : (int)(found - text), c.expected);
    }
    EXPECT_EQ(StringFindNoCase("", "a"), nullptr);
    const char* empty = "";
    EXPECT_EQ(StringFindNoCase(empty, ""), empty);
}

TEST_F(AtlasMakerTest, RulesTakeMatchesThenGiveBackLargeAndExcludedOnes)
{
    Picture("ui/small", 16, 16, 1);
    Picture("ui/edge", 256, 8, 2);
    Picture("ui/wide", 257, 8, 3);
    Picture("ui/tall", 8, 300, 4);
    Picture("ui/icons/star", 8, 8, 5);
    Picture("other/thing", 8, 8, 6);
    TestFont("face");
    XAsset* pFont = AssetPtrFromPath("res/font/face.font", ASSET_TYPE_FONT);
    AssetSourceScanAll();
    std::vector<std::string> all = {"res/ui/small.texture",  "res/ui/edge.texture",      "res/ui/wide.texture",
                                    "res/ui/tall.texture",   "res/ui/icons/star.texture", "res/other/thing.texture",
                                    "res/font/face-0.texture", "res/font/face-1.texture"};
    struct Case
    {
        const char* label;
        std::vector<std::string> rules;
        std::vector<std::string> page;
        int poolLeft;                           // of the eight textures and the font
    };
    const Case cases[] = {
        {"a pattern", {"res/ui/*.texture"},
         {"res/ui/small.texture", "res/ui/edge.texture", "res/ui/wide.texture", "res/ui/tall.texture",
          "res/ui/icons/star.texture"}, 4},
        {"then !256", {"res/ui/*.texture", "!256"},
         {"res/ui/small.texture", "res/ui/edge.texture", "res/ui/icons/star.texture"}, 6},
        {"then a narrower minus", {"res/ui/*.texture", "!256", "-res/ui/icons/*"},
         {"res/ui/small.texture", "res/ui/edge.texture"}, 7},
        {"a size below 1 does nothing", {"res/ui/s*", "!0"}, {"res/ui/small.texture"}, 8},
        {"two stars", {"res/*/icons/*.texture"}, {"res/ui/icons/star.texture"}, 8},
        {"a font takes its place, its textures only leave", {"res/font/*"}, {"res/font/face.font"}, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<XAsset*> pool;
        for (const std::string& path : all)
            pool.push_back(AssetPtrFromPath(path.c_str(), ASSET_TYPE_TEXTURE));
        pool.push_back(pFont);
        std::vector<XAsset*> page;
        for (const std::string& rule : c.rules)
            AtlasApplyFileMatch(rule.c_str(), &pool, &page);
        std::vector<std::string> paths;
        for (XAsset* pAsset : page)
            paths.push_back(pAsset->assetPath.CStr());
        EXPECT_EQ(paths, c.page);
        EXPECT_EQ((int)pool.size(), c.poolLeft);
    }
}

TEST_F(AtlasMakerTest, AssetsAreOrderedTexturesFirstLargestFirst)
{
    Picture("ui/a", 4, 4, 1);
    Picture("ui/b", 8, 8, 2);
    Picture("ui/c", 2, 40, 3);
    Picture("ui/d", 8, 8, 4);
    XAsset* pFont = TestFont("face");
    std::vector<XAsset*> assets = {pFont};
    for (const char* name : {"a", "b", "c", "d"})
        assets.push_back(AssetPtrFromPath((std::string("res/ui/") + name + ".texture").c_str(), ASSET_TYPE_TEXTURE));
    AtlasAssetOrder(&assets);
    std::vector<std::string> paths;
    for (XAsset* pAsset : assets)
        paths.push_back(pAsset->assetPath.CStr());
    EXPECT_EQ(paths, (std::vector<std::string>{"res/ui/c.texture", "res/ui/b.texture", "res/ui/d.texture",
                                               "res/ui/a.texture", "res/font/face.font"}));
}

TEST_F(AtlasMakerTest, TexturesMoveOntoAPageAndDuplicatesShareAPlace)
{
    Picture("ui/big", 20, 10, 1);
    Picture("ui/small", 6, 6, 2);
    Picture("ui/copy", 6, 6, 2);
    ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture"}}}));
    EXPECT_NE(Out().find("Atlas Maker: Duplicate image only included once: res/ui/"), std::string::npos);
    ASSERT_TRUE(PageExists("ui", 0));
    EXPECT_FALSE(PageExists("ui", 1));

    XAsset* pPage = PageTexture("ui", 0);
    const DefTextureImportData* pPageData = Reloaded(pPage->assetPath.CStr());
    ASSERT_NE(pPageData, nullptr);
    EXPECT_GE(pPageData->atlasKey, ATLAS_KEY_FIRST_STAMP);
    EXPECT_EQ(pPageData->width, 20) << "cropped to the used extent";
    EXPECT_EQ(pPageData->height, 17) << "the big one above, one pixel, then the small one";

    struct Expected
    {
        const char* path;
        int x, y;
    };
    const Expected expected[] = {{"res/ui/big.texture", 0, 0}, {"res/ui/small.texture", 0, 11},
                                 {"res/ui/copy.texture", 0, 11}};
    ImageSpec page = ReadPage("ui", 0);
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.path);
        const DefTextureImportData* pData = Reloaded(e.path);
        EXPECT_EQ(pData->atlasTexture, pPage);
        EXPECT_EQ(pData->atlasKey, pPageData->atlasKey);
        EXPECT_EQ(pData->atlasOffset.x, e.x);
        EXPECT_EQ(pData->atlasOffset.y, e.y);
        EXPECT_EQ(pData->imageCount, 0);
    }
    std::vector<uint32_t> big = ::Picture(20, 10, 1);
    std::vector<uint32_t> small = ::Picture(6, 6, 2);
    EXPECT_EQ(Word(page, 19, 9), big[9 * 20 + 19]);
    EXPECT_EQ(Word(page, 5, 16), small[5 * 6 + 5]);
    EXPECT_EQ(Word(page, 0, 10), 0u) << "a pixel of spacing";
    // Drawn, the atlased texture's UVs land on its part of the page.
    Vec2 uv[1] = {{1.0f, 1.0f}};
    Vec2 out[1];
    ASSERT_TRUE(TextureAtlasRemapUVs(AssetPtrFromPath("res/ui/small.texture", ASSET_TYPE_TEXTURE), uv, out, 1));
    EXPECT_FLOAT_EQ(out[0].x, 6.0f / 20.0f);
    EXPECT_FLOAT_EQ(out[0].y, 17.0f / 17.0f);
}

TEST_F(AtlasMakerTest, ASecondRunIsUpToDateAndARuleTakingLessRebuildsAndDeletesSurplusPages)
{
    Picture("ui/one", 1100, 1100, 1);
    Picture("ui/two", 1100, 1100, 2);
    ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture"}}}));
    ASSERT_TRUE(PageExists("ui", 0));
    ASSERT_TRUE(PageExists("ui", 1)) << "two such images never share a page";

    mCapture->Clear();
    ASSERT_TRUE(AtlasMakerMake(kMaker));
    EXPECT_NE(Out().find("AtlasMaker: atlas is up to date."), std::string::npos);

    mCapture->Clear();
    ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture", "-res/ui/two.texture"}}}));
    EXPECT_NE(Out().find("AtlasMaker: rebuilding page because the rules no longer take: 'res/ui/two.texture'"),
              std::string::npos)
        << Out();
    EXPECT_TRUE(PageExists("ui", 0));
    EXPECT_FALSE(PageExists("ui", 1));
}

// A rebuilt page whose image comes out the same keeps that file and its time, and so its key.
TEST_F(AtlasMakerTest, ARebuiltPageOfTheSameImagesLeavesItsImageAlone)
{
    Picture("ui/one", 40, 30, 1);
    Picture("ui/two", 20, 10, 2);
    ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture"}}}));
    std::string image = TreePath(std::string(kPages) + "ui-0.png");
    std::filesystem::file_time_type aged = std::filesystem::last_write_time(image) - std::chrono::hours(24);
    std::filesystem::last_write_time(image, aged);
    int32_t stamp = TextureGetDef(PageTexture("ui", 0))->pTextureImportData->atlasKey;
    // Compiled again from its unchanged picture, the texture has lost its place.
    XAsset* pTwo = AssetPtrFromPath("res/ui/two.texture", ASSET_TYPE_TEXTURE);
    ASSERT_TRUE(AssetRecompile(pTwo));
    ASSERT_TRUE(DefLoadWriteCompiledFile(pTwo));
    mCapture->Clear();
    ASSERT_TRUE(AtlasMakerMake(kMaker));
    EXPECT_NE(Out().find("AtlasMaker: rebuilding page because image is new: 'res/ui/two.texture'"), std::string::npos)
        << Out();
    EXPECT_EQ(std::filesystem::last_write_time(image), aged) << "the same image written again";
    EXPECT_EQ(TextureGetDef(PageTexture("ui", 0))->pTextureImportData->atlasKey, stamp);
    EXPECT_EQ(Reloaded("res/ui/two.texture")->atlasTexture, PageTexture("ui", 0));
    EXPECT_EQ(Reloaded("res/ui/two.texture")->atlasKey, stamp);
}

// Settings written again to take what the pages hold leave every group up to date and every file
// as it was: the same bytes at a new time, a page's rules or the pages in another order, the file
// laid out otherwise (the format has no comments). So they do with a texture and a font in the
// rules that no page can take, which the pages never hold. Each was taken for a change of the
// file, and every group was made again at every run for as long as its pages came out the same.
TEST_F(AtlasMakerTest, SettingsWrittenAgainTakingWhatThePagesHoldLeaveEveryFile)
{
    Picture("ui/one", 8, 8, 1);
    Picture("ui/huge", ATLAS_PAGE_SIZE + 1, 4, 2);
    Picture("bg/back", 12, 12, 3);
    TestFont("face");
    BigFont();
    const PageRules ui = {"ui", {"res/ui/*.texture", "res/font/face.font"}};
    const PageRules fonts = {"fonts", {"res/font/*.font"}};
    const PageRules bg = {"bg", {"res/bg/*.texture", "!64"}};
    ASSERT_TRUE(Run({ui, fonts, bg})) << Out();
    ASSERT_NE(Out().find("AtlasMaker: Texture too large for atlas res/ui/huge.texture"), std::string::npos) << Out();
    ASSERT_NE(Out().find("AtlasMaker: too large for an empty page, left out: res/font/big.font"), std::string::npos)
        << Out();
    ASSERT_EQ(Reloaded("res/ui/one.texture")->atlasTexture, PageTexture("ui", 0));
    ASSERT_EQ(Reloaded("res/bg/back.texture")->atlasTexture, PageTexture("bg", 0));

    // A line of its own and an indent for each element that follows another's tag.
    std::string laidOut;
    for (char c : MakerText({ui, fonts, bg}))
        laidOut += c == '<' && !laidOut.empty() && laidOut.back() == '>' ? std::string("\n  <") : std::string(1, c);
    const struct
    {
        const char* label;
        std::string text;
    } cases[] = {
        {"the same bytes at a new time", MakerText({ui, fonts, bg})},
        {"a page's rules in another order", MakerText({{"ui", {"res/font/face.font", "res/ui/*.texture"}}, fonts,
                                                       {"bg", {"!64", "res/bg/*.texture"}}})},
        {"the pages in another order", MakerText({bg, ui, fonts})},
        {"laid out with line breaks and indents", laidOut},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        WriteFile(kMaker, c.text);
        const auto before = CompiledFiles(TreePath("xbin"));
        mCapture->Clear();
        ASSERT_TRUE(AtlasMakerMake(kMaker)) << Out();
        EXPECT_EQ(AtlasMakerGetResult().groups, 3);
        EXPECT_EQ(AtlasMakerGetResult().groupsMade, 0) << Out();
        EXPECT_EQ(RebuiltGroups(Out()), std::vector<std::string>{}) << Out();
        EXPECT_EQ(ChangedFiles(before, CompiledFiles(TreePath("xbin"))), std::set<std::string>{});
    }
}

// A change of the rules that moves a texture into another page group, out of every group or into
// one from none makes each group it moved from or into again, whichever comes first in the file,
// and no other; every texture is then placed on the page of the group that takes it now, or on
// none, and the next run finds every group up to date. One given back, even a copy of a picture
// that leaves its page's bytes as they were, draws its own picture again.
TEST_F(AtlasMakerTest, ARuleMovingATextureMakesTheGroupsItLeftAndJoinedAndNoOther)
{
    struct Where
    {
        const char* texture;
        const char* group;                    // "" for none
    };
    struct Case
    {
        const char* label;
        std::vector<PageRules> rules;
        std::vector<std::string> rebuilt;
        std::vector<Where> moved;             // the rest stay where the first rules put them
    };
    const PageRules a = {"a", {"res/a/*.texture"}};
    const PageRules b = {"b", {"res/b/*.texture"}};
    const PageRules z = {"z", {"res/z/*.texture"}};
    // Square pictures, where the first rules put them; d is a copy of k.
    const struct
    {
        const char* name;
        int size;
        uint32_t seed;
        const char* group;
    } first[] = {{"a/m", 10, 1, "a"}, {"a/k", 6, 2, "a"}, {"a/d", 6, 2, "a"}, {"b/n", 7, 3, "b"},
                 {"b/p", 5, 4, "b"},  {"c/o", 9, 5, ""},  {"z/z", 4, 6, "z"}};
    const Case cases[] = {
        {"from a group into a later one",
         {{"a", {"res/a/*.texture", "-res/a/m.texture"}}, {"b", {"res/b/*.texture", "res/a/m.texture"}}, z},
         {"a", "b"},
         {{"res/a/m.texture", "b"}}},
        {"from a group into an earlier one",
         {{"a", {"res/a/*.texture", "res/b/n.texture"}}, b, z},
         {"a", "b"},
         {{"res/b/n.texture", "a"}}},
        {"out of every group", {{"a", {"res/a/*.texture", "-res/a/m.texture"}}, b, z}, {"a"}, {{"res/a/m.texture", ""}}},
        {"given back by a size rule", {{"a", {"res/a/*.texture", "!8"}}, b, z}, {"a"}, {{"res/a/m.texture", ""}}},
        {"into a group from none",
         {a, {"b", {"res/b/*.texture", "res/c/*.texture"}}, z},
         {"b"},
         {{"res/c/o.texture", "b"}}},
        {"a copy of a picture out of every group",
         {{"a", {"res/a/*.texture", "-res/a/d.texture"}}, b, z},
         {"a"},
         {{"res/a/d.texture", ""}}},
        {"the one texture of a group out of every group",
         {a, b, {"z", {"res/z/*.texture", "-res/z/z.texture"}}},
         {"z"},
         {{"res/z/z.texture", ""}}},
    };
    for (const auto& picture : first)
        Picture(picture.name, picture.size, picture.size, picture.seed);
    WriteFile(kMaker, MakerText({a, b, z}));
    StartSources();
    mStarted = true;
    // Compiled before any page is made, as a game run leaves it: the pages are newer.
    XAsset* pUntaken = AssetPtrFromPath("res/c/o.texture", ASSET_TYPE_TEXTURE);
    AssetGetPtr(pUntaken);
    ASSERT_FALSE(DefLoadXbinIsStale(pUntaken));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(Run({a, b, z})) << Out();
        mCapture->Clear();
        ASSERT_TRUE(Run(c.rules)) << Out();
        EXPECT_EQ(RebuiltGroups(Out()), c.rebuilt) << Out();
        std::map<std::string, std::string> expected;
        for (const auto& picture : first)
            expected[std::string("res/") + picture.name + ".texture"] = picture.group;
        for (const Where& where : c.moved)
            expected[where.texture] = where.group;
        for (const auto& [texture, group] : expected)
        {
            SCOPED_TRACE(texture);
            const DefTextureImportData* pData = Reloaded(texture.c_str());
            ASSERT_NE(pData, nullptr);
            if (group.empty())
            {
                EXPECT_EQ(pData->atlasTexture, nullptr);
                EXPECT_EQ(pData->atlasKey, 0);
                EXPECT_EQ(pData->imageCount, 1) << "its own picture";
                continue;
            }
            int32_t key = pData->atlasKey;
            EXPECT_EQ(pData->atlasTexture, PageTexture(group.c_str(), 0));
            EXPECT_EQ(key, Reloaded(PageTexture(group.c_str(), 0)->assetPath.CStr())->atlasKey);
        }
        EXPECT_EQ(PageExists("z", 0), expected["res/z/z.texture"] == "z");
        mCapture->Clear();
        ASSERT_TRUE(AtlasMakerMake(kMaker)) << Out();
        EXPECT_EQ(AtlasMakerGetResult().groupsMade, 0) << Out();
    }
}

TEST_F(AtlasMakerTest, ARecompiledTextureRebuildsItsPage)
{
    Picture("ui/one", 8, 8, 1);
    ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture"}}}));
    XAsset* pTexture = AssetPtrFromPath("res/ui/one.texture", ASSET_TYPE_TEXTURE);
    ASSERT_TRUE(AssetRecompile(pTexture));
    ASSERT_TRUE(DefLoadWriteCompiledFile(pTexture));
    mCapture->Clear();
    ASSERT_TRUE(AtlasMakerMake(kMaker));
    EXPECT_NE(Out().find("AtlasMaker: rebuilding page because image is new: 'res/ui/one.texture'"),
              std::string::npos);
    EXPECT_EQ(Reloaded("res/ui/one.texture")->atlasTexture, PageTexture("ui", 0));
}

// A pack compiles every texture and font afresh and writes its compiled file again with its place,
// after the pages were made: the pages stay up to date and the next run leaves them as they are.
TEST_F(AtlasMakerTest, ACompiledFileWrittenAgainWithItsPlaceKeepsThePageUpToDate)
{
    Picture("ui/one", 8, 8, 1);
    XAsset* pFont = TestFont("face");
    ASSERT_TRUE(Run({{"all", {"res/ui/*.texture", "res/font/*.font"}}}));
    std::string page = TreePath(std::string(kPages) + "all-0.png");
    std::filesystem::file_time_type made = std::filesystem::last_write_time(page);
    for (XAsset* pAsset : {AssetPtrFromPath("res/ui/one.texture", ASSET_TYPE_TEXTURE), pFont})
        ASSERT_TRUE(AtlasMakerReloadKeepingPlace(pAsset));
    mCapture->Clear();
    ASSERT_TRUE(AtlasMakerMake(kMaker));
    EXPECT_NE(Out().find("AtlasMaker: atlas is up to date."), std::string::npos) << Out();
    EXPECT_EQ(std::filesystem::last_write_time(page), made);
}

// A page texture compiled afresh from its image (its compiled file lost or out of date) keeps the
// key its textures' places were written with: the pages stay up to date.
TEST_F(AtlasMakerTest, APageTextureCompiledAfreshKeepsItsKey)
{
    Picture("ui/one", 8, 8, 1);
    ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture"}}}));
    XAsset* pPage = PageTexture("ui", 0);
    int32_t key = Reloaded(pPage->assetPath.CStr())->atlasKey;
    ASSERT_GE(key, ATLAS_KEY_FIRST_STAMP);
    ASSERT_TRUE(AssetRecompile(pPage));
    ASSERT_TRUE(DefLoadWriteCompiledFile(pPage));
    EXPECT_EQ(Reloaded(pPage->assetPath.CStr())->atlasKey, key);
    mCapture->Clear();
    ASSERT_TRUE(AtlasMakerMake(kMaker));
    EXPECT_NE(Out().find("AtlasMaker: atlas is up to date."), std::string::npos) << Out();
    EXPECT_EQ(Reloaded("res/ui/one.texture")->atlasKey, key);
}

// A font's page image is a source of its glyphs: changed by hand, its .font.xml as it was, the
// page is made again from it; so it is when something compiled it since (a contact sheet, a viewer),
// which leaves its compiled file fresh.
TEST_F(AtlasMakerTest, AChangedPageImageOfAFontRebuildsItsPage)
{
    struct Case
    {
        const char* label;
        uint32_t seed;
        bool compiledSince;
        const char* line;
    };
    const Case cases[] = {
        {"changed", 7, false,
         "AtlasMaker: rebuilding page because xbin is out of date for: 'res/font/face-0.texture', a layer of "
         "'res/font/face.font'"},
        {"changed and compiled since", 8, true,
         "AtlasMaker: rebuilding page because xbin was compiled afresh for: 'res/font/face-0.texture', a layer of "
         "'res/font/face.font'"},
    };
    XAsset* pFont = TestFont("face");
    ASSERT_TRUE(Run({{"all", {"res/font/*.font"}}}));
    XAsset* pLayer = AssetPtrFromPath("res/font/face-0.texture", ASSET_TYPE_TEXTURE);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mCapture->Clear();
        ASSERT_TRUE(AtlasMakerMake(kMaker));
        ASSERT_NE(Out().find("AtlasMaker: atlas is up to date."), std::string::npos) << Out();

        const std::vector<uint32_t> drawn = ::Picture(128, 64, c.seed);
        WritePicture("res/font/face-0.png", 128, 64, drawn);
        if (c.compiledSince)
        {
            ASSERT_TRUE(AssetRecompile(pLayer));
            ASSERT_TRUE(DefLoadWriteCompiledFile(pLayer));
        }
        mCapture->Clear();
        ASSERT_TRUE(AtlasMakerMake(kMaker)) << Out();
        EXPECT_NE(Out().find(c.line), std::string::npos) << Out();
        AssetCatalogPurgeAsset(pFont);
        const DefFontGlyph& glyph = FontGetDef(pFont)->pLayers[0].pGlyphs['A' - 32];
        ImageSpec page = ReadPage("all", 0);
        int width = (int)(glyph.rectGlyph.x1 - glyph.rectGlyph.x0);
        int height = (int)(glyph.rectGlyph.y1 - glyph.rectGlyph.y0);
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        for (int y = 0; y < height; y++)
        {
            for (int x = 0; x < width; x++)
            {
                size_t source = (size_t)(20 + (int)glyph.nOffsetY + y) * 128 + 8 + (int)glyph.nOffsetX + x;
                ASSERT_EQ(Word(page, (int)glyph.rectGlyph.x0 + x, (int)glyph.rectGlyph.y0 + y), drawn[source])
                    << x << ", " << y;
            }
        }
    }
}

TEST_F(AtlasMakerTest, AFontMovesWholeToTheNextPageAndDrawsFromIt)
{
    // Page 0 keeps an 11-row strip, 547 pixels wide beside the second texture: too little for
    // the font's 96 distinct glyphs.
    Picture("ui/fill", 2048, 2036, 1);
    Picture("ui/strip", 1500, 10, 2);
    XAsset* pFont = TestFont("face");
    ASSERT_TRUE(Run({{"all", {"res/ui/*.texture", "res/font/*.font"}}}));
    XAsset* pPage0 = PageTexture("all", 0);
    XAsset* pPage1 = PageTexture("all", 1);
    EXPECT_EQ(Reloaded("res/ui/fill.texture")->atlasTexture, pPage0);
    EXPECT_EQ(Reloaded("res/ui/strip.texture")->atlasTexture, pPage0);
    ImageSpec page0 = ReadPage("all", 0);
    EXPECT_EQ(page0.height, 2047);
    EXPECT_EQ(Word(page0, 1501, 2040), 0u) << "the attempt left page 0 as it was";

    AssetCatalogPurgeAsset(pFont);
    const Font* pDef = FontGetDef(pFont);
    ASSERT_EQ(pDef->layerCount, 2);
    for (int i = 0; i < 2; i++)
    {
        EXPECT_EQ(pDef->pLayers[i].assetTextureAtlas, pPage1);
        EXPECT_EQ(pDef->pLayers[i].textureAtlasKey, Reloaded(pPage1->assetPath.CStr())->atlasKey);
        const DefTextureImportData* pLayerTexture = Reloaded(pDef->pLayers[i].assetTexture->assetPath.CStr());
        EXPECT_EQ(pLayerTexture->atlasKey, ATLAS_KEY_RELEASED_FONT_TEXTURE);
        EXPECT_EQ(pLayerTexture->imageCount, 0);
    }
    // Glyph 'A' (index 33) is the cell at column 1, row 2 of the layer: its pixels are on page 1.
    const DefFontGlyph& glyph = pDef->pLayers[0].pGlyphs['A' - 32];
    ImageSpec page1 = ReadPage("all", 1);
    TestImageFile layer = TestPngFile(TEST_PNG_RGBA, 128, 64);
    int width = (int)(glyph.rectGlyph.x1 - glyph.rectGlyph.x0);
    int height = (int)(glyph.rectGlyph.y1 - glyph.rectGlyph.y0);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    int sourceX = 8 + (int)glyph.nOffsetX;
    int sourceY = 20 + (int)glyph.nOffsetY;
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            ColorRgbaI expected = layer.pixels[(size_t)(sourceY + y) * 128 + sourceX + x];
            uint32_t word = Word(page1, (int)glyph.rectGlyph.x0 + x, (int)glyph.rectGlyph.y0 + y);
            // The import bleeds colour into transparent pixels with alpha 1.
            if (expected.a > 1)
                ASSERT_EQ(word >> 24, expected.a) << x << ", " << y;
            else
                ASSERT_LE(word >> 24, 1u) << x << ", " << y;
        }
    }
    // The second layer repeats the first: its glyphs share the places.
    EXPECT_TRUE(pDef->pLayers[1].pGlyphs['A' - 32].rectGlyph == glyph.rectGlyph);
}

TEST_F(AtlasMakerTest, AssetsThatCannotBePlacedAreLeftOutAndNoEmptyPageIsWritten)
{
    Picture("ui/huge", 2049, 4, 1);
    ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture"}}}));
    EXPECT_NE(Out().find("AtlasMaker: Texture too large for atlas res/ui/huge.texture"), std::string::npos);
    EXPECT_FALSE(PageExists("ui", 0));
    EXPECT_EQ(Reloaded("res/ui/huge.texture")->atlasTexture, nullptr);
    EXPECT_EQ(Reloaded("res/ui/huge.texture")->imageCount, 1);
}

// A page texture's compiled file is the last file its group writes, so the pages are newer than the
// compiled file of what they left out, and the next run finds them up to date.
TEST_F(AtlasMakerTest, AGroupThatLeftATextureOutIsUpToDateOnTheNextRun)
{
    Picture("ui/huge", 2049, 4, 1);
    Picture("ui/one", 8, 8, 2);
    ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture"}}}));
    ASSERT_NE(Out().find("AtlasMaker: Texture too large for atlas res/ui/huge.texture"), std::string::npos) << Out();
    ASSERT_TRUE(PageExists("ui", 0));
    mCapture->Clear();
    ASSERT_TRUE(AtlasMakerMake(kMaker));
    EXPECT_NE(Out().find("AtlasMaker: atlas is up to date."), std::string::npos) << Out();
}

TEST_F(AtlasMakerTest, AFontTooLargeForAnEmptyPageIsLeftOut)
{
    BigFont();
    Picture("ui/small", 4, 4, 2);
    ASSERT_TRUE(Run({{"fonts", {"res/font/*.font"}}, {"ui", {"res/ui/*.texture"}}}));
    EXPECT_NE(Out().find("AtlasMaker: too large for an empty page, left out: res/font/big.font"),
              std::string::npos);
    EXPECT_FALSE(PageExists("fonts", 0));
    EXPECT_TRUE(PageExists("ui", 0)) << "the next page group goes on";
    EXPECT_EQ(FontGetDef(AssetPtrFromPath("res/font/big.font", ASSET_TYPE_FONT))->pLayers[0].assetTextureAtlas, nullptr);
}

// A font whose glyph cannot be cut from its layer does not read: the run fails naming it, and the
// page of what could be placed is not made.
TEST_F(AtlasMakerTest, AFontWhoseGlyphCannotBeCutFromItsLayerFailsTheRun)
{
    struct Case
    {
        const char* label;
        const char* rect;
        const char* message;
    };
    const Case cases[] = {
        {"glyph beyond the image", "0 0 9 4",
         "font 'res/font/f0.font': glyph 0 of layer 0 (0 0 9 4) lies outside its page res/font/f0-0.texture of 8 x 8"},
        {"glyph above the image", "0 -1 4 4", "font 'res/font/f1.font': glyph 0 of layer 0 (0 -1 4 4) is no rectangle"},
        {"glyph of no height", "0 0 4 -2147483648",
         "font 'res/font/f2.font': glyph 0 of layer 0 (0 0 4 -2147483648) is no rectangle"},
    };
    Picture("font/keep", 4, 4, 4);
    int i = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string name = "res/font/f" + std::to_string(i++);
        Picture(name.substr(4) + "-0", 8, 8, 3);
        WriteFile(name + ".font.xml", "<Font><pLayers><assetTexture>" + name + "-0.texture</assetTexture>"
                                          "<pGlyphs><rectGlyph>" + c.rect + "</rectGlyph></pGlyphs></pLayers></Font>\n");
        EXPECT_FALSE(Run({{"fonts", {"res/font/*"}}}));
        EXPECT_NE(Out().find(c.message), std::string::npos) << Out();
        EXPECT_NE(Out().find("AtlasMaker: can't read " + name + ".font; the pages of fonts are left as they were\n"),
                  std::string::npos)
            << Out();
        EXPECT_FALSE(PageExists("fonts", 0));
        std::filesystem::remove(TreePath(name + ".font.xml"));
    }
    EXPECT_TRUE(Run({{"fonts", {"res/font/*"}}}));
    EXPECT_TRUE(PageExists("fonts", 0)) << "the page holds the texture that could be placed";
}

// A one-triangle structure exchange file; its sub-mesh draws with the texture file named, if any.
std::string StructureText(const char* subMesh, const char* textureFile)
{
    std::string texture = textureFile[0] != 0 ? std::string("<textureDiffuse>") + textureFile + "</textureDiffuse>" : "";
    return std::string("<DefXStructFile><pSubMeshArray><subMeshName>") + subMesh + "</subMeshName>" + texture +
           "<pVertexArray><p>0 0 0</p></pVertexArray><pVertexArray><p>1 0 0</p></pVertexArray>"
           "<pVertexArray><p>0 1 0</p></pVertexArray>"
           "<pIndexArray>0</pIndexArray><pIndexArray>1</pIndexArray><pIndexArray>2</pIndexArray>"
           "</pSubMeshArray></DefXStructFile>\n";
}

// A source that a page group needs and that does not read (the sources read strictly, as a tool
// run reads them) fails the run with one line naming it: the pages and every compiled file stay as
// they were, so what was on the pages keeps its place there, also one of a source that reads but
// needs one that does not (a font whose page has no source), and one of a picture edited since
// that the run looks at to match its rules. One that failed to load before the run is tried again,
// not passed over. Once it reads again, its pages are made again. So does a structure, or what it
// draws with, that does not read: what it keeps off the pages is not known then.
TEST_F(AtlasMakerTest, ASourceAPageGroupNeedsThatDoesNotReadFailsLeavingEveryFileAsItWas)
{
    struct Case
    {
        const char* label;
        const char* file;
        std::string text;
        bool loadedBefore;          // and the run does not scan the sources again
        const char* line;
        const char* link = nullptr; // the file becomes a link to this instead
    };
    Picture("ui/one", 8, 8, 1);
    Picture("ui/two", 6, 6, 2);
    Picture("ui/three", 5, 5, 3);
    Picture("crate", 4, 4, 4);
    const std::string material = "<Material><pPassArray><pVariationArray><variationType>Base</variationType>"
                                 "</pVariationArray></pPassArray></Material>\n";
    WriteFile("sys/singletex.material.xml", material);
    const std::string crate = StructureText("crate", "crate.png");
    WriteFile("res/crate.xstructure", crate);
    const std::string state = "<Structure><pSubMeshStateArray><subMeshName>crate</subMeshName>%s"
                              "</pSubMeshStateArray></Structure>\n";
    auto crateState = [&](const std::string& inner) {
        std::string text = state;
        return text.replace(text.find("%s"), 2, inner);
    };
    WriteFile("res/crate.structure.xml", crateState(""));
    std::ifstream png(TreePath("res/crate.png"), std::ios::binary);
    const std::string crateImage((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    const char* kCrate = "AtlasMaker: can't read res/crate.structure; the pages of res/atlas/test.atlasmaker are "
                         "left as they were\n";
    const char* kCrateTexture = "AtlasMaker: can't read res/crate.texture, drawn by res/crate.structure; the pages of "
                                "res/atlas/test.atlasmaker are left as they were\n";
    XAsset* pFont = TestFont("face");
    const std::string fontText = TestFontText("face", {});
    std::string refused = fontText;
    const std::string spacing = "<nSpacingWidth>8</nSpacingWidth>";
    ASSERT_NE(refused.find(spacing), std::string::npos);
    refused.replace(refused.find(spacing), spacing.size(), "<nSpacingWidth>8q</nSpacingWidth>");
    std::string pageless = fontText;
    ASSERT_NE(pageless.find("face-1.texture"), std::string::npos);
    pageless.replace(pageless.find("face-1.texture"), 14, "face-9.texture");
    const Case cases[] = {
        {"a font holding a refused value", "res/font/face.font.xml", refused, false,
         "AtlasMaker: can't read res/font/face.font; the pages of all are left as they were\n"},
        {"a font that failed to load before", "res/font/face.font.xml", refused, true,
         "AtlasMaker: can't read res/font/face.font; the pages of all are left as they were\n"},
        {"a texture whose image does not read", "res/ui/one.png", "not a picture", false,
         "AtlasMaker: can't read res/ui/one.texture; the pages of all are left as they were\n"},
        {"a layer texture of a font", "res/font/face-1.png", "not a picture", false,
         "AtlasMaker: can't read res/font/face-1.texture, a layer of res/font/face.font; the pages of all are left "
         "as they were\n"},
        {"a font whose page has no source", "res/font/face.font.xml", pageless, false,
         "AtlasMaker: can't read res/font/face-9.texture, a layer of res/font/face.font; the pages of all are left "
         "as they were\n"},
        {"a structure's exchange file cut short", "res/crate.xstructure", crate.substr(0, crate.size() / 2), false,
         kCrate},
        {"a structure's exchange file of another kind", "res/crate.xstructure", material, false, kCrate},
        {"a structure's exchange file that links to itself", "res/crate.xstructure", "", false, kCrate,
         "crate.xstructure"},
        {"a structure's exchange file that links to a device", "res/crate.xstructure", "", false, kCrate, "/dev/zero"},
        {"a texture a structure's state names by a number", "res/crate.structure.xml",
         crateState("<overrideMaterialParams><texDiffuse>9</texDiffuse></overrideMaterialParams>"), false,
         "AtlasMaker: can't read res/9.texture, drawn by res/crate.structure; the pages of "
         "res/atlas/test.atlasmaker are left as they were\n"},
        {"a texture a structure draws with, not a picture", "res/crate.png", "not a picture", false, kCrateTexture},
        {"a texture a structure draws with, cut short", "res/crate.png", crateImage.substr(0, 40), false,
         kCrateTexture},
        {"a texture a structure draws with that links to itself", "res/crate.png", "", false, kCrateTexture,
         "crate.png"},
        {"a texture a structure draws with that links to a device", "res/crate.png", "", false, kCrateTexture,
         "/dev/zero"},
        {"a texture a structure's state names that has no source", "res/crate.structure.xml",
         crateState("<overrideMaterialParams><texDiffuse>res/gone.texture</texDiffuse></overrideMaterialParams>"),
         false,
         "AtlasMaker: can't read res/gone.texture, drawn by res/crate.structure; the pages of "
         "res/atlas/test.atlasmaker are left as they were\n"},
        {"a material a structure's state names that has no source", "res/crate.structure.xml",
         crateState("<assetMaterial>res/gone.material</assetMaterial>"), false,
         "AtlasMaker: can't read res/gone.material, drawn by res/crate.structure; the pages of "
         "res/atlas/test.atlasmaker are left as they were\n"},
        {"a material a structure draws with, cut short", "sys/singletex.material.xml", material.substr(0, 30), false,
         "AtlasMaker: can't read sys/singletex.material, drawn by res/crate.structure; the pages of "
         "res/atlas/test.atlasmaker are left as they were\n"},
    };
    // The size rule reads each texture of the group to match it.
    const std::vector<PageRules> pages = {{"all", {"res/ui/*.texture", "!1024", "res/font/*.font"}}};
    ASSERT_TRUE(Run(pages));
    XAsset* pPage = PageTexture("all", 0);
    DefParseSetStrict(true);
    const std::filesystem::path edited = TreePath("res/ui/three.png");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::filesystem::last_write_time(edited, std::filesystem::last_write_time(edited) + std::chrono::seconds(1));
        std::ifstream source(TreePath(c.file), std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
        const auto before = CompiledFiles(TreePath("xbin"));
        std::filesystem::remove(TreePath(c.file));
        if (c.link != nullptr)
            std::filesystem::create_symlink(c.link, TreePath(c.file));
        else
            WriteFile(c.file, c.text);
        if (c.loadedBefore)
        {
            AssetCatalogPurgeAsset(pFont);
            FontGetDef(pFont);
            ASSERT_EQ(pFont->assetLocation, ASSET_LOCATION_FAILURE);
        }
        else
        {
            // As a new run of the program finds them: nothing loaded yet.
            AssetCatalogPurgeAllUnlocked();
        }
        mCapture->Clear();
        EXPECT_FALSE(c.loadedBefore ? AtlasMakerMakeNoScan(kMaker) : AtlasMakerMake(kMaker));
        EXPECT_NE(Out().find(c.line), std::string::npos) << Out();
        EXPECT_EQ(Out().find("AtlasMaker: done."), std::string::npos) << Out();
        EXPECT_TRUE(CompiledFiles(TreePath("xbin")) == before) << "a page or a compiled file changed";
        EXPECT_EQ(Reloaded("res/ui/two.texture")->atlasTexture, pPage);

        std::filesystem::remove(TreePath(c.file));
        WriteFile(c.file, original);
        // A structure that read keeps what it named until it is read again, as after a reload.
        AssetCatalogPurgeAsset(AssetPtrFromPath("res/crate.structure", ASSET_TYPE_STRUCTURE));
        mCapture->Clear();
        EXPECT_TRUE(AtlasMakerMake(kMaker)) << Out();
        EXPECT_NE(Out().find("AtlasMaker: done."), std::string::npos) << Out();
        EXPECT_EQ(Reloaded("res/ui/one.texture")->atlasTexture, pPage);
    }
}

// A size rule reads each texture it matches: one that does not read stays on the group, which its
// read then refuses, whatever the size of the failure copy that stands in for it (32 pixels, given
// back by "!16" as larger, so that nothing read it again and the run was done).
TEST_F(AtlasMakerTest, ATextureASizeRuleCannotReadStaysForTheGroupToRefuse)
{
    Picture("ui/one", 8, 8, 1);
    WriteFile("res/ui/bad.png", "not a picture");
    EXPECT_FALSE(Run({{"ui", {"res/ui/*.texture", "!16"}}}));
    EXPECT_NE(Out().find("AtlasMaker: can't read res/ui/bad.texture; the pages of ui are left as they were\n"),
              std::string::npos)
        << Out();
    EXPECT_FALSE(PageExists("ui", 0));
}

// Whether the pages are up to date is asked of each asset as it loads now: a font left off them,
// up to date as it was, whose compiled file is fresh but no longer reads (its page alone made
// smaller and compiled since, as a viewer compiles it) makes the group be made again, and its read
// refuses the font, where the pages passed for up to date and the run was done.
TEST_F(AtlasMakerTest, AFontOffThePagesThatNoLongerReadsIsNotUpToDate)
{
    TestFont("face");
    BigFont();
    ASSERT_TRUE(Run({{"fonts", {"res/font/*.font"}}}));
    ASSERT_NE(Out().find("AtlasMaker: too large for an empty page, left out: res/font/big.font"), std::string::npos)
        << Out();
    ASSERT_TRUE(PageExists("fonts", 0)) << "the other font is on it";
    mCapture->Clear();
    ASSERT_TRUE(AtlasMakerMake(kMaker));
    ASSERT_NE(Out().find("AtlasMaker: atlas is up to date."), std::string::npos) << "with a font left off\n" << Out();
    Picture("font/big-0", 16, 16, 2);
    XAsset* pPage = AssetPtrFromPath("res/font/big-0.texture", ASSET_TYPE_TEXTURE);
    ASSERT_TRUE(AssetRecompile(pPage));
    ASSERT_TRUE(DefLoadWriteCompiledFile(pPage));
    // As a new run of the program finds them: nothing loaded yet.
    AssetCatalogPurgeAllUnlocked();
    mCapture->Clear();
    EXPECT_FALSE(AtlasMakerMake(kMaker));
    EXPECT_NE(Out().find("AtlasMaker: rebuilding page because it does not read: 'res/font/big.font'"),
              std::string::npos)
        << Out();
    EXPECT_NE(Out().find("AtlasMaker: can't read res/font/big.font; the pages of fonts are left as they were\n"),
              std::string::npos)
        << Out();
}

// The texture import, run by a stand-in that moves a source's time on while it runs, as an edit
// made while the run reads its sources would.
AssetImportFunc gRealTextureImport = nullptr;
std::string gEditedDuringImport;              // the source file; emptied once edited

bool ImportEditingASource(const char* assetPath, DefHeader* pDefHeader, const XString& sourcePath)
{
    bool imported = gRealTextureImport(assetPath, pDefHeader, sourcePath);
    if (!gEditedDuringImport.empty() && gEditedDuringImport == sourcePath.CStr())
    {
        std::filesystem::path path = gEditedDuringImport;
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
        gEditedDuringImport.clear();
    }
    return imported;
}

// The run reads its sources, then writes their compiled files and pages: a source edited in
// between keeps no compiled file of what was read before the edit, which would pass for one of
// the edit, whether the page took it or it was left off. So does one a pack compiles again with
// its place after the run. The next run reads it again.
TEST_F(AtlasMakerTest, ASourceEditedWhileTheRunReadsItKeepsNoCompiledFile)
{
    const struct
    {
        const char* mLabel;
        const char* mName;
        int mWidth;
        bool mPlaced;
        bool mByPack;                         // edited while a pack compiles it again, after a run
    } kCases[] = {
        {"placed on a page", "ui/one", 8, true, false},
        {"left off the pages, too wide for one", "ui/wide", ATLAS_PAGE_SIZE + 4, false, false},
        {"placed on a page, compiled again by a pack", "ui/three", 8, true, true},
    };
    Picture("ui/two", 6, 6, 2);
    WriteFile(kMaker, MakerText({{"ui", {"res/ui/*.texture"}}}));
    StartSources();
    mStarted = true;
    const AssetTypeInfo* pInfo = AssetTypeGetInfo(ASSET_TYPE_TEXTURE);
    const AssetTypeOps real = {pInfo->attachFunc, pInfo->detachFunc, pInfo->importFunc, pInfo->makeFailureFunc};
    gRealTextureImport = real.importFunc;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mLabel);
        Picture(c.mName, c.mWidth, 4, 1);
        const std::string texture = std::string("res/") + c.mName + ".texture";
        XAsset* pEdited = AssetPtrFromPath(texture.c_str(), ASSET_TYPE_TEXTURE);
        if (c.mByPack)
        {
            ASSERT_TRUE(AtlasMakerMake(kMaker)) << Out();
        }
        gEditedDuringImport = TreePath(std::string("res/") + c.mName + ".png");
        AssetRegistrySetOperations(ASSET_TYPE_TEXTURE, AssetTypeOps{real.attachFunc, real.detachFunc,
                                                                    ImportEditingASource, real.makeFailureFunc});
        mCapture->Clear();
        bool made = c.mByPack ? AtlasMakerReloadKeepingPlace(pEdited) : AtlasMakerMake(kMaker);
        AssetRegistrySetOperations(ASSET_TYPE_TEXTURE, real);
        ASSERT_TRUE(made) << Out();
        ASSERT_TRUE(gEditedDuringImport.empty()) << "the run never read the picture";
        EXPECT_TRUE(DefLoadXbinIsStale(pEdited));
        EXPECT_NE(Out().find("Sources of " + texture + " changed while compiling; its compiled file is dropped"),
                  std::string::npos)
            << Out();
        EXPECT_FALSE(DefLoadXbinIsStale(AssetPtrFromPath("res/ui/two.texture", ASSET_TYPE_TEXTURE)));

        mCapture->Clear();
        EXPECT_TRUE(AtlasMakerMake(kMaker)) << Out();
        EXPECT_FALSE(DefLoadXbinIsStale(pEdited));
        EXPECT_EQ(Reloaded(texture.c_str())->atlasTexture != nullptr, c.mPlaced);
    }
}

// A compiled file the run cannot write (a folder in its place) fails the page group, naming it,
// and its pages go with the rest of its set; the other files of the group are what their sources
// give.
TEST_F(AtlasMakerTest, ACompiledFileThatCannotBeWrittenFailsTheGroupWithItsPages)
{
    Picture("ui/one", 8, 8, 1);
    Picture("ui/two", 6, 6, 2);
    std::filesystem::create_directories(TreePath("xbin/res/ui/one.texture.xbin"));
    EXPECT_FALSE(Run({{"ui", {"res/ui/*.texture"}}}));
    EXPECT_NE(Out().find("AtlasMaker: can't write the compiled file of res/ui/one.texture; the pages of ui are left "
                         "as they were\n"),
              std::string::npos)
        << Out();
    EXPECT_FALSE(PageExists("ui", 0));
    EXPECT_EQ(Reloaded("res/ui/two.texture")->atlasTexture, nullptr);
}

// The pages a group no longer needs go in its set, with their textures' compiled files: a group
// that fails after it removed them (a compiled file of its own it cannot write) puts them back with
// every other file.
TEST_F(AtlasMakerTest, AGroupThatFailsAfterRemovingItsSurplusPagesKeepsThem)
{
    Picture("ui/one", 1100, 1100, 1);
    Picture("ui/two", 1100, 1100, 2);
    ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture"}}}));
    ASSERT_TRUE(PageExists("ui", 1)) << "two such images never share a page";
    std::filesystem::remove(TreePath("xbin/res/ui/one.texture.xbin"));
    std::filesystem::create_directories(TreePath("xbin/res/ui/one.texture.xbin"));
    const auto before = CompiledFiles(TreePath("xbin"));
    ASSERT_EQ(before.count(TreePath(std::string("xbin/") + kPages + "ui-1.texture.xbin")), 1u);
    mCapture->Clear();
    EXPECT_FALSE(Run({{"ui", {"res/ui/*.texture", "-res/ui/two.texture"}}}));
    EXPECT_NE(Out().find("AtlasMaker: can't write the compiled file of res/ui/one.texture; the pages of ui are left "
                         "as they were\n"),
              std::string::npos)
        << Out();
    EXPECT_TRUE(PageExists("ui", 1));
    EXPECT_TRUE(CompiledFiles(TreePath("xbin")) == before) << "a page or a compiled file changed";
}

// A page its group no longer needs goes with its texture's compiled file, in the group's set, and
// so does a compiled page texture an older run left without its image.
TEST_F(AtlasMakerTest, APageItsGroupNoLongerNeedsGoesWithItsCompiledTexture)
{
    const struct
    {
        const char* label;
        bool imageGone;                       // the second page's image alone removed before the run
    } cases[] = {{"image and compiled texture", false}, {"compiled texture left without its image", true}};
    Picture("ui/one", 1100, 1100, 1);
    Picture("ui/two", 1100, 1100, 2);
    const std::string compiled = TreePath(std::string("xbin/") + kPages + "ui-1.texture.xbin");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture"}}})) << Out();
        ASSERT_TRUE(PageExists("ui", 1)) << "two such images never share a page";
        ASSERT_TRUE(std::filesystem::exists(compiled));
        if (c.imageGone)
            std::filesystem::remove(TreePath(std::string(kPages) + "ui-1.png"));
        mCapture->Clear();
        ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture", "-res/ui/two.texture"}}})) << Out();
        EXPECT_TRUE(PageExists("ui", 0));
        EXPECT_FALSE(PageExists("ui", 1));
        EXPECT_FALSE(std::filesystem::exists(compiled));
        EXPECT_TRUE(std::filesystem::exists(TreePath(std::string("xbin/") + kPages + "ui-0.texture.xbin")));
    }
}

// The group's older pages stay too: only a group made to its end removes those it no longer needs.
TEST_F(AtlasMakerTest, AnUnwritablePageLeavesEveryTextureAsItWas)
{
    Picture("ui/one", 8, 8, 1);
    // A folder where the page image would go, and an older second page of the group.
    std::filesystem::create_directories(TreePath(std::string(kPages) + "ui-0.png"));
    const Bytes olderPage = TestPngFile(TEST_PNG_RGBA, 4, 4).bytes;
    TestWriteBytes(TreePath(std::string(kPages) + "ui-1.png"), olderPage);
    EXPECT_FALSE(Run({{"ui", {"res/ui/*.texture"}}}));
    EXPECT_NE(Out().find("AtlasMaker: failed to png write"), std::string::npos);
    const DefTextureImportData* pData = Reloaded("res/ui/one.texture");
    EXPECT_EQ(pData->atlasTexture, nullptr);
    EXPECT_EQ(pData->imageCount, 1);
    std::ifstream kept(TreePath(std::string(kPages) + "ui-1.png"), std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), olderPage);
}

TEST_F(AtlasMakerTest, PageNamesThatLeaveTheAtlasFolderAreRefused)
{
    Picture("ui/one", 8, 8, 1);
    for (const char* name : {"a/b", "a\\b", "..", "x..y"})
    {
        SCOPED_TRACE(name);
        mCapture->Clear();
        EXPECT_FALSE(Run({{name, {"res/ui/*.texture"}}}));
        EXPECT_NE(Out().find(std::string("AtlasMaker: res/atlas/test.atlasmaker: pageName '") + name +
                             "' leaves the atlas folder"),
                  std::string::npos)
            << Out();
    }
    EXPECT_FALSE(std::filesystem::exists(TreePath("xbin/atlases/res/atlas")));
}

// Asset paths are read in lower case: a page named in capitals is written where its page texture
// reads it, and its textures draw from it.
TEST_F(AtlasMakerTest, APageNamedInCapitalsIsWrittenWhereItsTextureReadsIt)
{
    Picture("ui/one", 8, 8, 1);
    ASSERT_TRUE(Run({{"UI", {"res/ui/*.texture"}}})) << Out();
    EXPECT_TRUE(PageExists("ui", 0));
    XAsset* pPage = PageTexture("ui", 0);
    EXPECT_EQ(Reloaded("res/ui/one.texture")->atlasTexture, pPage);
    AssetCatalogPurgeAsset(pPage);
    const DefTextureImportData* pData = TextureGetDef(pPage)->pTextureImportData;
    EXPECT_NE(pPage->assetLocation, ASSET_LOCATION_FAILURE);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->width, ATLAS_MIN_WRITE_SIZE) << "the page image written";
}

// A file is made a piece at a time: the scan, then a page group a step; a page says how far it got
// every 64 assets it tried and after each font (placed last, glyph by glyph). Stopped between
// groups, those made stay and the run fails; the next run makes the rest.
TEST_F(AtlasMakerTest, AFileIsMadeAPageGroupAStepAndMayStopBetweenThem)
{
    for (int i = 0; i < 70; i++)
        Picture("ui/p" + std::to_string(i), 4, 4, (uint32_t)i);
    Picture("bg/back", 8, 8, 99);
    TestFont("face");
    WriteFile(kMaker, MakerText({{"ui", {"res/ui/*.texture", "res/font/*.font"}}, {"bg", {"res/bg/*.texture"}}}));
    ASSERT_TRUE(AtlasMakerStart(kMaker));
    AtlasMakerProgress progress = AtlasMakerGetProgress();
    EXPECT_EQ(progress.phase, ATLAS_MAKER_SCANNING);
    EXPECT_EQ(progress.groupCount, 2);
    ASSERT_TRUE(AtlasMakerStep());
    progress = AtlasMakerGetProgress();
    EXPECT_EQ(progress.phase, ATLAS_MAKER_MAKING);
    EXPECT_EQ(progress.group, 0);
    EXPECT_EQ(progress.pageName, "ui");
    EXPECT_FALSE(PageExists("ui", 0));
    ASSERT_TRUE(AtlasMakerStep());
    EXPECT_TRUE(PageExists("ui", 0));
    EXPECT_NE(Out().find("AtlasMaker: page ui-0: 64 of 71 tried\nAtlasMaker: page ui-0: 71 of 71 tried\n"),
              std::string::npos)
        << Out();
    EXPECT_EQ(AtlasMakerGetProgress().pageName, "bg");
    AtlasMakerStop();
    EXPECT_EQ(AtlasMakerGetProgress().phase, ATLAS_MAKER_IDLE);
    EXPECT_FALSE(AtlasMakerGetResult().made);
    EXPECT_FALSE(PageExists("bg", 0));
    EXPECT_FALSE(AtlasMakerStep()) << "nothing is under way";

    ASSERT_TRUE(AtlasMakerMake(kMaker)) << Out();
    EXPECT_TRUE(PageExists("bg", 0));
    EXPECT_EQ(Reloaded("res/ui/p0.texture")->atlasTexture, PageTexture("ui", 0));
}

// Read as the menu's Atlas Maker reads it (strictly, as a tool run), a file the maker cannot take
// is refused before anything is scanned, read or written: the one line naming the file, the field
// and its value, kept for the popup.
TEST_F(AtlasMakerTest, EverySettingIsCheckedBeforeAnythingIsMade)
{
    Picture("ui/one", 8, 8, 1);
    TestFont("face");
    for (const MakerSettingsCase& c : MakerAtlasSettingsCases())
    {
        SCOPED_TRACE(c.mLabel);
        std::string text = MakerSettingsWith(MakerGoodAtlasSettings(), c);
        ASSERT_FALSE(text.empty()) << "the piece is not in the good settings";
        WriteFile(MAKER_ATLAS_SETTINGS, text);
        auto before = MakerTreeFiles(TreePath(""));
        mCapture->Clear();
        ToolRunBegin();
        bool made = AtlasMakerMake(MAKER_ATLAS_SETTINGS);
        ToolRunEnd();
        EXPECT_FALSE(made);
        EXPECT_NE(Out().find("AtlasMaker: " + c.mLine + "\n"), std::string::npos) << Out();
        EXPECT_EQ(AtlasMakerGetResult().refusal, c.mLine);
        EXPECT_EQ(Out().find("AtlasMaker: scanning"), std::string::npos) << "the file is refused before the scan";
        EXPECT_EQ(MakerTreeFiles(TreePath("")), before) << "a file was written";
    }
    WriteFile(MAKER_ATLAS_SETTINGS, MakerGoodAtlasSettings());
    ToolRunBegin();
    EXPECT_TRUE(AtlasMakerMake(MAKER_ATLAS_SETTINGS)) << Out();
    ToolRunEnd();
    EXPECT_EQ(AtlasMakerGetResult().refusal, "");
    EXPECT_TRUE(std::filesystem::exists(TreePath("xbin/atlases/res/atlas/refused-ui-0.png")));
}

// A structure cannot draw from a page: whatever texture a structure's sub-mesh draws with, by its
// exchange file, by the material its state names or by its state's own maps, stays off the pages
// its rules match, and draws its own picture.
TEST_F(AtlasMakerTest, TexturesStructuresDrawWithStayOffThePages)
{
    const char* plainMaterial = "<Material><pPassArray><pVariationArray><variationType>Base</variationType>"
                                "</pVariationArray></pPassArray></Material>\n";
    WriteFile("sys/singletex.material.xml", plainMaterial);
    WriteFile("sys/notex.material.xml", plainMaterial);
    WriteFile("res/crate.xstructure", StructureText("crate", "crate.png"));
    WriteFile("res/box.xstructure", StructureText("box", ""));
    WriteFile("res/box.structure.xml", "<Structure><pSubMeshStateArray><subMeshName>box</subMeshName>"
                                       "<assetMaterial>res/plank.material</assetMaterial></pSubMeshStateArray></Structure>\n");
    WriteFile("res/plank.material.xml", "<Material><pPassArray><pVariationArray><variationType>Highlight</variationType>"
                                        "<texDiffuse>res/plank.texture</texDiffuse></pVariationArray></pPassArray></Material>\n");
    WriteFile("res/lid.xstructure", StructureText("lid", ""));
    WriteFile("res/lid.structure.xml", "<Structure><pSubMeshStateArray><subMeshName>lid</subMeshName>"
                                       "<overrideMaterialParams><texDiffuse>res/lid.texture</texDiffuse>"
                                       "</overrideMaterialParams></pSubMeshStateArray></Structure>\n");
    const char* drawn[] = {"crate", "plank", "lid"};
    uint32_t seed = 1;
    for (const char* name : drawn)
        Picture(name, 8, 8, seed++);
    Picture("free", 8, 8, seed);
    ASSERT_TRUE(Run({{"all", {"res/*.texture"}}}));
    EXPECT_EQ(Reloaded("res/free.texture")->atlasTexture, PageTexture("all", 0)) << "a page was made";
    for (const char* name : drawn)
    {
        SCOPED_TRACE(name);
        const DefTextureImportData* pData = Reloaded(("res/" + std::string(name) + ".texture").c_str());
        EXPECT_EQ(pData->atlasTexture, nullptr);
        EXPECT_EQ(pData->imageCount, 1);
    }
}

// A texture a page took before a structure drew with it is given back its own picture by the next
// run, though the pages are up to date.
TEST_F(AtlasMakerTest, ATextureOnAPageThatAStructureTakesUpLeavesThePage)
{
    Picture("crate", 8, 8, 1);
    Picture("free", 8, 8, 2);
    ASSERT_TRUE(Run({{"all", {"res/*.texture"}}}));
    ASSERT_EQ(Reloaded("res/crate.texture")->atlasTexture, PageTexture("all", 0));
    WriteFile("sys/singletex.material.xml", "<Material><pPassArray><pVariationArray><variationType>Base"
                                            "</variationType></pVariationArray></pPassArray></Material>\n");
    WriteFile("res/crate.xstructure", StructureText("crate", "crate.png"));
    mCapture->Clear();
    ASSERT_TRUE(AtlasMakerMake(kMaker));
    EXPECT_NE(Out().find("AtlasMaker: a structure draws with res/crate.texture; it leaves its page"), std::string::npos)
        << Out();
    EXPECT_NE(Out().find("AtlasMaker: atlas is up to date."), std::string::npos);
    const DefTextureImportData* pData = Reloaded("res/crate.texture");
    EXPECT_EQ(pData->atlasTexture, nullptr);
    EXPECT_EQ(pData->atlasKey, 0);
    EXPECT_EQ(pData->imageCount, 1);
    EXPECT_EQ(Reloaded("res/free.texture")->atlasTexture, PageTexture("all", 0));
}

// A page's key is made from its file's bytes: bytes whose hash is 0 still give a page key, and a
// file that does not read gives none.
TEST_F(AtlasMakerTest, ThePageKeyNeverTakesTheKeysThatMeanSomethingElse)
{
    struct Case
    {
        const char* label;
        const char* file;                       // null: no file
        int32_t expected;
    };
    const Case cases[] = {
        {"four zero bytes, hashed to 0", "xbin/atlases/zero.png", ATLAS_KEY_FIRST_STAMP},
        {"no file", nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string path = TreePath("xbin/atlases/missing.png");
        if (c.file != nullptr)
        {
            path = TreePath(c.file);
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            WriteFile(c.file, std::string(4, '\0'));
        }
        EXPECT_EQ(TextureAtlasPageKey(path.c_str()), c.expected);
    }
    Picture("ui/one", 8, 8, 1);
    ASSERT_TRUE(Run({{"ui", {"res/ui/*.texture"}}}));
    EXPECT_GE(Reloaded("res/ui/one.texture")->atlasKey, ATLAS_KEY_FIRST_STAMP);
    Vec2 uv[1] = {{0.0f, 0.0f}};
    Vec2 out[1];
    EXPECT_TRUE(TextureAtlasRemapUVs(AssetPtrFromPath("res/ui/one.texture", ASSET_TYPE_TEXTURE), uv, out, 1));
}

TEST_F(AtlasMakerTest, AFileThatCannotBeReadFailsAndAnEmptyPageSaysSo)
{
    StartSources();
    mStarted = true;
    EXPECT_FALSE(AtlasMakerMake("res/atlas/missing.atlasmaker"));
    EXPECT_NE(Out().find("failed to read res/atlas/missing.atlasmaker"), std::string::npos);
    EXPECT_TRUE(Run({{"none", {"res/nothing/*"}}}));
    EXPECT_NE(Out().find("AtlasMaker: not enough textures for atlas page: 'none'"), std::string::npos);
}

}  // namespace
