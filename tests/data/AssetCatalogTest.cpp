/*
 * Follows asset records through their states. Asking for a path gives one record per folded path,
 * still without data; AssetGetPtr loads the definition on first use and falls back to a copy of
 * the type's failure asset when that fails. Locks, purges, packs and writable reloads then decide
 * whether the data may be replaced. Tests write source files before the first use that should find
 * them and read assetLocation and pAssetData afterwards. gCompilingMode is shared by all tests, so
 * those that switch it off switch it on again.
 */
#include "data/AssetCatalog.h"

#include "AssetFixture.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/WorldSchema.h"
#include "core/XPlatform.h"

#include <gtest/gtest.h>

namespace
{

class AssetCatalogTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        StartSources();
    }
};

int gWorldDetachCount;
int gWorldAttachCount;
void CountWorldDetach(XAsset*, void*) { gWorldDetachCount++; }
void CountWorldAttach(const char*, void*) { gWorldAttachCount++; }

// Counts attach and detach of worlds for one test.
class WorldOpsScope
{
public:
    WorldOpsScope()
    {
        // The counters are globals shared between tests, so each scope starts them from zero.
        gWorldDetachCount = gWorldAttachCount = 0;
        AssetRegistrySetOperations(ASSET_TYPE_WORLD, AssetTypeOps{CountWorldAttach, CountWorldDetach, nullptr, nullptr});
    }
    // Removes the callbacks even when a test leaves early, so worlds loaded or purged later do not
    // run the counters.
    ~WorldOpsScope() { AssetRegistrySetOperations(ASSET_TYPE_WORLD, AssetTypeOps{}); }
};

// Goes through AssetGetPtr, so reading a world this way also loads it. Tests that check the
// unloaded state must do so before calling it. The cast is unchecked: pass world assets only.
const DefWorld* WorldOf(XAsset* pAsset)
{
    return (const DefWorld*)AssetGetPtr(pAsset);
}

TEST_F(AssetCatalogTest, CaseAndSeparatorFoldingGiveOneHandle)
{
    XAsset* pA = AssetPtrFromPath("Res\\Fx\\Spark.Particle", ASSET_TYPE_PARTICLE);
    XAsset* pB = AssetPtrFromPath("res/fx/spark.particle", ASSET_TYPE_PARTICLE);
    EXPECT_EQ(pA, pB);
    EXPECT_STREQ(AssetGetPath(pA), "res/fx/spark.particle");
    EXPECT_STREQ(AssetGetName(pA), "res/fx/spark");
    // Asking for a path creates a record without looking for its data, so it has no location yet.
    EXPECT_EQ(pA->assetLocation, ASSET_LOCATION_NONE);
    EXPECT_EQ(AssetCatalogFindAsset("RES/FX/SPARK.PARTICLE"), pA);
    EXPECT_EQ(AssetCatalogFindAsset("res/fx/other.particle"), nullptr);
    EXPECT_EQ(AssetPtrFromPath("", ASSET_TYPE_TEXTURE), nullptr);
    EXPECT_EQ(AssetCatalogIterFirst(), AssetCatalogIterFirst());
    int count = 0;
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr; AssetCatalogIterNext(iter))
        count++;
    // The differently spelled lookups met in one record, and neither the failed search nor the
    // empty path added another.
    EXPECT_EQ(count, 1);
}

TEST_F(AssetCatalogTest, InvalidPathsAndTypesAssertForCodeAndFailForInput)
{
    EXPECT_XASSERT(AssetPtrFromPath("/etc/passwd.texture", ASSET_TYPE_TEXTURE), "AssetPathIsValid");
    EXPECT_XASSERT(AssetPtrFromPath("res/x.sound", ASSET_TYPE_TEXTURE), "AssetTypeFromPath(assetPath) == assetType");
    AssetPtrFromPath("res/x.sound", ASSET_TYPE_SOUND);

    DebugOutputCapture output;
    // Starts as a non-null value, so the checks below prove that a refusal clears the result
    // instead of leaving it untouched.
    XAsset* pAsset = (XAsset*)1;
    // In order: an absolute path, one that climbs out with "..", a drive letter, an extension of
    // no asset type, and a valid path whose type is not the one asked for.
    const char* refused[] = {"/etc/passwd.texture", "res/../../x.texture", "C:/x.texture", "res/x.png", "res/x.sound"};
    for (const char* path : refused)
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(AssetPtrFromPathChecked(path, ASSET_TYPE_TEXTURE, &pAsset));
        EXPECT_EQ(pAsset, nullptr);
        EXPECT_NE(output.Text().find(path), std::string::npos);
    }
    // An empty path is accepted as "no asset": the call succeeds and the result is null. Callers
    // must therefore test the pointer as well as the return value.
    EXPECT_TRUE(AssetPtrFromPathChecked("", ASSET_TYPE_TEXTURE, &pAsset));
    EXPECT_EQ(pAsset, nullptr);
    // Type 0 accepts the type given by the extension, so the same path that was refused as a
    // texture now yields the sound record made earlier.
    EXPECT_TRUE(AssetPtrFromPathChecked("res/x.sound", 0, &pAsset));
    EXPECT_EQ(pAsset, AssetCatalogFindAsset("res/x.sound"));
}

TEST_F(AssetCatalogTest, MemoryAssetsAreNumberedFromTwoWhateverTheirType)
{
    XAsset* pFirst = AssetCatalogNewMemoryAsset(ASSET_TYPE_WORLD, DefHeaderNew(AssetTypeGetDefMap(ASSET_TYPE_WORLD)));
    XAsset* pSecond = AssetCatalogNewMemoryAsset(ASSET_TYPE_LIGHT, DefHeaderNew(AssetTypeGetDefMap(ASSET_TYPE_LIGHT)));
    // One counter serves all types, so the light gets 3 and not a 2 of its own. The extension
    // comes from the type.
    EXPECT_STREQ(AssetGetPath(pFirst), "!mem/2.world");
    EXPECT_STREQ(AssetGetPath(pSecond), "!mem/3.light");
    EXPECT_EQ(pFirst->assetLocation, ASSET_LOCATION_MEMORY);
    EXPECT_TRUE(AssetIsLoaded(pSecond));
}

TEST_F(AssetCatalogTest, TextDefinitionCompilesOnFirstUse)
{
    WriteFile("res/town.world.xml", WorldText("Loading"));
    XAsset* pAsset = AssetPtrFromPath("res/town.world", ASSET_TYPE_WORLD);
    EXPECT_FALSE(AssetIsLoaded(pAsset));
    // This read triggers the load, so the checks after it depend on it. The type is 1 because of
    // the file's "Loading"; a definition without a source would give 0.
    EXPECT_EQ(WorldOf(pAsset)->worldType, 1);
    EXPECT_EQ(pAsset->assetLocation, ASSET_LOCATION_SOURCE);
    EXPECT_NE(pAsset->pAssetData->pParseTree, nullptr);
    EXPECT_TRUE(AssetExists("res/town.world"));
    EXPECT_TRUE(AssetIsLoadedByPath("RES/TOWN.WORLD"));
}

TEST_F(AssetCatalogTest, ExistenceFollowsRecordsAndInCompilingModeSourceFiles)
{
    EXPECT_FALSE(AssetExists(""));
    EXPECT_FALSE(AssetExists("res/town.world"));
    WriteFile("res/town.world.xml", WorldText("Loading"));
    EXPECT_TRUE(AssetExists("res/town.world"));
    EXPECT_TRUE(AssetPathFileExists("res/town.world"));
    // Asking whether an asset exists looked at the disk but left no record behind.
    EXPECT_EQ(AssetCatalogFindAsset("res/town.world"), nullptr);
    // Outside compiling mode the source file no longer counts, so the answer turns to false until
    // a record with a location is added.
    gCompilingMode = false;
    EXPECT_FALSE(AssetExists("res/town.world"));
    AssetCatalogNewSourceAsset("res/town.world", ASSET_TYPE_WORLD, nullptr);
    EXPECT_TRUE(AssetExists("res/town.world"));
    gCompilingMode = true;
}

TEST_F(AssetCatalogTest, FailureCopyIsLoadedButDoesNotExist)
{
    DebugOutputCapture output;
    XAsset* pAsset = AssetPtrFromPath("res/missing.world", ASSET_TYPE_WORLD);
    EXPECT_EQ(WorldOf(pAsset)->worldType, 0);
    EXPECT_TRUE(AssetIsLoaded(pAsset));
    EXPECT_EQ(pAsset->assetLocation, ASSET_LOCATION_FAILURE);
    EXPECT_FALSE(AssetExists("res/missing.world"));
    EXPECT_NE(output.Text().find("Can't load asset: 'res/missing.world'"), std::string::npos);
    XAsset* pFailure = AssetCatalogGetFailureAsset(ASSET_TYPE_WORLD);
    EXPECT_STREQ(AssetGetPath(pFailure), "sys/failureasset.world");
    // The copy has a definition of its own, so purging this asset cannot take away the data of the
    // failure asset.
    EXPECT_NE(pAsset->pAssetData->pDefinition, pFailure->pAssetData->pDefinition);
    EXPECT_EQ(pAsset->pAssetData->pParseTree, nullptr);
    EXPECT_EQ(WorldOf(AssetGetNullAsset(ASSET_TYPE_WORLD))->worldType, 0);
    EXPECT_EQ(AssetGetNullAsset(ASSET_TYPE_WORLD)->assetLocation, ASSET_LOCATION_FAILURE);
}

TEST_F(AssetCatalogTest, AFailureAssetWithoutSourcesIsBuiltInMemoryForItself)
{
    DebugOutputCapture output;
    XAsset* pFailure = AssetCatalogGetFailureAsset(ASSET_TYPE_WORLD);
    EXPECT_EQ(WorldOf(pFailure)->worldType, 0);
    // The failure asset has no other asset to fall back on. It gets a default definition built in
    // memory and stays without a location, unlike an ordinary asset that failed. This is an
    // expected state, so no read error is printed.
    EXPECT_EQ(pFailure->assetLocation, ASSET_LOCATION_NONE);
    EXPECT_EQ(output.Text().find("failed to read"), std::string::npos);
    XAsset* pNull = AssetGetNullAsset(ASSET_TYPE_WORLD);
    EXPECT_EQ(WorldOf(pNull)->worldType, 0);
    EXPECT_EQ(output.Text().find("Non standard"), std::string::npos);
}

TEST_F(AssetCatalogTest, FailureCopiesComeFromTheLockedFailureAssetWithoutPurgingIt)
{
    WriteFile("sys/failureasset.world.xml", WorldText("Loading"));
    XAsset* pFailure = AssetCatalogGetFailureAsset(ASSET_TYPE_WORLD);
    // The lock returns the current data, which is compared after two failed loads. The same
    // pointer shows that making copies neither purged nor reloaded the original, and the value 1
    // shows that the copies took their content from its file.
    DefHeader* pFailureData = AssetCatalogLockAsset(pFailure);
    EXPECT_EQ(WorldOf(AssetPtrFromPath("res/a.world", ASSET_TYPE_WORLD))->worldType, 1);
    EXPECT_EQ(WorldOf(AssetPtrFromPath("res/b.world", ASSET_TYPE_WORLD))->worldType, 1);
    EXPECT_EQ(pFailure->pAssetData, pFailureData);
    AssetCatalogUnlockAsset(pFailure);
}

TEST_F(AssetCatalogTest, FailureCopiesAreNeverAttachedOrDetached)
{
    WorldOpsScope ops;
    WriteFile("sys/failureasset.world.xml", WorldText("Normal"));
    XAsset* pAsset = AssetPtrFromPath("res/missing.world", ASSET_TYPE_WORLD);
    // Loading the missing world first loads the failure asset, which comes from a file and is
    // attached. The copy made from it is not, so the count is 1 and not 2.
    AssetGetPtr(pAsset);
    EXPECT_EQ(gWorldAttachCount, 1);   // the failure asset itself
    AssetCatalogPurgeAsset(pAsset);
    // The copy was never attached, so a detach here would leave the pair unbalanced. Purging the
    // failure asset itself brings the one matching detach.
    EXPECT_EQ(gWorldDetachCount, 0);
    AssetCatalogPurgeAsset(AssetCatalogGetFailureAsset(ASSET_TYPE_WORLD));
    EXPECT_EQ(gWorldDetachCount, 1);
}

TEST_F(AssetCatalogTest, CtrlRRetriesFailuresAndSkipsLockedAndMemoryAssets)
{
    XAsset* pFailed = AssetPtrFromPath("res/late.world", ASSET_TYPE_WORLD);
    // Must fail before the file is written. The failure copy then stays in place until a purge,
    // even though the source exists by now.
    AssetGetPtr(pFailed);
    WriteFile("res/late.world.xml", WorldText("Loading"));
    WriteFile("res/held.world.xml", WorldText("Loading"));
    XAsset* pLocked = AssetPtrFromPath("res/held.world", ASSET_TYPE_WORLD);
    DefHeader* pHeld = AssetCatalogLockAsset(pLocked);
    XAsset* pMemory = AssetCatalogNewMemoryAsset(ASSET_TYPE_WORLD, DefHeaderNew(AssetTypeGetDefMap(ASSET_TYPE_WORLD)));

    AssetCatalogPurgeAllUnlocked();
    EXPECT_FALSE(AssetIsLoaded(pFailed));
    EXPECT_EQ(pFailed->assetLocation, ASSET_LOCATION_NONE);
    // The holder of a lock keeps a pointer to this data, so the purge must leave it where it is.
    EXPECT_EQ(pLocked->pAssetData, pHeld);
    // A memory asset has no file to be read from again, so purging it would lose its content.
    EXPECT_TRUE(AssetIsLoaded(pMemory));
    // The purge returned the record to the unlocated state, so this use searches again and finds
    // the file written after the first failure.
    EXPECT_EQ(WorldOf(pFailed)->worldType, 1);
    EXPECT_EQ(pFailed->assetLocation, ASSET_LOCATION_SOURCE);
    AssetCatalogUnlockAsset(pLocked);
    // Locks are counted and each needs one unlock. A further unlock would take the count below
    // zero.
    EXPECT_XASSERT(AssetCatalogUnlockAsset(pLocked), "pAsset->lockCount > 0");
}

TEST_F(AssetCatalogTest, PurgingALockedAssetAsserts)
{
    XAsset* pAsset = AssetPtrFromPath("res/a.world", ASSET_TYPE_WORLD);
    AssetCatalogLockAsset(pAsset);
    EXPECT_XASSERT(AssetCatalogPurgeAsset(pAsset), "pAsset->lockCount == 0");
    AssetCatalogUnlockAsset(pAsset);
}

TEST_F(AssetCatalogTest, WritableReloadOfAFailureReportsFailure)
{
    XAsset* pMissing = AssetPtrFromPath("res/missing.world", ASSET_TYPE_WORLD);
    // The reload ends in a failure copy, which is data but not the asset's own, so the call
    // reports false.
    EXPECT_FALSE(AssetCatalogMakeWritable(pMissing));
    EXPECT_EQ(pMissing->assetLocation, ASSET_LOCATION_FAILURE);

    WriteFile("res/town.world.xml", WorldText("Loading"));
    XAsset* pTown = AssetPtrFromPath("res/town.world", ASSET_TYPE_WORLD);
    EXPECT_TRUE(AssetCatalogMakeWritable(pTown));
    // Taken after the first call, since making an asset writable may replace its data.
    DefHeader* pData = pTown->pAssetData;
    // The asset is already writable, so nothing is reloaded and the data stays. False therefore
    // covers both "failed" and "nothing done", while AssetCatalogReloadAsWritable below still
    // reports success on the same asset.
    EXPECT_FALSE(AssetCatalogMakeWritable(pTown));
    EXPECT_EQ(pTown->pAssetData, pData);
    EXPECT_TRUE(AssetCatalogReloadAsWritable(pTown));
}

TEST_F(AssetCatalogTest, PackRecordsThatConflictAreSkipped)
{
    XAsset* pMemory = AssetCatalogNewMemoryAsset(ASSET_TYPE_WORLD, DefHeaderNew(AssetTypeGetDefMap(ASSET_TYPE_WORLD)));
    WriteFile("res/town.world.xml", WorldText("Loading"));
    XAsset* pLoaded = AssetPtrFromPath("res/town.world", ASSET_TYPE_WORLD);
    AssetGetPtr(pLoaded);
    XAsset* pFailed = AssetPtrFromPath("res/gone.world", ASSET_TYPE_WORLD);
    AssetGetPtr(pFailed);

    DebugOutputCapture output;
    // A pack record may not displace a memory asset or a loaded source asset. A failure copy gives
    // way: its data is dropped and the record takes the pack's location. Once a pack holds the
    // path, a second pack is refused, so the first one registered wins.
    EXPECT_FALSE(AssetCatalogNewPackAsset(AssetGetPath(pMemory), ASSET_TYPE_WORLD, "a.xpack", 12, 40, 0));
    EXPECT_FALSE(AssetCatalogNewPackAsset("res/town.world", ASSET_TYPE_WORLD, "a.xpack", 12, 40, 0));
    EXPECT_TRUE(AssetCatalogNewPackAsset("res/gone.world", ASSET_TYPE_WORLD, "a.xpack", 12, 40, 0));
    EXPECT_FALSE(AssetCatalogNewPackAsset("res/gone.world", ASSET_TYPE_WORLD, "b.xpack", 12, 40, 0));
    EXPECT_NE(output.Text().find("'res/gone.world' of 'b.xpack' skipped"), std::string::npos);
    EXPECT_FALSE(AssetIsLoaded(pFailed));
    EXPECT_EQ(pFailed->assetLocation, ASSET_LOCATION_PACK);
    EXPECT_EQ(pFailed->packOffset, 12u);
    EXPECT_EQ(pMemory->assetLocation, ASSET_LOCATION_MEMORY);
}

TEST_F(AssetCatalogTest, HardwareBufferReadsStayInsideTheBlob)
{
    ASSERT_TRUE(AssetCatalogNewPackAsset("res/t.texture", ASSET_TYPE_TEXTURE, TreePath("none.xpack").c_str(), 100, 64, 32));
    XAsset* pAsset = AssetCatalogFindAsset("res/t.texture");
    uint8_t buffer[16] = {};
    DebugOutputCapture output;
    // base + offset + size beyond the blob, also where a 32-bit sum would wrap.
    EXPECT_FALSE(AssetCatalogLoadHWBuffer(pAsset, buffer, 8, 16, 48));
    // In 32 bits 0xFFFFFFF0 + 16 wraps to 0 and only the base of 48 would remain, which looks
    // harmless. The sum must be formed without wrapping for the read to be refused.
    EXPECT_FALSE(AssetCatalogLoadHWBuffer(pAsset, buffer, 0xFFFFFFF0u, 16, 48));
    // The message names the range, so the refusal comes from the bounds check and not from a pack
    // file that could not be read.
    EXPECT_NE(output.Text().find("lies outside its blob"), std::string::npos);

    static const uint8_t kInMemory[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    XAsset* pMemory = AssetCatalogNewMemoryAsset(ASSET_TYPE_TEXTURE, DefHeaderNew(AssetTypeGetDefMap(ASSET_TYPE_TEXTURE)));
    ASSERT_GT((uintptr_t)kInMemory, (uintptr_t)0x100000);
    // For a memory asset the last argument is an address and not a position in a blob. Four bytes
    // from offset 2 are 3, 4, 5 and 6.
    EXPECT_TRUE(AssetCatalogLoadHWBuffer(pMemory, buffer, 2, 4, (uintptr_t)kInMemory));
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer[3], 6);
}

TEST_F(AssetCatalogTest, AssetsOfTypeLeaveOutUnlocatedRecords)
{
    // Never used, so it has no location and is left out of the list. The next line does use its
    // asset, and the failed load gives that record a location, so it counts.
    AssetPtrFromPath("res/never.world", ASSET_TYPE_WORLD);
    AssetGetPtr(AssetPtrFromPath("res/failed.world", ASSET_TYPE_WORLD));
    AssetCatalogNewMemoryAsset(ASSET_TYPE_WORLD, DefHeaderNew(AssetTypeGetDefMap(ASSET_TYPE_WORLD)));
    XList<XAsset*> list;
    AssetCatalogGetAssetsOfType(ASSET_TYPE_WORLD, &list);
    // The failure copy and the memory asset; the failure asset built in memory stays unlocated.
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(AssetCatalogTest, SaveOutsideCompilingModeChangesNothing)
{
    WriteFile("res/town.world.xml", WorldText("Loading"));
    XAsset* pAsset = AssetPtrFromPath("res/town.world", ASSET_TYPE_WORLD);
    AssetGetPtr(pAsset);
    // The asset is loaded and otherwise ready, and the same call succeeds once the mode is back,
    // so the mode alone causes the refusal.
    gCompilingMode = false;
    EXPECT_FALSE(AssetCatalogSave(pAsset));
    gCompilingMode = true;
    EXPECT_TRUE(AssetCatalogSave(pAsset));
}

} // namespace
