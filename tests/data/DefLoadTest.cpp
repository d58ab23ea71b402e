/*
 * Loads assets from a scratch tree and checks where each load took its data: the source, a
 * compiled file or pack, or the failure asset. The fixture puts counting imports in place of the
 * texture and shader ones and then starts the sources. A test writes source files and asks for an
 * asset through AssetGetPtr, which in compiling mode compiles it and leaves a compiled file, then
 * calls Reload to see what a second load chooses. The import counter, the import hook and the
 * gCompilingMode and gTargetWeb switches are globals, so they have to be put back between tests.
 */
#include "data/DefLoad.h"

#include "AssetFixture.h"
#include "support/DebugOutputCapture.h"
#include "app/AppInterface.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "Windows/WindowsApp.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/DefBinPack.h"
#include "data/DefHeader.h"
#include "data/DefParse.h"
#include "data/DataSystem.h"
#include "data/ShaderSchema.h"
#include "data/TextureSchema.h"
#include "data/WorldSchema.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

namespace
{

namespace fs = std::filesystem;

// Textures and shaders import through these stand-ins: a texture gets one image holding the
// source file's bytes, a shader nothing; an optional hook runs inside the import.
int gImportCount;
// ImportTexture calls this after counting and before it opens the source, so a hook can alter the
// file in mid-compile. Null means no hook.
void (*gpDuringImport)();

// Fills in the definition, which the caller must already have allocated. At most 64 bytes are
// taken, and a source that does not open gives an image of size 0 but still counts as imported.
// For a file holding "PIXELS!!" imageSize becomes 8.
bool ImportTexture(const char*, DefHeader* pDefHeader, const XString& sourcePath)
{
    gImportCount++;
    if (gpDuringImport != nullptr)
        gpDuringImport();
    FILE* pFile = fopen(sourcePath, "rb");
    char bytes[64] = {};
    int32_t size = pFile != nullptr ? (int32_t)fread(bytes, 1, sizeof(bytes), pFile) : 0;
    if (pFile != nullptr)
        fclose(pFile);
    Texture* pTexture = (Texture*)pDefHeader->pDefinition;
    pTexture->pTextureImportData = (DefTextureImportData*)DefinitionNew(gpDefTextureImportDataDefMap);
    DefTextureImportData* pData = pTexture->pTextureImportData;
    pData->imageCount = 1;
    pData->pImages = (DefTextureImage*)XMallocZero((int)sizeof(DefTextureImage));
    pData->pImages[0].imageSize = size;
    // The bytes move to the heap because the image outlives this call and the local buffer does
    // not.
    pData->pImages[0].pImage = (uint8_t*)XMalloc(size);
    memcpy(pData->pImages[0].pImage, bytes, (size_t)size);
    return true;
}

// Leaves the definition as it was handed in, so a shader test depends on file times alone and
// needs no shader compiler.
bool ImportShader(const char*, DefHeader*, const XString&)
{
    gImportCount++;
    return true;
}

// Copies the four registered functions in the member order of AssetTypeOps, so that TearDown can
// register the same set again.
AssetTypeOps OperationsOf(int32_t assetType)
{
    const AssetTypeInfo* pInfo = AssetTypeGetInfo(assetType);
    return AssetTypeOps{pInfo->attachFunc, pInfo->detachFunc, pInfo->importFunc, pInfo->makeFailureFunc};
}

// The test's own imports stand in for the types' real ones, which come back afterwards.
class DefLoadTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        mTextureOps = OperationsOf(ASSET_TYPE_TEXTURE);
        mShaderOps = OperationsOf(ASSET_TYPE_SHADER);
        gImportCount = 0;
        gpDuringImport = nullptr;
        // The attach, detach and failure entries are null, so the types' real ones do not run
        // during a test.
        AssetRegistrySetOperations(ASSET_TYPE_TEXTURE, AssetTypeOps{nullptr, nullptr, ImportTexture, nullptr});
        AssetRegistrySetOperations(ASSET_TYPE_SHADER, AssetTypeOps{nullptr, nullptr, ImportShader, nullptr});
        StartSources();
    }

    // Several tests switch gCompilingMode off; left that way, it would change how the loads of the
    // next test behave.
    void TearDown() override
    {
        AssetRegistrySetOperations(ASSET_TYPE_TEXTURE, mTextureOps);
        AssetRegistrySetOperations(ASSET_TYPE_SHADER, mShaderOps);
        gCompilingMode = true;
        AssetFixture::TearDown();
    }

    AssetTypeOps mTextureOps = {};
    AssetTypeOps mShaderOps = {};

    // Loads the asset afresh (as after Ctrl+R) and tells where its data came from.
    int32_t Reload(XAsset* pAsset)
    {
        // The reset puts the location back to ASSET_LOCATION_NONE, so the value returned below
        // belongs to the load that AssetGetPtr then makes and not to an earlier one.
        AssetCatalogResetAsset(pAsset);
        AssetGetPtr(pAsset);
        return pAsset->assetLocation;
    }

    // Shifts the write time from its present value rather than from the clock, so the change is
    // certain however quickly the test runs. The file must exist; negative seconds make it older.
    void Touch(const std::string& relativePath, int seconds)
    {
        fs::path path = mTree.Path() / relativePath;
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(seconds));
    }
};

// Loads the asset first if it is not loaded yet. The cast holds only for assets of the world type.
const DefWorld* WorldOf(XAsset* pAsset)
{
    return (const DefWorld*)AssetGetPtr(pAsset);
}

TEST_F(DefLoadTest, CompiledFilePathsLieUnderTheCompiledFolder)
{
    // The asset path is put in lower case, set under xbin/ and given the ending .xbin. A path that
    // already starts with xbin/, as the next one does, gets neither the folder nor the ending a
    // second time.
    EXPECT_STREQ(DefLoadXbinPathFromAssetPath("res/fx/Spark.particle"), TreePath("xbin/res/fx/spark.particle.xbin").c_str());
    EXPECT_STREQ(DefLoadXbinPathFromAssetPath("xbin/gorb.xpack"), TreePath("xbin/gorb.xpack").c_str());
    EXPECT_STREQ(DefLoadXbinFolder(), "xbin/");
}

TEST_F(DefLoadTest, CompileWritesAFreshCompiledFileThatTheNextLoadUses)
{
    WriteFile("res/town.world.xml", WorldText("Loading"));
    XAsset* pAsset = AssetPtrFromPath("res/town.world", ASSET_TYPE_WORLD);
    // The text "Loading" stands for worldType 1 and "Normal" for 0, so a 1 cannot come from a
    // world that was left zeroed.
    EXPECT_EQ(WorldOf(pAsset)->worldType, 1);
    EXPECT_EQ(pAsset->assetLocation, ASSET_LOCATION_SOURCE);
    ASSERT_TRUE(fs::exists(TreePath("xbin/res/town.world.xbin")));
    EXPECT_FALSE(DefLoadXbinIsStale(pAsset));

    EXPECT_EQ(Reload(pAsset), ASSET_LOCATION_PACK);
    // Data from the compiled file carries the pack flag and has no parse tree, which is why an
    // asset loaded this way cannot be edited as it stands.
    EXPECT_TRUE(pAsset->pAssetData->flags & DEF_HEADER_PACK_DATA);
    EXPECT_EQ(pAsset->pAssetData->pParseTree, nullptr);
    EXPECT_EQ(WorldOf(pAsset)->worldType, 1);
    // A writable load never takes the compiled file.
    EXPECT_TRUE(AssetCatalogMakeWritable(pAsset));
    EXPECT_EQ(pAsset->assetLocation, ASSET_LOCATION_SOURCE);
    EXPECT_NE(pAsset->pAssetData->pParseTree, nullptr);
}

TEST_F(DefLoadTest, FreshnessIsEqualityOfTheRecordedTimes)
{
    WriteFile("res/ui/b.png", "pixels");
    WriteFile("res/ui/b.texture.xml", "<Texture>\n</Texture>\n");
    WriteFile("res/town.world.xml", WorldText("Loading"));
    XAsset* pTexture = AssetPtrFromPath("res/ui/b.texture", ASSET_TYPE_TEXTURE);
    XAsset* pWorld = AssetPtrFromPath("res/town.world", ASSET_TYPE_WORLD);
    AssetGetPtr(pTexture);
    AssetGetPtr(pWorld);
    // Both must start out fresh, or the stale results further down would prove nothing.
    ASSERT_FALSE(DefLoadXbinIsStale(pTexture));
    ASSERT_FALSE(DefLoadXbinIsStale(pWorld));

    Touch("res/town.world.xml", -5);   // older counts as changed too
    EXPECT_TRUE(DefLoadXbinIsStale(pWorld));
    EXPECT_EQ(Reload(pWorld), ASSET_LOCATION_SOURCE);
    EXPECT_FALSE(DefLoadXbinIsStale(pWorld));

    // A texture can be built from its image alone. Losing the recorded side file therefore makes
    // the compiled file stale, yet the next load still succeeds from the png.
    fs::remove(TreePath("res/ui/b.texture.xml"));
    EXPECT_TRUE(DefLoadXbinIsStale(pTexture));
    EXPECT_EQ(Reload(pTexture), ASSET_LOCATION_SOURCE);
    // One import for the first load and one for this reload; asking whether the file is stale
    // imports nothing.
    EXPECT_EQ(gImportCount, 2);

    fs::remove(TreePath("res/ui/b.png"));
    EXPECT_TRUE(DefLoadXbinIsStale(pTexture));
    // With no source left the texture cannot be compiled, and the stale compiled file is not used
    // in its place.
    EXPECT_EQ(Reload(pTexture), ASSET_LOCATION_FAILURE);
}

TEST_F(DefLoadTest, ANewerShaderSourceInTheShadersRealFolderMakesItStale)
{
    // The sys root lies elsewhere, so the folder is not found relative to the current one.
    fs::remove_all(mTree.Path() / "sys");
    // The sources are stopped and started again so that "game" becomes the start folder.
    // Engine/sys then lies beside that folder and not inside it.
    StopSources();
    fs::create_directories(mTree.Path() / "game" / "res");
    fs::create_directories(mTree.Path() / "Engine" / "sys");
    StartSources("game");
    WriteFile("Engine/sys/sprite.hlsl", "// shader");
    XAsset* pShader = AssetPtrFromPath("sys/sprite.shader", ASSET_TYPE_SHADER);
    AssetGetPtr(pShader);
    ASSERT_EQ(pShader->assetLocation, ASSET_LOCATION_SOURCE);
    ASSERT_FALSE(DefLoadXbinIsStale(pShader));

    // This file did not exist when the shader was compiled and sprite.hlsl does not mention it, so
    // what counts is its presence in the folder. Its time is moved 60 seconds ahead to make it
    // newer than the compiled file even when both are written within the same clock tick.
    WriteFile("Engine/sys/common.glsl", "// include");
    Touch("Engine/sys/common.glsl", 60);
    EXPECT_TRUE(DefLoadXbinIsStale(pShader));
}

TEST_F(DefLoadTest, ACompiledFileWithTwoRecordsIsStale)
{
    WriteFile("res/a.world.xml", WorldText("Loading"));
    WriteFile("res/b.world.xml", WorldText("Normal"));
    XList<XAsset*> assets;
    assets.AddTail(AssetPtrFromPath("res/a.world", ASSET_TYPE_WORLD));
    assets.AddTail(AssetPtrFromPath("res/b.world", ASSET_TYPE_WORLD));
    // Writes a pack of two worlds to the very path where a.world expects its own compiled file.
    ASSERT_TRUE(DefBinWritePack(assets, TreePath("xbin/res/a.world.xbin").c_str()));
    EXPECT_TRUE(DefLoadXbinIsStale(assets.GetHead()));
    EXPECT_EQ(Reload(assets.GetHead()), ASSET_LOCATION_SOURCE);
    // Looking into that file for a.world must not register its other record, so b.world still has
    // no compiled path.
    EXPECT_EQ(AssetCatalogFindAsset("res/b.world")->xbinFilePath, XString());
}

TEST_F(DefLoadTest, AnEditDuringTheCompileLeavesNoFreshCompiledFile)
{
    WriteFile("res/ui/b.png", "pixels");
    // The hook is a plain function pointer, so the lambda cannot capture the fixture and finds the
    // file through the current folder. It moves the image's time by 3 seconds while the compile is
    // running.
    gpDuringImport = [] {
        fs::path path = fs::current_path() / "res/ui/b.png";
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(3));
    };
    XAsset* pTexture = AssetPtrFromPath("res/ui/b.texture", ASSET_TYPE_TEXTURE);
    DebugOutputCapture output;
    AssetGetPtr(pTexture);
    // The load itself succeeds; only the compiled file is withheld, since its recorded times would
    // no longer match what was read.
    EXPECT_EQ(pTexture->assetLocation, ASSET_LOCATION_SOURCE);
    EXPECT_FALSE(fs::exists(TreePath("xbin/res/ui/b.texture.xbin")));
    EXPECT_NE(output.Text().find("changed while compiling"), std::string::npos);
    gpDuringImport = nullptr;
    EXPECT_EQ(Reload(pTexture), ASSET_LOCATION_SOURCE);
    // The second import shows that nothing was left for the reload to use. With the hook gone this
    // compile runs undisturbed and its file is kept.
    EXPECT_EQ(gImportCount, 2);
    EXPECT_TRUE(fs::exists(TreePath("xbin/res/ui/b.texture.xbin")));
}

TEST_F(DefLoadTest, ACompiledFileNamingAnotherAssetIsIgnored)
{
    WriteFile("res/a.world.xml", WorldText("Loading"));
    XAsset* pA = AssetPtrFromPath("res/a.world", ASSET_TYPE_WORLD);
    AssetGetPtr(pA);
    // The copy sits at b.world's path, but the record inside still carries the name res/a.world.
    fs::copy_file(TreePath("xbin/res/a.world.xbin"), TreePath("xbin/res/b.world.xbin"));
    AssetCatalogResetAsset(pA);

    // Outside compiling mode the compiled file is the one place b.world could come from, so
    // refusing it has to end in the failure asset.
    gCompilingMode = false;
    DebugOutputCapture output;
    XAsset* pB = AssetPtrFromPath("res/b.world", ASSET_TYPE_WORLD);
    EXPECT_EQ(Reload(pB), ASSET_LOCATION_FAILURE);
    EXPECT_NE(output.Text().find("holds 'res/a.world'"), std::string::npos);
    // The refused record must not be loaded into the asset it names either: a.world stays unloaded
    // until its own file is read.
    EXPECT_EQ(pA->assetLocation, ASSET_LOCATION_NONE);
    EXPECT_EQ(Reload(pA), ASSET_LOCATION_PACK);
}

TEST_F(DefLoadTest, PackModeLoadsCompiledFilesAndNeverReadsSources)
{
    WriteFile("res/a.world.xml", WorldText("Loading"));
    XAsset* pA = AssetPtrFromPath("res/a.world", ASSET_TYPE_WORLD);
    AssetGetPtr(pA);
    AssetCatalogResetAsset(pA);
    // With the source deleted, a.world can only come from the compiled file; b.world, written
    // next, is the opposite case with a source and no compiled file.
    fs::remove(TreePath("res/a.world.xml"));
    WriteFile("res/b.world.xml", WorldText("Loading"));

    gCompilingMode = false;
    EXPECT_EQ(Reload(pA), ASSET_LOCATION_PACK);
    EXPECT_EQ(WorldOf(pA)->worldType, 1);
    XAsset* pB = AssetPtrFromPath("res/b.world", ASSET_TYPE_WORLD);
    EXPECT_EQ(Reload(pB), ASSET_LOCATION_FAILURE);
    // The source of b.world was there to be read, but this mode neither loads nor compiles it.
    EXPECT_FALSE(fs::exists(TreePath("xbin/res/b.world.xbin")));
}

TEST_F(DefLoadTest, TheApplicationPackIsRegisteredOutsideCompilingMode)
{
    WriteFile("res/a.world.xml", WorldText("Loading"));
    WriteFile("res/b.world.xml", WorldText("Normal"));
    XList<XAsset*> assets;
    assets.AddTail(AssetPtrFromPath("res/a.world", ASSET_TYPE_WORLD));
    assets.AddTail(AssetPtrFromPath("res/b.world", ASSET_TYPE_WORLD));
    ASSERT_TRUE(DefBinWritePack(assets, TreePath("game.xpack").c_str()));
    // The whole data system is taken down and set up again so that the catalog forgets both
    // worlds. Deleting res and xbin afterwards leaves the pack as the only place they can come
    // from.
    StopSources();
    DataSystemDisposeForApp();
    DataSystemInitForApp();
    fs::remove_all(mTree.Path() / "res");
    fs::remove_all(mTree.Path() / "xbin");

    AppInterface app;
    app.mPackFile = "game.xpack";
    // The interface and the mode must both be set before StartSources, which registers the pack
    // named in mPackFile. The app is a local object, so its pointer is withdrawn as soon as the
    // sources have started.
    AppSetInterface(&app);
    gCompilingMode = false;
    StartSources();
    AppSetInterface(nullptr);
    XAsset* pA = AssetCatalogFindAsset("res/a.world");
    ASSERT_NE(pA, nullptr);
    // Checked before anything has asked for the data: registering the pack is enough to give the
    // asset its location and file path.
    EXPECT_EQ(pA->assetLocation, ASSET_LOCATION_PACK);
    EXPECT_STREQ(pA->xbinFilePath, TreePath("game.xpack").c_str());
    EXPECT_EQ(WorldOf(pA)->worldType, 1);
    EXPECT_EQ(WorldOf(AssetPtrFromPath("res/b.world", ASSET_TYPE_WORLD))->worldType, 0);
    // Ctrl+R forgets the pack; without a compiled file the asset falls back.
    EXPECT_EQ(Reload(pA), ASSET_LOCATION_FAILURE);
}

TEST_F(DefLoadTest, HardwareBuffersAreReadFromTheCompiledFileOnRequest)
{
    WriteFile("res/ui/b.png", "PIXELS!!");
    XAsset* pTexture = AssetPtrFromPath("res/ui/b.texture", ASSET_TYPE_TEXTURE);
    AssetGetPtr(pTexture);
    // The first load compiled the texture from its source; this one takes the compiled file, where
    // the pixels are kept apart from the rest.
    ASSERT_EQ(Reload(pTexture), ASSET_LOCATION_PACK);
    EXPECT_GT(pTexture->sizeWithoutHWBuffers, 0u);
    const Texture* pDef = (const Texture*)AssetGetPtr(pTexture);
    const DefTextureImage& image = pDef->pTextureImportData->pImages[0];
    ASSERT_EQ(image.imageSize, 8);
    char pixels[9] = {};
    // The value of pImage is handed over as a number and is not followed as a pointer here; the
    // call fetches the bytes. The ninth element of pixels stays zero and ends the string.
    EXPECT_TRUE(AssetCatalogLoadHWBuffer(pTexture, pixels, 0, 8, (uintptr_t)image.pImage));
    EXPECT_STREQ(pixels, "PIXELS!!");
    // Offset 6 plus 2 bytes ends exactly at the image size of 8 and is allowed. The next request
    // would end at 9, one byte past the buffer, and is refused.
    EXPECT_TRUE(AssetCatalogLoadHWBuffer(pTexture, pixels, 6, 2, (uintptr_t)image.pImage));
    EXPECT_FALSE(AssetCatalogLoadHWBuffer(pTexture, pixels, 6, 3, (uintptr_t)image.pImage));
}

TEST_F(DefLoadTest, AFailureCopyReadsItsBuffersFromTheFailureAssetsFile)
{
    WriteFile("sys/failureasset.png", "FAILPIXL");
    XAsset* pFailure = AssetCatalogGetFailureAsset(ASSET_TYPE_TEXTURE);
    AssetGetPtr(pFailure);
    // Reloaded so that the failure texture's own data comes from its compiled file before it is
    // copied.
    ASSERT_EQ(Reload(pFailure), ASSET_LOCATION_PACK);
    XAsset* pMissing = AssetPtrFromPath("res/missing.texture", ASSET_TYPE_TEXTURE);
    const Texture* pDef = (const Texture*)AssetGetPtr(pMissing);
    ASSERT_EQ(pMissing->assetLocation, ASSET_LOCATION_FAILURE);
    const DefTextureImage& image = pDef->pTextureImportData->pImages[0];
    char pixels[9] = {};
    // No file exists for res/missing, so the request has to be answered from the compiled file of
    // the failure asset, whose definition this one copies.
    EXPECT_TRUE(AssetCatalogLoadHWBuffer(pMissing, pixels, 0, 8, (uintptr_t)image.pImage));
    EXPECT_STREQ(pixels, "FAILPIXL");
}

TEST_F(DefLoadTest, SaveWritesTheTextAndAFreshCompiledFile)
{
    WriteFile("res/town.world.xml", WorldText("Normal"));
    XAsset* pAsset = AssetPtrFromPath("res/town.world", ASSET_TYPE_WORLD);
    ASSERT_TRUE(AssetCatalogMakeWritable(pAsset));
    DefParseTree* pTree = pAsset->pAssetData->pParseTree;
    DefParseTreeSetItemString(pTree, "worldType", "Loading");
    // Setting the item changes only the tree. The definition has to be built from it again before
    // worldType goes from 0 to 1.
    DefinitionCompileAndLoadAsset(pAsset->pAssetData, pAsset);
    EXPECT_EQ(WorldOf(pAsset)->worldType, 1);
    EXPECT_TRUE(AssetCatalogSave(pAsset));
    EXPECT_NE(mTree.Read("res/town.world.xml").find("Loading"), std::string::npos);
    // The compiled file must record the times of the text that the same save has just written, or
    // this load would go back to the source.
    EXPECT_EQ(Reload(pAsset), ASSET_LOCATION_PACK);
    EXPECT_EQ(WorldOf(pAsset)->worldType, 1);
}

// Read as the game reads it, a refused value takes its default, and such data is no compiled file:
// the next load reads the source again. That is no failed write, so the save succeeds. An edit of
// the tree that leaves no refused value makes data that stands for its source again.
TEST_F(DefLoadTest, AnEditedTreeThatReadsWholeIsCompiledAgain)
{
    const struct
    {
        const char* mLabel;
        const char* mWorldType;               // the text the edit gives the refused field
        bool mTookDefaults;
    } kCases[] = {
        {"the refused value mended", "Loading", false},
        {"the refused value left", "Bogus", true},
    };
    XAsset* pAsset = AssetPtrFromPath("res/bogus.world", ASSET_TYPE_WORLD);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mLabel);
        // Cleared in each round, so the file's existence below tells about this round's save
        // alone.
        fs::remove_all(TreePath("xbin"));
        // Written again because the save in the first case replaces "Bogus" with "Loading" in the
        // source.
        WriteFile("res/bogus.world.xml", WorldText("Bogus"));
        ASSERT_TRUE(AssetCatalogReloadAsWritable(pAsset));
        ASSERT_NE(pAsset->pAssetData->flags & DEF_HEADER_TOOK_DEFAULTS, 0u);
        DefParseTreeSetItemString(pAsset->pAssetData->pParseTree, "worldType", c.mWorldType);
        DefinitionCompileAndLoadAsset(pAsset->pAssetData, pAsset);
        EXPECT_EQ((pAsset->pAssetData->flags & DEF_HEADER_TOOK_DEFAULTS) != 0, c.mTookDefaults);

        DebugOutputCapture output;
        EXPECT_TRUE(AssetCatalogSave(pAsset)) << output.Text();
        EXPECT_EQ(fs::exists(TreePath("xbin/res/bogus.world.xbin")), !c.mTookDefaults);
        // The message is wanted exactly when the compiled file is withheld, so both checks turn on
        // the same flag.
        const std::string kept = "No compiled file for res/bogus.world: defaults stand for values its source refuses\n";
        EXPECT_EQ(output.Text().find(kept) != std::string::npos, c.mTookDefaults) << output.Text();
    }
}

TEST_F(DefLoadTest, TheWebBuildCompilesEveryScannedAssetIntoItsOwnFolder)
{
    WriteFile("res/town.world.xml", WorldText("Loading"));
    WriteFile("res/!temp/hidden.world.xml", WorldText("Loading"));
    // The switch is on only during the scan, since it also decides the folder for compiled files
    // and would redirect later tests.
    gTargetWeb = true;
    AssetSourceScanAll();
    gTargetWeb = false;
    EXPECT_TRUE(fs::exists(TreePath("xbin/web/res/town.world.xbin")));
    EXPECT_FALSE(fs::exists(TreePath("xbin/res/town.world.xbin")));
    EXPECT_TRUE(AssetIsLoadedByPath("res/town.world"));
    // The scan passes over the !temp folder, so the world in it gets no compiled file.
    EXPECT_FALSE(fs::exists(TreePath("xbin/web/res/!temp")));
}

TEST_F(DefLoadTest, SavingATextureWritesItsSideCarNeverTheImage)
{
    WriteFile("res/ui/b.png", "PIXELS!!");
    XAsset* pTexture = AssetPtrFromPath("res/ui/b.texture", ASSET_TYPE_TEXTURE);
    // The texture has only its png at this point; the save is what creates the xml file beside it.
    ASSERT_TRUE(AssetCatalogMakeWritable(pTexture));
    EXPECT_TRUE(AssetCatalogSave(pTexture));
    EXPECT_EQ(mTree.Read("res/ui/b.png"), "PIXELS!!");
    EXPECT_NE(mTree.Read("res/ui/b.texture.xml").find("<Texture"), std::string::npos);
}

} // namespace
