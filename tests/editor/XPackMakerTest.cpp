#include "Editor/XPackMaker.h"

#include "Editor/AtlasMaker.h"
#include "Editor/ToolRun.h"

#include "app/AppInterface.h"
#include "core/XFileReplace.h"
#include "core/XPlatform.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DataSystem.h"
#include "data/DefBin.h"
#include "data/DefBinPack.h"
#include "data/DefHeader.h"
#include "data/DefLoad.h"
#include "data/DefParse.h"
#include "data/FontSchema.h"
#include "data/TextureSchema.h"
#include "data/WorldSchema.h"
#include "import/Image.h"
#include "render/Font.h"
#include "render/Texture.h"
#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"
#include "support/SourceForm.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

Bytes Serialize(const DefHeader* pDefHeader)
{
    int32_t size = 0;
    DefBinSerializeGetSize(pDefHeader->pDefinition, pDefHeader->pDefMap, &size, nullptr);
    Bytes blob((size_t)size);
    DefBinSerializeToBuffer(pDefHeader->pDefinition, pDefHeader->pDefMap, blob.data(), size);
    return blob;
}

Bytes FileRange(const std::string& path, uint32_t offset, uint32_t size)
{
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(size);
    in.seekg(offset);
    in.read((char*)bytes.data(), size);
    return bytes;
}

// Packs of a small asset tree made as the application's pack, then read in pack mode.
class XPackMakerTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        mApp.mPackFile = "Small.xpack";
        AppSetInterface(&mApp);
        mCapture = std::make_unique<DebugOutputCapture>();
    }

    void TearDown() override
    {
        mCapture.reset();
        AppSetInterface(nullptr);
        gCompilingMode = true;
        TextFixture::TearDown();
    }

    // Nothing here draws: the catalog is started afresh under the texture and font modules.
    void StartDrawing() override {}
    void StopDrawing() override {}

    // A texture, a world and a font with its two page textures.
    void WriteTree()
    {
        std::filesystem::create_directories(TreePath("res/ui"));
        TestWriteBytes(TreePath("res/ui/panel.png"), TestPngFile(TEST_PNG_RGB, 5, 3).bytes);
        WriteFile("res/a.world.xml", WorldText("Loading"));
        MakeFont("face");
    }

    // Every asset the tree holds, compiled from its sources, as its blob.
    std::map<std::string, Bytes> CompiledSources()
    {
        std::map<std::string, Bytes> blobs;
        for (const char* path : {"res/ui/panel.texture", "res/a.world", "res/font/face.font",
                                 "res/font/face-0.texture", "res/font/face-1.texture"})
        {
            XAsset* pAsset = AssetPtrFromPath(path, AssetTypeFromPath(path));
            EXPECT_TRUE(AssetCatalogReloadAsWritable(pAsset)) << path;
            blobs[path] = Serialize(pAsset->pAssetData);
        }
        return blobs;
    }

    std::string PackPath() const { return TreePath("xbin/Small.xpack"); }
    Bytes PackBytes() const { return FileRange(PackPath(), 0, (uint32_t)std::filesystem::file_size(PackPath())); }

    // A shipped game: the pack in the working folder, no sources and no compiled files.
    void PackAfterTheAtlas(void (*beforeThePack)(const std::string& pageXbin));

    void RunFromThePackAlone()
    {
        std::filesystem::copy_file(PackPath(), TreePath("Small.xpack"));
        StopSources();
        TextureDisposeForApp();
        FontDisposeForApp();
        DataSystemDisposeForApp();
        DataSystemInitForApp();
        TextureInitForApp();
        FontInitForApp();
        std::filesystem::remove_all(TreePath("res"));
        std::filesystem::remove_all(TreePath("xbin"));
        gCompilingMode = false;
        StartSources();
    }

    // Steps the pack under way to its end as the menu does, each step a tool run of its own.
    void StepToTheEnd(const std::function<void()>& afterEachStep = nullptr)
    {
        for (bool more = true; more;)
        {
            ToolRunBegin();
            more = XPackMakerStep(0);
            ToolRunEnd();
            if (afterEachStep)
                afterEachStep();
        }
    }

    AppInterface mApp;
    std::unique_ptr<DebugOutputCapture> mCapture;
};

TEST_F(XPackMakerTest, APackHoldsEachAssetAsItsSourcesCompileAndLoadsInPackMode)
{
    WriteTree();
    std::map<std::string, Bytes> compiled = CompiledSources();
    ASSERT_TRUE(CreateXPack());
    const std::string& out = mCapture->Text();
    for (const char* line : {"CreateXPack: scanning...\n", "CreateXPack: purging...\n",
                             "-----------------------------CreateXPack: adding res/a.world\n",
                             "CreateXPack: writing...\n", "CreateXPack: done.\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    EXPECT_STREQ(XPackMakerPackPath(), PackPath().c_str());

    XList<PackLocation> locations;
    ASSERT_TRUE(DefBinReadPackCatalogFile(PackPath().c_str(), &locations, true));
    std::vector<std::string> packed;
    for (XListNode<PackLocation>* pNode = locations.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        const PackLocation& location = pNode->mValue;
        std::string path = location.assetPath.CStr();
        packed.push_back(path);
        ASSERT_EQ(compiled.count(path), 1u) << path;
        EXPECT_EQ(FileRange(PackPath(), location.blobOffset, location.blobSize), compiled[path]) << path;
    }
    EXPECT_EQ(packed.size(), compiled.size());

    // The pack alone, in the working folder, serves every asset.
    RunFromThePackAlone();
    for (const auto& [path, blob] : compiled)
    {
        SCOPED_TRACE(path);
        XAsset* pAsset = AssetCatalogFindAsset(XString(path.c_str()));
        ASSERT_NE(pAsset, nullptr);
        AssetGetPtr(pAsset);
        EXPECT_EQ(pAsset->assetLocation, ASSET_LOCATION_PACK);
        EXPECT_STREQ(pAsset->xbinFilePath, TreePath("Small.xpack").c_str());
    }
    ImageSpec image = {};
    ASSERT_TRUE(TextureGetImageData(AssetPtrFromPath("res/ui/panel.texture", ASSET_TYPE_TEXTURE), &image));
    EXPECT_TRUE(TestImageMatches(image, TestPngFile(TEST_PNG_RGB, 5, 3).pixels));
    ImageSpecFree(&image);
    EXPECT_EQ(((DefWorld*)AssetGetPtr(AssetPtrFromPath("res/a.world", ASSET_TYPE_WORLD)))->worldType, 1);
    EXPECT_EQ(Serialize(AssetPtrFromPath("res/font/face.font", ASSET_TYPE_FONT)->pAssetData), compiled["res/font/face.font"]);
}

// The atlas maker writes each texture's and font's place on its page into their compiled files
// only; a compile from the sources knows nothing of it. The page's own compiled file may be gone:
// compiled afresh, the page keeps the key the places were written with.
void XPackMakerTest::PackAfterTheAtlas(void (*beforeThePack)(const std::string& pageXbin))
{
    WriteTree();
    WriteFile("res/atlas/all.atlasmaker", "<DefAtlasMaker><pAtlasPages><pageName>all</pageName>"
                                          "<pFileMatch>res/ui/*.texture</pFileMatch>"
                                          "<pFileMatch>res/font/*.font</pFileMatch></pAtlasPages></DefAtlasMaker>\n");
    ASSERT_TRUE(AtlasMakerMake("res/atlas/all.atlasmaker")) << mCapture->Text();
    const char* pagePath = "xbin/atlases/res/atlas/all-all-0.texture";
    beforeThePack(DefLoadXbinPathFromAssetPath(pagePath).CStr());
    ASSERT_TRUE(CreateXPack()) << mCapture->Text();

    // Checked from the compiled files (the sources' run) and then from the pack alone.
    for (bool fromPack : {false, true})
    {
        SCOPED_TRACE(fromPack ? "from the pack" : "from the compiled files");
        if (fromPack)
            RunFromThePackAlone();
        for (const char* path : {"res/ui/panel.texture", "res/font/face.font", pagePath})
            AssetCatalogPurgeAsset(AssetPtrFromPath(path, AssetTypeFromPath(path)));
        XAsset* pPage = AssetPtrFromPath(pagePath, ASSET_TYPE_TEXTURE);
        int32_t key = TextureGetDef(pPage)->pTextureImportData->atlasKey;
        EXPECT_GE(key, ATLAS_KEY_FIRST_STAMP);
        EXPECT_GT(TextureGetDef(pPage)->pTextureImportData->imageCount, 0);

        XAsset* pPanel = AssetPtrFromPath("res/ui/panel.texture", ASSET_TYPE_TEXTURE);
        const DefTextureImportData* pPanelData = TextureGetDef(pPanel)->pTextureImportData;
        EXPECT_EQ(pPanelData->atlasTexture, pPage);
        EXPECT_EQ(pPanelData->atlasKey, key);
        EXPECT_EQ(pPanelData->imageCount, 0) << "its pixels are on the page";
        Vec2 uv[1] = {{1.0f, 1.0f}};
        Vec2 out[1];
        EXPECT_TRUE(TextureAtlasRemapUVs(pPanel, uv, out, 1));

        const Font* pFont = FontGetDef(AssetPtrFromPath("res/font/face.font", ASSET_TYPE_FONT));
        ASSERT_EQ(pFont->layerCount, 2);
        for (int i = 0; i < pFont->layerCount; i++)
        {
            EXPECT_EQ(pFont->pLayers[i].assetTextureAtlas, pPage);
            EXPECT_EQ(pFont->pLayers[i].textureAtlasKey, key);
            const DefTextureImportData* pLayer = TextureGetDef(pFont->pLayers[i].assetTexture)->pTextureImportData;
            EXPECT_EQ(pLayer->atlasKey, ATLAS_KEY_RELEASED_FONT_TEXTURE);
            EXPECT_EQ(pLayer->imageCount, 0);
        }
    }
}

TEST_F(XPackMakerTest, APackMadeAfterTheAtlasDrawsFromItsPages)
{
    PackAfterTheAtlas([](const std::string&) {});
}

TEST_F(XPackMakerTest, APackMadeAfterTheAtlasDrawsFromItsPagesWhoseCompiledFilesWereRemoved)
{
    PackAfterTheAtlas([](const std::string& pageXbin) { ASSERT_TRUE(std::filesystem::remove(pageXbin)); });
}

// A font whose source changed after the pages were made has no place on them until the atlas is
// made again: a pack made meanwhile holds the pixels of its page images, from which it draws.
TEST_F(XPackMakerTest, AFontThatLostItsPlaceIsPackedWithThePixelsOfItsPageImages)
{
    WriteTree();
    std::map<std::string, Bytes> compiled = CompiledSources();
    WriteFile("res/atlas/all.atlasmaker", "<DefAtlasMaker><pAtlasPages><pageName>all</pageName>"
                                          "<pFileMatch>res/font/*.font</pFileMatch></pAtlasPages></DefAtlasMaker>\n");
    ASSERT_TRUE(AtlasMakerMake("res/atlas/all.atlasmaker")) << mCapture->Text();
    TestFontOptions respaced;
    respaced.mLineSpacing = 15;
    WriteFile("res/font/face.font.xml", TestFontText("face", respaced));
    ASSERT_TRUE(CreateXPack()) << mCapture->Text();
    XList<PackLocation> locations;
    ASSERT_TRUE(DefBinReadPackCatalogFile(PackPath().c_str(), &locations, true));
    int layers = 0;
    for (XListNode<PackLocation>* pNode = locations.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        const PackLocation& location = pNode->mValue;
        std::string path = location.assetPath.CStr();
        if (path != "res/font/face-0.texture" && path != "res/font/face-1.texture")
            continue;
        layers++;
        EXPECT_EQ(FileRange(PackPath(), location.blobOffset, location.blobSize), compiled[path])
            << path << " is packed as its image compiles";
    }
    EXPECT_EQ(layers, 2);

    RunFromThePackAlone();
    const Font* pFont = FontGetDef(AssetPtrFromPath("res/font/face.font", ASSET_TYPE_FONT));
    ASSERT_EQ(pFont->layerCount, 2);
    EXPECT_EQ(pFont->fontLineSpacing, 15);
    for (int i = 0; i < pFont->layerCount; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(pFont->pLayers[i].assetTextureAtlas, nullptr);
        EXPECT_EQ(pFont->pLayers[i].textureAtlasKey, 0);
        ImageSpec image = {};
        ASSERT_TRUE(TextureGetImageData(pFont->pLayers[i].assetTexture, &image));
        EXPECT_EQ(image.width, 128);
        EXPECT_EQ(image.height, 64);
        ImageSpecFree(&image);
    }
}

TEST_F(XPackMakerTest, ALockedAssetIsWrittenFromTheDataItHolds)
{
    WriteTree();
    XAsset* pWorld = AssetPtrFromPath("res/a.world", ASSET_TYPE_WORLD);
    ASSERT_TRUE(AssetCatalogReloadAsWritable(pWorld));
    AssetCatalogLockAsset(pWorld);
    ((DefWorld*)pWorld->pAssetData->pDefinition)->worldType = 0;
    Bytes held = Serialize(pWorld->pAssetData);
    ASSERT_TRUE(CreateXPack()) << mCapture->Text();
    AssetCatalogUnlockAsset(pWorld);
    XList<PackLocation> locations;
    ASSERT_TRUE(DefBinReadPackCatalogFile(PackPath().c_str(), &locations, true));
    bool found = false;
    for (XListNode<PackLocation>* pNode = locations.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        if (pNode->mValue.assetPath == "res/a.world")
        {
            found = true;
            EXPECT_EQ(FileRange(PackPath(), pNode->mValue.blobOffset, pNode->mValue.blobSize), held);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(XPackMakerTest, ALockedTextureHoldingPackDataFailsThePackWithoutTouchingIt)
{
    WriteTree();
    XAsset* pPanel = AssetPtrFromPath("res/ui/panel.texture", ASSET_TYPE_TEXTURE);
    AssetGetPtr(pPanel);
    AssetCatalogResetAsset(pPanel);
    AssetCatalogLockAsset(pPanel);
    ASSERT_TRUE(pPanel->pAssetData->flags & DEF_HEADER_PACK_DATA) << "loaded from its compiled file";
    EXPECT_FALSE(CreateXPack());
    AssetCatalogUnlockAsset(pPanel);
    EXPECT_NE(mCapture->Text().find("res/ui/panel.texture"), std::string::npos);
    EXPECT_NE(mCapture->Text().find("Can't make xpack file\nCreateXPack: failed.\n"), std::string::npos);
    EXPECT_EQ(XPackMakerGetResult().what, "Can't make xpack file");
    EXPECT_FALSE(std::filesystem::exists(PackPath()));
}

// The reason a failed replacement left before (here a save elsewhere) is not this pack's: a pack
// that fails for another reason (a locked texture holds only its packed data) keeps none.
TEST_F(XPackMakerTest, AnEarlierFailuresReasonIsNeverKept)
{
    WriteTree();
    XAsset* pPanel = AssetPtrFromPath("res/ui/panel.texture", ASSET_TYPE_TEXTURE);
    AssetGetPtr(pPanel);
    AssetCatalogResetAsset(pPanel);
    AssetCatalogLockAsset(pPanel);
    ASSERT_FALSE(XFileReplaceWithBytes(TreePath("res").c_str(), "x", 1));
    ASSERT_STRNE(XFileReplaceGetFailure(), "");
    EXPECT_FALSE(CreateXPack());
    AssetCatalogUnlockAsset(pPanel);
    EXPECT_EQ(XPackMakerGetResult().failure, "");
}

// The result keeps why the file could not be written, for the tools' popup.
TEST_F(XPackMakerTest, AnUnwritablePackIsReportedAfterTheProgress)
{
    WriteTree();
    std::filesystem::create_directories(PackPath());
    EXPECT_FALSE(CreateXPack());
    EXPECT_NE(mCapture->Text().find("Failed to write xpack file\nCreateXPack: failed.\n"), std::string::npos);
    EXPECT_EQ(XPackMakerGetResult().what, "Failed to write xpack file");
    EXPECT_EQ(XPackMakerGetResult().failure, "'" + std::string(PackPath()) + "' is not a writable file");
    std::filesystem::remove(PackPath());
    EXPECT_TRUE(CreateXPack()) << mCapture->Text();
    EXPECT_EQ(XPackMakerGetResult().failure, "");
}

// A compiled file written on the way is of the pack's set: one that cannot be written fails the
// pack, naming it, and no pack is written.
TEST_F(XPackMakerTest, ACompiledFileThatCannotBeWrittenFailsThePack)
{
    WriteTree();
    const std::string compiled = TreePath("xbin/res/ui/panel.texture.xbin");
    std::filesystem::create_directories(compiled);
    EXPECT_FALSE(CreateXPack());
    EXPECT_NE(mCapture->Text().find("CreateXPack: failed.\n"), std::string::npos) << mCapture->Text();
    EXPECT_EQ(XPackMakerGetResult().what, "Failed to write a compiled file");
    EXPECT_EQ(XPackMakerGetResult().failure, "'" + compiled + "' is not a writable file");
    EXPECT_FALSE(std::filesystem::exists(PackPath()));
    std::filesystem::remove(compiled);
    EXPECT_TRUE(CreateXPack()) << mCapture->Text();
    EXPECT_EQ(XPackMakerGetResult().what, "");
}

// A pack is written only whole: a source that is missing or no regular file, or a definition that
// names an asset the pack would lack, fails it with a line naming them, and nothing is written; what
// failed and the reason go to the tools' popup. Nothing was written, so nothing says "write". A
// link to a file is that file, which the pack holds.
TEST_F(XPackMakerTest, APackIsWrittenOnlyWhole)
{
    WriteTree();
    const std::string kPage = TreePath("res/font/face-0.png");
    const std::string kLacked = "res/font/face.font names res/font/face-0.texture, which the pack lacks";
    const std::string kFailed = "Can't pack asset that failed to load: 'res/font/face-0.texture'";
    const std::string kUnread = "Can't make xpack file: res/font/face-0.texture does not read";
    struct Case
    {
        std::string mLabel;
        const SourceFormRow* mForm;          // put in place of the font's first page; null for the page
        const char* mMarkerSet;              // the world's reference to one; null for none
        std::string mLine;                   // "" for a pack that is written
        std::string mWhat;                   // the pack's last line before "failed", and the popup's
        std::string mReason;                 // what the popup is told why
    };
    std::vector<Case> cases = {
        {"as it is", nullptr, nullptr, "", "", ""},
        {"a world naming a marker set that is not there", nullptr, "nothing.markerset",
         "Can't pack asset: res/a.world names res/nothing.markerset, which the pack lacks", "Can't make xpack file",
         "res/a.world names res/nothing.markerset, which the pack lacks"},
        {kSourceFormLinkToFile.mLabel, &kSourceFormLinkToFile, nullptr, "", "", ""},
    };
    for (const SourceFormRow& form : kSourceFormsThatDoNotRead)
    {
        // The scan enters anything but a removed file, for its read to refuse.
        bool removed = form.mForm == SOURCE_FORM_REMOVED;
        cases.push_back({form.mLabel, &form, nullptr, removed ? "Can't pack asset: " + kLacked : kFailed,
                         removed ? "Can't make xpack file" : kUnread, removed ? kLacked : ""});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        AssetCatalogPurgeAllUnlocked();
        std::filesystem::remove_all(TreePath("xbin"));
        std::filesystem::remove_all(kPage);
        std::filesystem::remove(kPage + ".real");
        TestWriteBytes(kPage, TestPngFile(TEST_PNG_RGBA, 128, 64).bytes);
        WriteFile("res/a.world.xml", c.mMarkerSet == nullptr ? WorldText("Loading")
                                                            : std::string("<World>\n  <pRegionPlaces>\n    <assetMarkerSet>") +
                                                                  c.mMarkerSet + "</assetMarkerSet>\n  </pRegionPlaces>\n</World>\n");
        if (c.mForm != nullptr)
        {
            ASSERT_TRUE(SourceFormPut(kPage, c.mForm->mForm));
        }
        auto check = [&] {
            mCapture->Clear();
            bool written = CreateXPack();
            const std::string& out = mCapture->Text();
            std::string end = c.mWhat + (c.mReason.empty() ? "" : ": " + c.mReason) + "\nCreateXPack: failed.\n";
            bool said = c.mLine.empty() ? out.find("CreateXPack: writing...\nCreateXPack: done.\n") != std::string::npos
                                        : out.find(c.mLine) != std::string::npos &&
                                              out.find(end) != std::string::npos &&
                                              out.find("Failed to write") == std::string::npos &&
                                              out.find("CreateXPack: done.") == std::string::npos;
            XList<PackLocation> records;
            bool packed = DefBinReadPackCatalogFile(PackPath().c_str(), &records, true);
            int pages = 0;
            for (XListNode<PackLocation>* pNode = records.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
                pages += pNode->mValue.assetPath == "res/font/face-0.texture" ? 1 : 0;
            bool passed = said && written == c.mLine.empty() && packed == written && pages == (written ? 1 : 0) &&
                          XPackMakerGetResult().what == c.mWhat && XPackMakerGetResult().failure == c.mReason;
            if (!passed)
                fprintf(stderr, "written %d, packed %d, pages %d, what '%s', reason '%s'; the output:\n%s", written,
                        packed, pages, XPackMakerGetResult().what.c_str(), XPackMakerGetResult().failure.c_str(),
                        out.c_str());
            return passed;
        };
        EXPECT_TRUE(c.mForm != nullptr ? SourceFormCheck(c.mForm->mForm, check) : check());
    }
}

// Made a piece at a time, the pack says how far it got after each piece, goes through every asset
// twice (purged, then compiled) before the write has a step of its own, and ends with the same
// file the one-go maker writes.
TEST_F(XPackMakerTest, APackMadeStepByStepShowsItsProgressAndEndsAsTheOneGoPack)
{
    WriteTree();
    ASSERT_TRUE(CreateXPack()) << mCapture->Text();
    Bytes oneGo = PackBytes();
    std::filesystem::remove(PackPath());

    mCapture->Clear();
    ASSERT_TRUE(XPackMakerStart());
    EXPECT_FALSE(XPackMakerStart()) << "one pack at a time";
    EXPECT_EQ(XPackMakerGetProgress().phase, XPACK_MAKER_SCANNING);
    EXPECT_EQ(mCapture->Text(), "") << "the scan waits for the first step";
    std::vector<XPackMakerProgress> seen;
    bool more = true;
    while (more)
    {
        ASSERT_LT(seen.size(), 100u) << "no end";
        EXPECT_FALSE(std::filesystem::exists(PackPath())) << "written before its own step";
        more = XPackMakerStep(0);
        seen.push_back(XPackMakerGetProgress());
    }
    EXPECT_EQ(XPackMakerGetProgress().phase, XPACK_MAKER_IDLE);
    const int assets = 5;
    ASSERT_EQ(seen.size(), 1u + (assets + 1) * 2u + 1u);
    EXPECT_EQ(seen[0].phase, XPACK_MAKER_PURGING);
    EXPECT_EQ(seen[0].total, assets);
    for (size_t i = 1; i + 1 < seen.size(); i++)
    {
        SCOPED_TRACE(i);
        int step = (int)i;
        if (step <= assets)
        {
            EXPECT_EQ(seen[i].phase, XPACK_MAKER_PURGING);
            EXPECT_EQ(seen[i].done, step);
        }
        else if (step <= 2 * assets + 1)
        {
            EXPECT_EQ(seen[i].phase, XPACK_MAKER_COMPILING);
            EXPECT_EQ(seen[i].done, step - assets - 1);
        }
        else
        {
            EXPECT_EQ(seen[i].phase, XPACK_MAKER_WRITING);
            EXPECT_EQ(seen[i].done, assets) << "every asset is through";
        }
        EXPECT_EQ(seen[i].total, assets);
    }
    EXPECT_EQ(PackBytes(), oneGo);
    const XPackMakerResult& result = XPackMakerGetResult();
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.path, PackPath());
    EXPECT_EQ(result.assets, assets);
    EXPECT_EQ(result.bytes, oneGo.size());
    EXPECT_NE(mCapture->Text().find("CreateXPack: writing...\nCreateXPack: done.\n"), std::string::npos);
}

// Made a piece at a time inside the running game, as the Game Editor makes it: each piece reads the
// sources as -make_pack does and the game's frames between them read as the game does. A world
// holding a refused value fails the pack, also when the game reads it between the pieces, its
// source edited since its last compile (then the game compiles it, with the value's default), and
// afterwards the game has the world as it reads it.
TEST_F(XPackMakerTest, InsideTheGameASourceHoldingARefusedValueFailsThePackAndTheGameKeepsReadingIt)
{
    WriteTree();
    WriteFile("res/bogus.world.xml", WorldText("Bogus"));
    XAsset* pBogus = AssetPtrFromPath("res/bogus.world", ASSET_TYPE_WORLD);
    std::filesystem::file_time_type edited = std::filesystem::last_write_time(TreePath("res/bogus.world.xml"));
    for (bool gameReads : {true, false})
    {
        SCOPED_TRACE(gameReads ? "the game reads it between the pieces" : "the game leaves it alone");
        mCapture->Clear();
        ASSERT_TRUE(XPackMakerStart());
        StepToTheEnd([&] {
            if (!gameReads)
                return;
            edited += std::chrono::seconds(1);
            std::filesystem::last_write_time(TreePath("res/bogus.world.xml"), edited);
            EXPECT_EQ(((const DefWorld*)AssetGetPtr(pBogus))->worldType, 0);
            EXPECT_NE(pBogus->assetLocation, ASSET_LOCATION_FAILURE);
        });
        EXPECT_FALSE(XPackMakerGetResult().written);
        EXPECT_NE(mCapture->Text().find("Can't pack asset that failed to load: 'res/bogus.world'"), std::string::npos)
            << mCapture->Text();
        EXPECT_FALSE(std::filesystem::exists(PackPath()));
        EXPECT_EQ(((const DefWorld*)AssetGetPtr(pBogus))->worldType, 0);
        EXPECT_NE(pBogus->assetLocation, ASSET_LOCATION_FAILURE);
    }
}

// A source the game read with a refused value's default and holds (a viewer or editor of the game
// has it open) is no source that reads: the menu's pack refuses it as -make_pack would, where it
// was written from the default the holder reads. The holder keeps what it reads.
TEST_F(XPackMakerTest, ASourceTheGameHoldsWithADefaultFailsThePack)
{
    WriteTree();
    WriteFile("res/bogus.world.xml", WorldText("Bogus"));
    XAsset* pBogus = AssetPtrFromPath("res/bogus.world", ASSET_TYPE_WORLD);
    AssetCatalogLockAsset(pBogus);
    ASSERT_NE(pBogus->assetLocation, ASSET_LOCATION_FAILURE) << "the game reads it with the default";
    ASSERT_TRUE(XPackMakerStart());
    StepToTheEnd();
    EXPECT_FALSE(XPackMakerGetResult().written);
    EXPECT_NE(mCapture->Text().find("Can't pack asset read with defaults for values its source refuses: "
                                    "'res/bogus.world'"),
              std::string::npos)
        << mCapture->Text();
    EXPECT_FALSE(std::filesystem::exists(PackPath()));
    EXPECT_EQ(((const DefWorld*)pBogus->pAssetData->pDefinition)->worldType, 0);
    AssetCatalogUnlockAsset(pBogus);
}

// Mended in the editor that holds it (its tree edited, its definition built again from the tree),
// the source the game read with a default reads whole: the pack takes what the holder has. An edit
// that leaves the refused value in place leaves the source refused.
TEST_F(XPackMakerTest, ASourceMendedWhileHeldIsPackedOnceItReadsWhole)
{
    const struct
    {
        const char* mLabel;
        const char* mWorldType;               // the text the edit gives the refused field
        bool mWritten;
    } kCases[] = {
        {"the refused value mended", "Loading", true},
        {"the refused value left", "Bogus", false},
    };
    WriteTree();
    StartUtilities();
    XAsset* pBogus = AssetPtrFromPath("res/bogus.world", ASSET_TYPE_WORLD);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mLabel);
        WriteFile("res/bogus.world.xml", WorldText("Bogus"));
        DefParseTree* pTree = AssetUtilGetParseTreeAndMarkDirty(pBogus);
        ASSERT_NE(pTree, nullptr);
        DefParseTreeSetItemString(pTree, "worldType", c.mWorldType);
        AssetUtilRecompileDirtyAsset(pBogus);
        std::filesystem::remove(PackPath());
        mCapture->Clear();
        ASSERT_TRUE(XPackMakerStart());
        StepToTheEnd();
        EXPECT_EQ(XPackMakerGetResult().written, c.mWritten) << mCapture->Text();
        EXPECT_EQ(std::filesystem::exists(PackPath()), c.mWritten);
        const std::string refusal = "Can't pack asset read with defaults for values its source refuses: 'res/bogus.world'";
        EXPECT_EQ(mCapture->Text().find(refusal) != std::string::npos, !c.mWritten) << mCapture->Text();
        AssetUtilDropDirtyAsset(pBogus);
    }
}

// A pack dropped half made writes nothing and leaves the maker free for the next.
TEST_F(XPackMakerTest, AStoppedPackWritesNothing)
{
    WriteTree();
    ASSERT_TRUE(XPackMakerStart());
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(XPackMakerStep(0));
    XPackMakerStop();
    EXPECT_EQ(XPackMakerGetProgress().phase, XPACK_MAKER_IDLE);
    EXPECT_FALSE(XPackMakerStep(0));
    EXPECT_FALSE(std::filesystem::exists(PackPath()));
    EXPECT_NE(mCapture->Text().find("CreateXPack: stopped.\n"), std::string::npos);
    EXPECT_EQ(mCapture->Text().find("CreateXPack: done."), std::string::npos);
    EXPECT_TRUE(CreateXPack());
}

}  // namespace
