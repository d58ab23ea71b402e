#include "data/AssetUtil.h"

#include "AssetFixture.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/NamedPipe.h"
#include "support/SourceForm.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/FlanimSchema.h"
#include "data/FontSchema.h"
#include "data/MaterialSchema.h"
#include "data/TextureSchema.h"
#include "data/WorldSchema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The stand-in import operation of textures (and flanims): what it was handed, and a result.
struct ImportRecord
{
    int mCalls;
    bool mResult;
    bool mStartedFromDefaults;               // the definition held no import data yet
    std::string mTreeRoot;
    std::string mFirstItem;                  // the first item of the settings' parse tree, or ""
    std::string mSource;
};
ImportRecord gImport;

bool ImportStandIn(const char*, DefHeader* pDefHeader, const XString& sourcePath)
{
    gImport.mCalls++;
    // A definition without a parse tree leaves both names empty, so a test can tell "no settings"
    // from settings whose root is "Texture".
    gImport.mTreeRoot = pDefHeader->pParseTree != nullptr ? pDefHeader->pParseTree->name.CStr() : "";
    DefParseTree* pTree = pDefHeader->pParseTree;
    gImport.mFirstItem = pTree != nullptr && !pTree->itemList.IsEmpty() ? pTree->itemList.GetHead()->name.CStr() : "";
    gImport.mSource = sourcePath.CStr();
    // An untouched texture shows by having no import data, an untouched flanim by an mFlanimFPS of
    // 30. On success the texture gets import data with a width of 4, which lets a test see that
    // what the import filled in is what AssetGetPtr hands out.
    if (pDefHeader->pDefMap == gpTextureDefMap)
    {
        Texture* pTexture = (Texture*)pDefHeader->pDefinition;
        gImport.mStartedFromDefaults = pTexture->pTextureImportData == nullptr;
        if (gImport.mResult)
        {
            pTexture->pTextureImportData = (DefTextureImportData*)DefinitionNew(gpDefTextureImportDataDefMap);
            pTexture->pTextureImportData->width = 4;
        }
    }
    else
        gImport.mStartedFromDefaults = ((Flanim*)pDefHeader->pDefinition)->mFlanimFPS == 30.0f;
    return gImport.mResult;
}

class AssetUtilTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        StartSources();
        AssetUtilInitForApp();
        gImport = ImportRecord{0, true, false, "", "", ""};
        AssetTypeOps ops = {nullptr, nullptr, ImportStandIn, nullptr};
        AssetRegistrySetOperations(ASSET_TYPE_TEXTURE, ops);
        AssetRegistrySetOperations(ASSET_TYPE_FLANIM, ops);
    }

    void TearDown() override
    {
        AssetUtilDisposeForApp();
        AssetRegistrySetOperations(ASSET_TYPE_TEXTURE, AssetTypeOps{});
        AssetRegistrySetOperations(ASSET_TYPE_FLANIM, AssetTypeOps{});
        AssetSourceSetRelativeDir("");
        gCompilingMode = true;
        AssetFixture::TearDown();
    }

    XAsset* World(const char* path) { return AssetPtrFromPath(path, ASSET_TYPE_WORLD); }

    // Loads the asset if it isn't loaded yet, so calling this is itself a step of a test. The cast
    // holds only for an asset of the world type.
    const DefWorld* WorldOf(XAsset* pAsset) { return (const DefWorld*)AssetGetPtr(pAsset); }

    bool Exists(const std::string& relativePath) const { return fs::exists(TreePath(relativePath)); }
};

// One pass with one variation. "Highlight" reads back as variationType 2, and the texture
// reference is put in as given, so a caller can pass a relative one or none.
std::string MaterialText(const char* texture)
{
    return std::string("<Material>\n  <pPassArray>\n    <pVariationArray>\n") +
           "      <variationType>Highlight</variationType>\n      <AlphaBlendEnable>1</AlphaBlendEnable>\n" +
           "      <texDiffuse>" + texture + "</texDiffuse>\n    </pVariationArray>\n  </pPassArray>\n</Material>\n";
}

// One marker with its light reference on the fourth line of the text; the test of a reference
// climbing out of its folder expects that line number in the reader's message.
std::string MarkerSetText(const char* light)
{
    return std::string("<MarkerSet>\n  <pMarkers>\n    <markerType>Light</markerType>\n    <assetLight>") + light +
           "</assetLight>\n  </pMarkers>\n</MarkerSet>\n";
}

// ---- Dirty assets ----

TEST_F(AssetUtilTest, MarkingDirtyTwiceKeepsOneLockAndSavingDropsIt)
{
    WriteFile("res/town.world.xml", WorldText("Normal"));
    XAsset* pTown = World("res/town.world");
    // Marking reloads the asset with its parse tree and takes one lock, which keeps the tree in
    // place while it is edited. The second marking has to find the asset in the list and return
    // the same header: another reload would drop edits made in between, and another lock would
    // outlive the save.
    DefHeader* pHeader = AssetUtilMarkDirty(pTown);
    ASSERT_NE(pHeader, nullptr);
    EXPECT_NE(pHeader->pParseTree, nullptr);
    EXPECT_EQ(pTown->lockCount, 1);
    EXPECT_EQ(AssetUtilMarkDirty(pTown), pHeader);   // no second reload
    EXPECT_EQ(AssetUtilGetParseTreeAndMarkDirty(pTown), pHeader->pParseTree);
    EXPECT_EQ(pTown->lockCount, 1);
    EXPECT_TRUE(AssetUtilAssetIsDirty(pTown));
    XList<XAsset*> dirty;
    AssetUtilGetDirtyList(&dirty);
    ASSERT_EQ(dirty.GetCount(), 1);
    EXPECT_EQ(dirty.GetHead(), pTown);

    // The edit reaches only the parse tree. The recompile builds the definition from it, where
    // "Loading" becomes worldType 1, and the save then writes the text and gives up the lock.
    DefParseTreeSetItemString(pHeader->pParseTree, "worldType", "Loading");
    AssetUtilRecompileDirtyAsset(pTown);
    EXPECT_EQ(WorldOf(pTown)->worldType, 1);
    EXPECT_TRUE(AssetUtilSaveDirtyAsset(pTown));
    EXPECT_EQ(pTown->lockCount, 0);
    EXPECT_FALSE(AssetUtilHasDirtyAssets());
    EXPECT_NE(mTree.Read("res/town.world.xml").find("Loading"), std::string::npos);
    // The save took the asset off the dirty list, and both calls require it to be there, so a
    // caller has to mark it again first.
    EXPECT_XASSERT(AssetUtilSaveDirtyAsset(pTown), "iter");
    EXPECT_XASSERT(AssetUtilRecompileDirtyAsset(pTown), "AssetUtilAssetIsDirty(assetPtr)");
}

TEST_F(AssetUtilTest, ClearingAndStoppingReleaseTheListsLocks)
{
    WriteFile("res/a.world.xml", WorldText("Normal"));
    WriteFile("res/b.world.xml", WorldText("Normal"));
    XAsset* pA = World("res/a.world");
    XAsset* pB = World("res/b.world");
    AssetUtilMarkDirty(pA);
    AssetUtilMarkDirty(pB);
    AssetUtilClearDirty();
    EXPECT_EQ(pA->lockCount + pB->lockCount, 0);
    EXPECT_FALSE(AssetUtilAssetIsDirty(pA));
    // Only one asset is dirty when the utilities stop, and stopping has to release its lock as
    // clearing did. They are then started again because TearDown stops them once more, and a
    // second start without a stop between asserts.
    AssetUtilMarkDirty(pB);
    AssetUtilDisposeForApp();
    EXPECT_EQ(pB->lockCount, 0);
    AssetUtilInitForApp();
    EXPECT_XASSERT(AssetUtilInitForApp(), "!gpAssetUtilData");
}

// A malformed or missing source gives no parse tree to edit: the asset is not made dirty and
// holds no lock, instead of meeting an assertion.
TEST_F(AssetUtilTest, AnAssetThatCannotBeHadWritableIsNotMadeDirty)
{
    // The text ends with its elements still open, so it has no complete tree to give. The other
    // path has no source at all; both must end the same way.
    WriteFile("res/broken.world.xml", "<World><worldType>");
    for (const char* path : {"res/missing.world", "res/broken.world"})
    {
        SCOPED_TRACE(path);
        XAsset* pAsset = World(path);
        EXPECT_EQ(AssetUtilGetParseTreeAndMarkDirty(pAsset), nullptr);
        EXPECT_FALSE(AssetUtilAssetIsDirty(pAsset));
        EXPECT_EQ(pAsset->lockCount, 0);
    }
}

// A save that cannot write keeps the edits and the lock, so it can be retried.
TEST_F(AssetUtilTest, AFailedSaveKeepsTheAssetDirty)
{
    WriteFile("res/town.world.xml", WorldText("Normal"));
    XAsset* pTown = World("res/town.world");
    DefParseTree* pTree = AssetUtilGetParseTreeAndMarkDirty(pTown);
    DefParseTreeSetItemString(pTree, "worldType", "Loading");
    AssetUtilRecompileDirtyAsset(pTown);
    // A folder takes the place of the compiled file, so writing that file fails whatever the
    // user's permissions are. The folder stays empty, which lets the plain fs::remove below take
    // it away before the save is tried again.
    fs::remove(TreePath("xbin/res/town.world.xbin"));
    fs::create_directories(TreePath("xbin/res/town.world.xbin"));
    EXPECT_FALSE(AssetUtilSaveDirtyAsset(pTown));
    EXPECT_TRUE(AssetUtilAssetIsDirty(pTown));
    EXPECT_EQ(pTown->lockCount, 1);
    // The recompiled definition stays in memory too, so the user goes on seeing the edit after the
    // failed save.
    EXPECT_EQ(WorldOf(pTown)->worldType, 1);
    fs::remove(TreePath("xbin/res/town.world.xbin"));
    EXPECT_TRUE(AssetUtilSaveDirtyAsset(pTown));
    EXPECT_EQ(pTown->lockCount, 0);
}

// The edited tree's relative references are read against the asset's folder again.
TEST_F(AssetUtilTest, RecompilingADirtyAssetKeepsItsRelativeReferences)
{
    // "./lamp.light" means res/fx/lamp.light only while the relative directory is "res/fx/". The
    // recompile runs outside a load, so it has to set that directory for itself and put the
    // earlier one back; otherwise the reference would come out null or point elsewhere, and later
    // reads would resolve against the wrong folder.
    WriteFile("res/fx/lamps.markerset.xml", MarkerSetText("./lamp.light"));
    XAsset* pSet = AssetPtrFromPath("res/fx/lamps.markerset", ASSET_TYPE_MARKERSET);
    XAsset* pLamp = AssetPtrFromPath("res/fx/lamp.light", ASSET_TYPE_LIGHT);
    ASSERT_NE(AssetUtilMarkDirty(pSet), nullptr);
    EXPECT_EQ(((DefMarkerSet*)AssetGetPtr(pSet))->pMarkers[0].assetLight, pLamp);
    AssetUtilRecompileDirtyAsset(pSet);
    EXPECT_EQ(((DefMarkerSet*)AssetGetPtr(pSet))->pMarkers[0].assetLight, pLamp);
    EXPECT_STREQ(AssetSourceGetRelativeDir(), "");
}

TEST_F(AssetUtilTest, AutoLockHoldsTheAssetForItsScope)
{
    WriteFile("res/town.world.xml", WorldText("Loading"));
    XAsset* pTown = World("res/town.world");
    {
        DefHeader* pHeader = nullptr;
        // The constructor locks the asset and hands its header out through the pointer; the end of
        // the block unlocks it. The header is to be used only inside the block, as nothing holds
        // the asset afterwards.
        DefHeaderAutoLock lock(pTown, ASSET_TYPE_WORLD, &pHeader);
        EXPECT_EQ(pTown->lockCount, 1);
        EXPECT_EQ(((DefWorld*)pHeader->pDefinition)->worldType, 1);
    }
    EXPECT_EQ(pTown->lockCount, 0);
    DefHeader* pHeader = nullptr;
    // The type is checked as well as the pointer, because the caller casts pDefinition by the type
    // it asked for. FontGetDef and FlanimGetDef guard their casts in the same way.
    EXPECT_XASSERT(DefHeaderAutoLock(pTown, ASSET_TYPE_LIGHT, &pHeader), "assetPtr->assetType == assetType");
    EXPECT_XASSERT(DefHeaderAutoLock(nullptr, ASSET_TYPE_LIGHT, &pHeader), "assetPtr && ");
    EXPECT_XASSERT(FontGetDef(pTown), "ASSET_TYPE_FONT");
    EXPECT_XASSERT(FlanimGetDef(pTown), "ASSET_TYPE_FLANIM");
}

// ---- Compiling ----

TEST_F(AssetUtilTest, ATextureWithoutSideCarImportsFromDefaults)
{
    WriteFile("res/ui/panel.png", "PIXELS");
    DebugOutputCapture output;
    XAsset* pPanel = AssetPtrFromPath("res/ui/panel.texture", ASSET_TYPE_TEXTURE);
    const Texture* pTexture = (const Texture*)AssetGetPtr(pPanel);
    EXPECT_EQ(gImport.mCalls, 1);
    EXPECT_TRUE(gImport.mStartedFromDefaults);
    EXPECT_EQ(gImport.mTreeRoot, "Texture");
    EXPECT_EQ(gImport.mSource, TreePath("res/ui/panel.png"));
    ASSERT_NE(pTexture->pTextureImportData, nullptr);
    EXPECT_EQ(pTexture->pTextureImportData->width, 4);
    // The location tells where this load came from: it was compiled from the source just now,
    // although a compiled file has been written for the next load.
    EXPECT_EQ(pPanel->assetLocation, ASSET_LOCATION_SOURCE);
    EXPECT_TRUE(Exists("xbin/res/ui/panel.texture.xbin"));
    EXPECT_NE(output.Text().find("Imported source asset " + TreePath("res/ui/panel.png")), std::string::npos);

    // With a side-car the import starts from its settings.
    WriteFile("res/ui/knob.png", "PIXELS");
    WriteFile("res/ui/knob.texture.xml", "<Texture>\n  <note>kept</note>\n</Texture>\n");
    AssetGetPtr(AssetPtrFromPath("res/ui/knob.texture", ASSET_TYPE_TEXTURE));
    // The first item of the parse tree is the side-car's note, so the settings were read before
    // the import was called.
    EXPECT_EQ(gImport.mFirstItem, "note");
}

TEST_F(AssetUtilTest, FailedImportsReportWhileTheFailureAssetFailsSilently)
{
    // Three ways to fail are covered: no source file, a source that doesn't parse, and an import
    // that returns false.
    WriteFile("res/ui/bad.png", "PIXELS");
    WriteFile("res/fx/broken.material.xml", "<Material><pPassArray>");
    WriteFile("sys/failureasset.material.xml", "<Material><pPassArray>");
    DebugOutputCapture output;
    AssetGetPtr(AssetPtrFromPath("res/ui/missing.texture", ASSET_TYPE_TEXTURE));
    EXPECT_NE(output.Text().find("reimport failed because file doesn't exist: '" + TreePath("res/ui/missing.png") + "'"),
              std::string::npos);
    EXPECT_EQ(output.Text().find("failureasset.png"), std::string::npos);

    AssetGetPtr(AssetPtrFromPath("res/fx/broken.material", ASSET_TYPE_MATERIAL));
    EXPECT_NE(output.Text().find("reimport res/fx/broken.material failed to read: '" +
                                 TreePath("res/fx/broken.material.xml") + "'"),
              std::string::npos);
    EXPECT_EQ(output.Text().find("reimport sys/failureasset.material"), std::string::npos);

    // The picture exists this time, so the failure can come only from the import's result. The
    // asset still gives a definition to read, and its location marks it as a failure copy.
    gImport.mResult = false;
    XAsset* pBad = AssetPtrFromPath("res/ui/bad.texture", ASSET_TYPE_TEXTURE);
    AssetGetPtr(pBad);
    EXPECT_NE(output.Text().find("reimport failed: 'res/ui/bad.texture'"), std::string::npos);
    EXPECT_EQ(pBad->assetLocation, ASSET_LOCATION_FAILURE);
}

TEST_F(AssetUtilTest, AMaterialCompilesFromItsTextAloneWithRelativeReferences)
{
    WriteFile("res/fx/glow.material.xml", MaterialText("./glow.texture"));
    XAsset* pGlow = AssetPtrFromPath("res/fx/glow.material", ASSET_TYPE_MATERIAL);
    const Material* pMaterial = (const Material*)AssetGetPtr(pGlow);
    ASSERT_EQ(pMaterial->passCount, 1);
    ASSERT_EQ(pMaterial->pPassArray[0].variationCount, 1);
    const DefMaterialVariation& variation = pMaterial->pPassArray[0].pVariationArray[0];
    EXPECT_EQ(variation.variationType, 2);
    EXPECT_TRUE(AttribMapGetBool(&gMaterialAttribTable, &variation.materialParams.paramMap,
                                 MATERIAL_ATTRIB_ALPHA_BLEND_ENABLE));
    EXPECT_EQ(AttribMapGetAssetPtr(&gMaterialAttribTable, &variation.materialParams.paramMap, MATERIAL_ATTRIB_TEX_DIFFUSE),
              AssetCatalogFindAsset("res/fx/glow.texture"));
    EXPECT_EQ(gImport.mCalls, 0);
    EXPECT_EQ(pGlow->assetLocation, ASSET_LOCATION_SOURCE);
}

TEST_F(AssetUtilTest, AFlanimAlwaysImportsFromDefaults)
{
    // A flanim's source is the file of the asset's own path, with no ".xml" added and no side-car,
    // so the import is handed that same path.
    WriteFile("res/fx/hop.flanim", "<flanim></flanim>\n");
    AssetGetPtr(AssetPtrFromPath("res/fx/hop.flanim", ASSET_TYPE_FLANIM));
    EXPECT_EQ(gImport.mCalls, 1);
    EXPECT_TRUE(gImport.mStartedFromDefaults);
    EXPECT_EQ(gImport.mSource, TreePath("res/fx/hop.flanim"));
}

// Without sources the failure asset gets schema defaults and the type's built-in content; its
// location stays as it was.
TEST_F(AssetUtilTest, AFailureAssetWithoutSourcesIsBuiltInMemory)
{
    // A lambda without captures converts to the plain function pointer the operations hold. It
    // sets worldType to 1 because the schema's default is 0, so the value shows that the built-in
    // content was applied over the defaults.
    AssetMakeFailureFunc makeFailure = [](DefHeader* pDefHeader) { ((DefWorld*)pDefHeader->pDefinition)->worldType = 1; };
    AssetRegistrySetOperations(ASSET_TYPE_WORLD, AssetTypeOps{nullptr, nullptr, nullptr, makeFailure});
    EXPECT_EQ(WorldOf(World("res/missing.world"))->worldType, 1);
    XAsset* pFailure = AssetCatalogGetFailureAsset(ASSET_TYPE_WORLD);
    ASSERT_NE(pFailure->pAssetData->pParseTree, nullptr);
    EXPECT_STREQ(pFailure->pAssetData->pParseTree->name, "World");
    EXPECT_EQ(pFailure->pAssetData->pParseTree->pDefMap, gpWorldDefMap);
    EXPECT_EQ(pFailure->assetLocation, ASSET_LOCATION_NONE);
    // TearDown clears only the texture and flanim operations, so the world's are cleared here.
    AssetRegistrySetOperations(ASSET_TYPE_WORLD, AssetTypeOps{});
}

// ---- Saving and creating ----

TEST_F(AssetUtilTest, ASavedNewAssetLoadsFromTheWrittenFiles)
{
    DefWorld* pWorld = (DefWorld*)DefinitionNew(gpWorldDefMap);
    // A value other than the default 0 shows that the definition came back from the files and was
    // not just made anew.
    pWorld->worldType = 1;
    EXPECT_TRUE(AssetUtilSaveNewAsset("res/maps/new.world", pWorld, ASSET_TYPE_WORLD));
    XAsset* pNew = World("res/maps/new.world");
    // Saving leaves the asset unloaded, so the next read goes through the files just written and
    // proves them readable.
    EXPECT_FALSE(AssetIsLoaded(pNew));
    EXPECT_TRUE(Exists("res/maps/new.world.xml"));
    EXPECT_TRUE(Exists("xbin/res/maps/new.world.xbin"));
    EXPECT_EQ(WorldOf(pNew)->worldType, 1);
    EXPECT_EQ(pNew->assetLocation, ASSET_LOCATION_PACK);   // the fresh compiled file
}

// A save that fails (here outside compiling mode) keeps what was handed over, in memory.
TEST_F(AssetUtilTest, AFailedSaveOfANewAssetKeepsItInMemory)
{
    DefWorld* pWorld = (DefWorld*)DefinitionNew(gpWorldDefMap);
    pWorld->worldType = 1;
    gCompilingMode = false;
    DebugOutputCapture output;
    EXPECT_FALSE(AssetUtilSaveNewAsset("res/new.world", pWorld, ASSET_TYPE_WORLD));
    XAsset* pNew = World("res/new.world");
    EXPECT_EQ(pNew->assetLocation, ASSET_LOCATION_MEMORY);
    ASSERT_TRUE(AssetIsLoaded(pNew));
    // The asset holds the very block that was handed over, not a copy, so the caller must not
    // delete it after a failed save.
    EXPECT_EQ(pNew->pAssetData->pDefinition, pWorld);
    EXPECT_NE(output.Text().find("Failed to save new asset 'res/new.world'"), std::string::npos);
}

TEST_F(AssetUtilTest, CreatedAssetsHoldDefaultsAndNeverReplaceOne)
{
    // The caller gives the path without an extension; the type adds ".world".
    XAsset* pCreated = AssetUtilCreateAsset("res/maps/fresh", ASSET_TYPE_WORLD);
    ASSERT_NE(pCreated, nullptr);
    EXPECT_EQ(pCreated, World("res/maps/fresh.world"));
    EXPECT_TRUE(Exists("res/maps/fresh.world.xml"));
    EXPECT_EQ(WorldOf(pCreated)->worldType, 0);
    WriteFile("res/town.world.xml", WorldText("Loading"));
    // The file on disk alone makes the name taken: nothing has asked the catalog for this asset
    // yet. Null tells the caller that nothing was created.
    EXPECT_EQ(AssetUtilCreateAsset("res/town", ASSET_TYPE_WORLD), nullptr);
    EXPECT_NE(mTree.Read("res/town.world.xml").find("Loading"), std::string::npos);
}

TEST_F(AssetUtilTest, ReplacingADefinitionSavesItAndCreatesMissingAssets)
{
    WriteFile("res/fx/lamps.markerset.xml", MarkerSetText(""));
    XAsset* pSet = AssetPtrFromPath("res/fx/lamps.markerset", ASSET_TYPE_MARKERSET);
    DefMarkerSet* pNew = (DefMarkerSet*)DefinitionNew(gpMarkerSetDefMap);
    // The count and the array are set together, as the count says how far the array is read. The
    // marker is zeroed and then filled with its schema's defaults, so the light set below is its
    // only difference from a default marker.
    pNew->markerCount = 1;
    pNew->pMarkers = (DefMarker*)XMallocZero((int)sizeof(DefMarker));
    DefinitionFillBlockWithDefaults(&pNew->pMarkers[0], gpDefMarkerDefMap);
    pNew->pMarkers[0].assetLight = AssetPtrFromPath("res/fx/lamp.light", ASSET_TYPE_LIGHT);
    EXPECT_TRUE(AssetUtilReplaceDefinition(pSet, pNew));
    EXPECT_FALSE(AssetUtilAssetIsDirty(pSet));
    // The light lies in the marker set's own folder, so its full path res/fx/lamp.light is written
    // as the bare name.
    EXPECT_NE(mTree.Read("res/fx/lamps.markerset.xml").find("<assetLight>lamp.light</assetLight>"), std::string::npos);
    // Drops the loaded definition, so that the next read shows what the files hold and not what
    // was handed over.
    AssetCatalogResetAsset(pSet);
    EXPECT_EQ(((DefMarkerSet*)AssetGetPtr(pSet))->pMarkers[0].assetLight, AssetCatalogFindAsset("res/fx/lamp.light"));

    // This asset has no source yet; replacing its definition creates the text file and the folder
    // it goes in.
    XAsset* pTown = World("res/maps/town.world");
    DefWorld* pWorld = (DefWorld*)DefinitionNew(gpWorldDefMap);
    pWorld->worldType = 1;
    EXPECT_TRUE(AssetUtilReplaceDefinition(pTown, pWorld));
    EXPECT_NE(mTree.Read("res/maps/town.world.xml").find("Loading"), std::string::npos);
}

// ---- The text form a save writes ----

// A definition's text form is what saving it from its fields writes, and a side-car's is its
// settings as a save of the tree writes them; either is its own text form again, so saving an
// unchanged asset changes no byte.
TEST_F(AssetUtilTest, TheTextFormIsWhatASaveWritesAndSavesUnchanged)
{
    WriteFile("res/fx/lamps.markerset.xml", MarkerSetText("./lamp.light"));
    WriteFile("res/ui/button.png", "");
    WriteFile("res/ui/button.texture.xml", "<Texture>\n  <textureFormat>ARGB4444</textureFormat>\n</Texture>\n");
    WriteFile("res/ui/wave.anim.xml", "<DefMayaFlanim/>\n");
    XAsset* pSet = AssetPtrFromPath("res/fx/lamps.markerset", ASSET_TYPE_MARKERSET);
    AssetPtrFromPath("res/fx/lamp.light", ASSET_TYPE_LIGHT);
    XAsset* pButton = AssetPtrFromPath("res/ui/button.texture", ASSET_TYPE_TEXTURE);
    // Neither has a text file of its own: wave.anim.xml beside the flanim belongs to another type,
    // and the plain texture has no side-car. An empty path says so.
    EXPECT_STREQ(AssetUtilTextFile(AssetPtrFromPath("res/ui/wave.flanim", ASSET_TYPE_FLANIM)).CStr(), "");
    EXPECT_STREQ(AssetUtilTextFile(AssetPtrFromPath("res/ui/plain.texture", ASSET_TYPE_TEXTURE)).CStr(), "");
    std::string form = TreePath("form.xml");

    ASSERT_EQ(AssetUtilWriteTextForm(pSet, form.c_str()), ASSET_TEXT_FORM_WRITTEN);
    std::string setForm = mTree.Read("form.xml");
    // The form is not the hand-written text: it has at least other line ends. The first save of
    // such a file may therefore change it, while a save after that must not.
    EXPECT_NE(setForm, MarkerSetText("./lamp.light"));
    EXPECT_NE(setForm.find("\r\n"), std::string::npos);
    // DefinitionLoadFromXMLFile is called directly here, without the catalog's load around it, so
    // the test has to set the folder "./lamp.light" is read against. It is cleared again at once
    // because it is shared by every later read.
    AssetSourceSetRelativeDir("res/fx/");
    void* pRead = DefinitionLoadFromXMLFile(gpMarkerSetDefMap, TreePath("res/fx/lamps.markerset.xml").c_str());
    AssetSourceSetRelativeDir("");
    ASSERT_TRUE(AssetUtilReplaceDefinition(pSet, pRead));
    EXPECT_EQ(mTree.Read("res/fx/lamps.markerset.xml"), setForm);
    ASSERT_EQ(AssetUtilWriteTextForm(pSet, form.c_str()), ASSET_TEXT_FORM_WRITTEN);
    EXPECT_EQ(mTree.Read("form.xml"), setForm);

    EXPECT_STREQ(AssetUtilTextFile(pButton).CStr(), TreePath("res/ui/button.texture.xml").c_str());
    ASSERT_EQ(AssetUtilWriteTextForm(pButton, form.c_str()), ASSET_TEXT_FORM_WRITTEN);
    // A side-car's form holds just the settings that were in it, here with new line ends; the
    // texture's other fields are not written out.
    EXPECT_EQ(mTree.Read("form.xml"), "<Texture>\r\n  <textureFormat>ARGB4444</textureFormat>\r\n</Texture>\r\n");
    ASSERT_NE(AssetUtilMarkDirty(pButton), nullptr);
    ASSERT_TRUE(AssetUtilSaveDirtyAsset(pButton));
    EXPECT_EQ(mTree.Read("res/ui/button.texture.xml"), mTree.Read("form.xml"));

    // A file that does not read has no form; one that reads may still fail to be written.
    WriteFile("res/fx/broken.markerset.xml", "<MarkerSet><pMarkers>");
    WriteFile("res/fx/bogus.world.xml", WorldText("Bogus"));
    const struct
    {
        const char* mLabel;
        XAsset* mpAsset;
        std::string mOut;
        AssetTextFormResult mResult;
    } kCases[] = {
        {"malformed", AssetPtrFromPath("res/fx/broken.markerset", ASSET_TYPE_MARKERSET), form, ASSET_TEXT_FORM_UNREAD},
        {"a refused value", AssetPtrFromPath("res/fx/bogus.world", ASSET_TYPE_WORLD), form, ASSET_TEXT_FORM_UNREAD},
        {"a side-car's refused value", pButton, form, ASSET_TEXT_FORM_UNREAD},
        {"written over a folder", pSet, TreePath("res/fx"), ASSET_TEXT_FORM_UNWRITTEN},
    };
    // The side-car is spoiled only now, since its good form was needed above. That it counts as
    // unread although the asset loaded well before shows that the form is made from the file as it
    // stands.
    WriteFile("res/ui/button.texture.xml", "<Texture>\n  <textureFormat>Bogus</textureFormat>\n</Texture>\n");
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(AssetUtilWriteTextForm(c.mpAsset, c.mOut.c_str()), c.mResult);
    }
}

TEST_F(AssetUtilTest, UniqueNamesCountOnFromTheName)
{
    WriteFile("res/ui/icon.world.xml", WorldText("Normal"));
    WriteFile("res/ui/icon-1.world.xml", WorldText("Normal"));
    WriteFile("res/ui/icon7.world.xml", WorldText("Normal"));
    WriteFile("res/ui/icon8.world.xml", WorldText("Normal"));
    // Trailing digits are counted on from where they stand: "icon7" skips the taken 7 and 8 and
    // gives "icon9", and "icon-1" gives "icon-2", not "icon-1-1". A name without digits gets "-1",
    // "-2" and so on. A free name comes back unchanged, so the long number in the last row is
    // never counted on.
    struct Case
    {
        const char* mName;
        const char* mUnique;
    } cases[] = {
        {"res/ui/free", "res/ui/free"},
        {"res/ui/icon", "res/ui/icon-2"},
        {"res/ui/icon7", "res/ui/icon9"},
        {"res/ui/icon-1", "res/ui/icon-2"},
        {"res/ui/x1234567890", "res/ui/x1234567890"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_STREQ(AssetUtilGetUniqueName(c.mName, ASSET_TYPE_WORLD), c.mUnique);
    }
    EXPECT_FALSE(AssetUtilNameIsFree("res/ui/icon", ASSET_TYPE_WORLD));
    // A name is taken only for its type: the extension is part of the path, so a light may share a
    // world's name.
    EXPECT_TRUE(AssetUtilNameIsFree("res/ui/icon", ASSET_TYPE_LIGHT));
}

TEST_F(AssetUtilTest, NoUniqueNameAfterNineHundredNinetyNineTakenOnes)
{
    // Entries in the catalog count as taken without files on disk, which keeps this quick. With
    // "full" itself and "full-1" to "full-998" there are 999 taken names, and the search gives up
    // with an empty string that the caller has to check for.
    AssetCatalogNewSourceAsset("res/ui/full.world", ASSET_TYPE_WORLD, nullptr);
    for (int n = 1; n < 999; n++)
        AssetCatalogNewSourceAsset(XStringFormat("res/ui/full-%d.world", n), ASSET_TYPE_WORLD, nullptr);
    EXPECT_STREQ(AssetUtilGetUniqueName("res/ui/full", ASSET_TYPE_WORLD), "");
    // A high number in use doesn't matter while the plain name is free.
    AssetCatalogNewSourceAsset("res/ui/more-998.world", ASSET_TYPE_WORLD, nullptr);
    EXPECT_STREQ(AssetUtilGetUniqueName("res/ui/more", ASSET_TYPE_WORLD), "res/ui/more");
}

// ---- Recompiling, duplicating and renaming ----

TEST_F(AssetUtilTest, RecompileAndReimportCompileTheSourceAgain)
{
    WriteFile("res/ui/panel.png", "PIXELS");
    XAsset* pPanel = AssetPtrFromPath("res/ui/panel.texture", ASSET_TYPE_TEXTURE);
    AssetGetPtr(pPanel);
    EXPECT_TRUE(AssetCanBeReimported(pPanel));
    EXPECT_FALSE(AssetCanBeReimported(World("res/town.world")));
    EXPECT_TRUE(AssetRecompile(pPanel));
    EXPECT_EQ(gImport.mCalls, 2);
    // Without a source there is nothing to compile, and the import isn't called either: the count
    // of 3 below leaves no room for it.
    EXPECT_FALSE(AssetRecompile(AssetPtrFromPath("res/ui/none.texture", ASSET_TYPE_TEXTURE)));

    // A memory asset has no source file, so reimporting the whole type has to pass it by. Of the
    // textures in the catalog only the panel is imported again, taking the count from 2 to 3.
    AssetCatalogNewMemoryAsset(ASSET_TYPE_TEXTURE, DefHeaderNew(gpTextureDefMap));
    AssetReimportAllOfType(ASSET_TYPE_TEXTURE);
    EXPECT_EQ(gImport.mCalls, 3);   // neither the memory asset nor the failure copy

    // A reimport would replace the definition under whoever holds the lock, so it is refused with
    // a message, and the header stays the same one.
    DefHeader* pHeader = AssetCatalogLockAsset(pPanel);
    DebugOutputCapture output;
    AssetReimport(pPanel);
    EXPECT_EQ(pPanel->pAssetData, pHeader);
    EXPECT_NE(output.Text().find("Can't reimport res/ui/panel.texture: it is in use"), std::string::npos);
    AssetCatalogUnlockAsset(pPanel);
}

TEST_F(AssetUtilTest, DuplicatesCopyTheSourceFilesUnderTheNextFreeName)
{
    // The zero byte in the middle shows that the file is copied by its length; a copy made as a
    // string would end after "PIX". The explicit 7 is needed here for the same reason.
    WriteFile("res/ui/panel.png", std::string("PIX\0ELS", 7));
    WriteFile("res/ui/panel.texture.xml", "<Texture>\n</Texture>\n");
    XAsset* pCopy = AssetDuplicate(AssetPtrFromPath("res/ui/panel.texture", ASSET_TYPE_TEXTURE));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_STREQ(AssetGetPath(pCopy), "res/ui/panel-1.texture");
    EXPECT_EQ(mTree.Read("res/ui/panel-1.png"), std::string("PIX\0ELS", 7));
    EXPECT_EQ(mTree.Read("res/ui/panel-1.texture.xml"), "<Texture>\n</Texture>\n");
    AssetGetPtr(pCopy);
    // The copy is imported from its own picture and no longer depends on the original's file.
    EXPECT_EQ(gImport.mSource, TreePath("res/ui/panel-1.png"));
    EXPECT_EQ(pCopy->assetLocation, ASSET_LOCATION_SOURCE);
    EXPECT_EQ(AssetDuplicate(World("res/nothing.world")), nullptr);
}

TEST_F(AssetUtilTest, RenamingMovesTheSourceFilesWithinTheFolder)
{
    WriteFile("res/fx/glow.material.xml", MaterialText("./glow.texture"));
    XAsset* pGlow = AssetPtrFromPath("res/fx/glow.material", ASSET_TYPE_MATERIAL);
    AssetGetPtr(pGlow);
    ASSERT_TRUE(Exists("xbin/res/fx/glow.material.xbin"));
    EXPECT_TRUE(AssetRename(pGlow, "res/fx/shine"));
    // The text moves to the new name, while the compiled file is removed and made again from the
    // text when the renamed asset is loaded. The old asset keeps its catalog entry with no
    // location, so pointers to it stay usable.
    EXPECT_FALSE(Exists("res/fx/glow.material.xml"));
    EXPECT_FALSE(Exists("xbin/res/fx/glow.material.xbin"));
    EXPECT_EQ(pGlow->assetLocation, ASSET_LOCATION_NONE);
    const Material* pShine = (const Material*)AssetGetPtr(AssetPtrFromPath("res/fx/shine.material", ASSET_TYPE_MATERIAL));
    ASSERT_EQ(pShine->passCount, 1);
    // "./glow.texture" was not rewritten by the rename. It still finds its texture because the
    // folder is the same, which is the reason a move to another folder is refused.
    EXPECT_EQ(AttribMapGetAssetPtr(&gMaterialAttribTable, &pShine->pPassArray[0].pVariationArray[0].materialParams.paramMap,
                                MATERIAL_ATTRIB_TEX_DIFFUSE),
              AssetCatalogFindAsset("res/fx/glow.texture"));

    // Refused: a taken name, another folder (its relative references would change), a held asset.
    XAsset* pShineAsset = AssetPtrFromPath("res/fx/shine.material", ASSET_TYPE_MATERIAL);
    WriteFile("res/fx/dull.material.xml", MaterialText(""));
    DebugOutputCapture output;
    EXPECT_FALSE(AssetRename(pShineAsset, "res/fx/dull"));
    EXPECT_FALSE(AssetRename(pShineAsset, "res/ui/shine"));
    // The new name is free and in the same folder, so only the lock can be the cause of this
    // refusal.
    AssetCatalogLockAsset(pShineAsset);
    EXPECT_FALSE(AssetRename(pShineAsset, "res/fx/other"));
    AssetCatalogUnlockAsset(pShineAsset);
    EXPECT_TRUE(Exists("res/fx/shine.material.xml"));
    EXPECT_NE(output.Text().find("it lies in another folder"), std::string::npos);
}

// ---- Relative references ----

TEST_F(AssetUtilTest, RelativeReferencesResolveAgainstTheRelativeDirectory)
{
    // A path is joined to the directory if it starts with "./" or is a bare file name. One with a
    // folder but no "./", such as "sys/white.texture", already counts as a full path and comes
    // back unchanged, and so does an empty one.
    struct Case
    {
        const char* mDirectory;
        const char* mPath;
        const char* mResolved;
    } cases[] = {
        {"res/fx/", "./smoke.texture", "res/fx/smoke.texture"},
        {"res/fx/", "smoke.texture", "res/fx/smoke.texture"},
        {"res/fx/", "sys/white.texture", "sys/white.texture"},
        {"res/fx/", "sub\\smoke.texture", "sub\\smoke.texture"},
        {"res/fx/", "./sparks/a.texture", "res/fx/sparks/a.texture"},
        {"res/fx/", "", ""},
        {"", "smoke.texture", "smoke.texture"},
        // Relative references that would climb out or name nothing come back as they are.
        {"res/fx/", "./../x.texture", "./../x.texture"},
        {"res/fx/", "./a/../../x.texture", "./a/../../x.texture"},
        {"res/fx/", "..", ".."},
        {"res/fx/", "./", "./"},
        {"res/fx/", "./a//b.texture", "./a//b.texture"},
        {"res/fx/", "./c:x.texture", "./c:x.texture"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mDirectory) + " + " + c.mPath);
        AssetSourceSetRelativeDir(c.mDirectory);
        EXPECT_EQ(AssetUtilResolveRelativePath(c.mPath), c.mResolved);
    }
}

// "./../x" used to resolve to "res/fx/../x" and reach the catalog's assertion. The game's load
// still lays out the marker, without its light.
TEST_F(AssetUtilTest, AReferenceClimbingOutOfItsFolderFailsClearly)
{
    WriteFile("res/fx/lamps.markerset.xml", MarkerSetText("./../lamp.light"));
    DebugOutputCapture output;
    const DefMarkerSet* pSet = (const DefMarkerSet*)AssetGetPtr(AssetPtrFromPath("res/fx/lamps.markerset", ASSET_TYPE_MARKERSET));
    // Only the reference is lost: the marker is still there with a null light, so code that reads
    // markers has to expect one.
    ASSERT_EQ(pSet->markerCount, 1);
    EXPECT_EQ(pSet->pMarkers[0].assetLight, nullptr);
    EXPECT_NE(output.Text().find("Bad relative asset reference './../lamp.light' in 'res/fx/'"), std::string::npos);
    EXPECT_NE(output.Text().find("lamps.markerset.xml(4): DefParse: failed to read 'assetLight': ./../lamp.light"),
              std::string::npos)
        << output.Text();
    // The refused reference must not leave an entry for the place it pointed at, which would be
    // res/lamp.light.
    EXPECT_EQ(AssetCatalogFindAsset("res/lamp.light"), nullptr);
}

// The game reads a source holding a value the reader refuses as it can: the value takes its
// default, the rest is read, and the log names the file, the line and the field. Only a tool run
// reads the sources strictly.
TEST_F(AssetUtilTest, AGameLoadBuildsASourceWithARefusedValueFromItsDefault)
{
    WriteFile("res/bogus.world.xml", "<World>\r\n  <worldType>Bogus</worldType>\r\n  <pRegionPlaces>\r\n"
                                     "    <position>7 zero 7</position>\r\n"
                                     "    <assetMarkerSet>lamps.markerset</assetMarkerSet>\r\n"
                                     "  </pRegionPlaces>\r\n</World>\r\n");
    WriteFile("res/fx/bogus.particle", "<Particle>\r\n  <emitter>\r\n    <SpawnMin>\r\n"
                                       "      <p><min>5</min><max>5</max><t>0</t><curve>Bogus</curve></p>\r\n"
                                       "    </SpawnMin>\r\n  </emitter>\r\n</Particle>\r\n");
    const struct
    {
        const char* mPath;
        int32_t mAssetType;
        std::vector<std::string> mMessages;  // after the source's path
    } kCases[] = {
        {"res/bogus.world", ASSET_TYPE_WORLD,
         {".xml(2): DefParse: failed to read 'worldType': Bogus\n",
          ".xml(4): DefParse: failed to read 'position': 7 zero 7\n"}},
        {"res/fx/bogus.particle", ASSET_TYPE_PARTICLE, {"(4): DefParse: failed to read 'curve': Bogus\n"}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mPath);
        DebugOutputCapture output;
        XAsset* pAsset = AssetPtrFromPath(c.mPath, c.mAssetType);
        ASSERT_NE(AssetGetPtr(pAsset), nullptr);
        EXPECT_NE(pAsset->assetLocation, ASSET_LOCATION_FAILURE);
        for (const std::string& message : c.mMessages)
            EXPECT_NE(output.Text().find(TreePath(c.mPath) + message), std::string::npos) << output.Text();
    }
    const DefWorld* pWorld = WorldOf(World("res/bogus.world"));
    // The expected values come from fresh definitions and not from numbers written here, so the
    // test holds if a schema's default changes. Both are deleted below, each with the schema it
    // was made from.
    DefWorld* pDefaults = (DefWorld*)DefinitionNew(gpWorldDefMap);
    DefRegionPlace* pPlaceDefaults = (DefRegionPlace*)DefinitionNew(gpDefRegionPlaceDefMap);
    EXPECT_EQ(pWorld->worldType, pDefaults->worldType);
    ASSERT_EQ(pWorld->regionPlaceCount, 1);
    EXPECT_EQ(pWorld->pRegionPlaces[0].position, pPlaceDefaults->position);
    EXPECT_EQ(pWorld->pRegionPlaces[0].assetMarkerSet, AssetPtrFromPath("res/lamps.markerset", ASSET_TYPE_MARKERSET));
    DefinitionDelete(pPlaceDefaults, gpDefRegionPlaceDefMap);
    DefinitionDelete(pDefaults, gpWorldDefMap);
    // What the defaults stand in for is no compiled file, which a tool run would take as read.
    EXPECT_FALSE(Exists("xbin/res/bogus.world.xbin"));
    EXPECT_FALSE(Exists("xbin/res/fx/bogus.particle.xbin"));
    // A world that reads without trouble does get its compiled file under the same conditions, so
    // it was the refused values that kept the other two from being written.
    WriteFile("res/plain.world.xml", WorldText("Normal"));
    AssetGetPtr(World("res/plain.world"));
    EXPECT_TRUE(Exists("xbin/res/plain.world.xbin"));
}

// The range goes in as given, so a caller can pass a word such as "far" where a number is
// expected.
std::string LightText(const char* range)
{
    return std::string("<Light>\n  <lightParams>\n    <paramMap>\n      <Range>") + range +
           "</Range>\n    </paramMap>\n  </lightParams>\n</Light>\n";
}

// What an asset refers to, and what that refers to in turn, is loaded as a tool run reads it: the
// first that does not read is named, also one whose source is missing or no regular file, or that
// nothing stands for. A link to the light's file reads as the file.
TEST_F(AssetUtilTest, LoadingReferencesNamesTheFirstOneThatDoesNotRead)
{
    // Read strictly, the light with the range "far" counts as unread; a game load would give it
    // the default and carry on, and the case would find nothing to name.
    DefParseSetStrict(true);
    struct Case
    {
        std::string mLabel;
        const char* mLight;                  // the light's text
        const char* mReference;              // the marker set's reference to it
        const SourceFormRow* mForm;          // put in place of the light's file; null for the file
        const char* mUnread;                 // "" when every reference reads
    };
    std::vector<Case> cases = {
        {"every reference reads", "12", "lamp.light", nullptr, ""},
        {"the light holds a refused value", "far", "lamp.light", nullptr, "res/lamp.light"},
        {"a reference to nothing", "12", "lamb.light", nullptr, "res/lamb.light"},
        {kSourceFormLinkToFile.mLabel, "12", "lamp.light", &kSourceFormLinkToFile, ""},
    };
    for (const SourceFormRow& form : kSourceFormsThatDoNotRead)
        cases.push_back({form.mLabel, "12", "lamp.light", &form, "res/lamp.light"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Loaded assets and compiled files of the case before would be used in place of the
        // changed sources, so both go before the new files are written.
        AssetCatalogPurgeAllUnlocked();
        fs::remove_all(TreePath("xbin"));
        fs::remove_all(TreePath("res"));
        WriteFile("res/lamp.light.xml", LightText(c.mLight));
        // The light is written as a good file first, and the form then takes its place, so the two
        // differ only in what stands at that path.
        if (c.mForm != nullptr)
        {
            ASSERT_TRUE(SourceFormPut(TreePath("res/lamp.light.xml"), c.mForm->mForm));
        }
        WriteFile("res/lamps.markerset.xml", MarkerSetText(c.mReference));
        WriteFile("res/town.world.xml", "<World>\n  <pRegionPlaces>\n    <assetMarkerSet>lamps.markerset"
                                        "</assetMarkerSet>\n  </pRegionPlaces>\n</World>\n");
        // Loads the world and follows its references to the marker set and on to the light. The
        // marker set must be loaded as well, which shows that the walk went through it and did not
        // stop at the world. For a case with a form, the log also has to give that form's reason.
        auto check = [&] {
            DebugOutputCapture output;
            XAsset* pWorld = World("res/town.world");
            AssetGetPtr(pWorld);
            XAsset* pUnread = AssetUtilLoadReferences(pWorld);
            std::string unread = pUnread != nullptr ? pUnread->assetPath.CStr() : "";
            bool said = c.mForm == nullptr || output.Text().find(c.mForm->mReason) != std::string::npos;
            bool passed = unread == c.mUnread && said && AssetIsLoadedByPath("res/lamps.markerset");
            // Only a bool goes back to SourceFormCheck, so the details of a mismatch are printed
            // here.
            if (!passed)
                fprintf(stderr, "unread '%s'; the output:\n%s", unread.c_str(), output.Text().c_str());
            return passed;
        };
        EXPECT_TRUE(c.mForm != nullptr ? SourceFormCheck(c.mForm->mForm, check) : check());
    }
}

TEST_F(AssetUtilTest, PathsInsideTheRelativeDirectoryLoseIt)
{
    // A file directly in the directory becomes a bare name, one in a subfolder gets "./": without
    // it "icons/panel.texture" would read back as a full path. Case is ignored when comparing, and
    // the closing slash keeps "res/uix/" from matching "res/ui/".
    struct Case
    {
        const char* mDirectory;
        const char* mPath;
        const char* mRelative;
    } cases[] = {
        {"res/ui/", "res/ui/panel.texture", "panel.texture"},
        {"res/ui/", "res/ui/icons/panel.texture", "./icons/panel.texture"},
        {"RES/UI/", "res/ui/panel.texture", "panel.texture"},
        {"res/ui/", "res/uix/panel.texture", "res/uix/panel.texture"},
        {"res/ui/", "res/ui/", "res/ui/"},
        {"", "res/ui/panel.texture", "res/ui/panel.texture"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mDirectory) + " - " + c.mPath);
        AssetSourceSetRelativeDir(c.mDirectory);
        EXPECT_EQ(AssetUtilMakeRelativePath(c.mPath), c.mRelative);
    }
}

// Whatever folder a definition lies in, a reference written relative to it reads back as the
// same path: subfolders, folders named like a root, and paths outside the folder.
TEST_F(AssetUtilTest, RelativeFormResolvesToThePathItWasMadeFrom)
{
    const char* directories[] = {"", "res/", "res/fx/", "res/fx/sparks/", "sys/"};
    // The hard paths repeat a root's name inside a folder: seen from "res/fx/",
    // "res/fx/res/fx/deep.sound" has to become "./res/fx/deep.sound", since without the "./" it
    // would read back as another asset.
    const char* paths[] = {
        "res/fx/spark.texture",      "res/fx/sparks/spark.texture", "res/fx/sys/hit.sound",
        "res/fx/res/fx/deep.sound",  "res/fxa/other.texture",       "sys/white.texture",
        "sys/res/odd.texture",       "res/fx/sparks/a/b/c.texture", "res/top.texture",
    };
    for (const char* directory : directories)
    {
        AssetSourceSetRelativeDir(directory);
        for (const char* path : paths)
        {
            SCOPED_TRACE(std::string(directory) + " : " + path);
            XString relative = AssetUtilMakeRelativePath(path);
            EXPECT_EQ(AssetUtilResolveRelativePath(relative), path) << "written as " << relative.CStr();
        }
    }
}

TEST_F(AssetUtilTest, RelativePathsBetweenAssetsAndToFiles)
{
    XAsset* pSet = AssetPtrFromPath("res/fx/lamps.markerset", ASSET_TYPE_MARKERSET);
    // Set to a folder neither asset lies in: the result must follow the marker set's folder, and
    // the directory set here must still be in place afterwards.
    AssetSourceSetRelativeDir("res/other/");
    EXPECT_STREQ(AssetUtilRelativePathBetweenAssets(pSet, AssetPtrFromPath("res/fx/a/lamp.light", ASSET_TYPE_LIGHT)),
                 "./a/lamp.light");
    EXPECT_STREQ(AssetUtilRelativePathBetweenAssets(pSet, AssetPtrFromPath("sys/lamp.light", ASSET_TYPE_LIGHT)),
                 "sys/lamp.light");
    EXPECT_STREQ(AssetSourceGetRelativeDir(), "res/other/");

    AssetSourceSetRelativeDir("res/shaders/");
    EXPECT_STREQ(AssetUtilResolveRelativeFullPath("common.hlsl"), TreePath("res/shaders/common.hlsl").c_str());
    EXPECT_STREQ(AssetUtilResolveRelativeFullPath(""), "");
    DebugOutputCapture output;
    // Climbing out, an absolute path, climbing from a root folder and a drive letter all give an
    // empty string, so a caller has to check for it before opening a file.
    for (const char* outside : {"./../../etc/passwd", "/etc/passwd", "res/../../x.hlsl", "C:/x.hlsl"})
    {
        SCOPED_TRACE(outside);
        EXPECT_STREQ(AssetUtilResolveRelativeFullPath(outside), "");
    }
    EXPECT_NE(output.Text().find("names no file in the asset folders"), std::string::npos);
}

// ---- Whole files ----

TEST_F(AssetUtilTest, WholeFilesReadAsText)
{
    WriteFile("res/shaders/a.hlsl", "float4 main();\n");
    WriteFile("res/shaders/empty.hlsl", "");
    EXPECT_STREQ(ReadFileToString(TreePath("res/shaders/a.hlsl").c_str()), "float4 main();\n");
    // An empty file and a missing one both give an empty string, so a caller that must tell them
    // apart has to ask for the file's existence itself.
    EXPECT_STREQ(ReadFileToString(TreePath("res/shaders/empty.hlsl").c_str()), "");
    EXPECT_STREQ(ReadFileToString(TreePath("res/shaders/missing.hlsl").c_str()), "");

    // Beyond the largest block the allocator gives: refused with a message, not an assertion.
    WriteFile("res/shaders/huge.hlsl", "");
    // Gives the file its length without the test having to write a hundred million bytes.
    fs::resize_file(TreePath("res/shaders/huge.hlsl"), 100000000);
    DebugOutputCapture output;
    EXPECT_STREQ(ReadFileToString(TreePath("res/shaders/huge.hlsl").c_str()), "");
    EXPECT_NE(output.Text().find("is too large to read whole"), std::string::npos);
}

// A named pipe where an asset's source should be is refused at once with its line, and the asset
// fails as one whose source does not read: a text definition, and the bytes of a binary source.
TEST_F(AssetUtilTest, ANamedPipeSourceIsRefusedAtOnceWithItsLine)
{
    WriteFile("res/fx/glow.material.xml", MaterialText("./glow.texture"));
    std::string material = TreePath("res/fx/pipe.material.xml");
    std::string bytes = TreePath("res/fx/pipe.ogg");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here, so a load that simply opened its source would hang.
    ASSERT_TRUE(NamedPipeMake(material));
    ASSERT_TRUE(NamedPipeMake(bytes));
    EXPECT_TRUE(NamedPipeRefusedSaying(
        [&] {
            XAsset* pPipe = AssetPtrFromPath("res/fx/pipe.material", ASSET_TYPE_MATERIAL);
            AssetGetPtr(pPipe);
            return pPipe->assetLocation == ASSET_LOCATION_FAILURE;
        },
        NamedPipeRefusal(material)));
    EXPECT_TRUE(NamedPipeRefusedSaying(
        [&] {
            uint8_t* pBytes = nullptr;
            int size = 0;
            // The pointer stays null when the read is refused, so the caller has nothing to free.
            return !AssetUtilReadFileBytes(bytes.c_str(), &pBytes, &size) && pBytes == nullptr;
        },
        NamedPipeRefusal(bytes)));
}

} // namespace
