#include "Editor/ToolRun.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefParse.h"
#include "data/WorldSchema.h"
#include "support/AssetFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

class ToolRunTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        WriteFile("res/bogus.world.xml", WorldText("Bogus"));
        StartSources();
    }
};

// Inside the run a source holding a refused value does not read; after it, the game reads it with
// the value's default, and a failure copy it held before the run (a source that is missing) is
// left as it was. A tool process (-edit, -view) reads strictly before and after the run alike.
TEST_F(ToolRunTest, AfterTheRunTheProgramReadsAsItReadBefore)
{
    const struct
    {
        const char* label;
        bool strictAround;
    } kCases[] = {
        {"in the game", false},
        {"in a tool process", true},
    };
    XAsset* pBogus = AssetPtrFromPath("res/bogus.world", ASSET_TYPE_WORLD);
    XAsset* pMissing = AssetPtrFromPath("res/missing.world", ASSET_TYPE_WORLD);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        // Each case from the sources alone: none compiled yet.
        std::filesystem::remove_all(TreePath("xbin"));
        AssetCatalogResetAsset(pBogus);
        AssetCatalogResetAsset(pMissing);
        DefParseSetStrict(c.strictAround);
        AssetGetPtr(pMissing);
        ASSERT_EQ(pMissing->assetLocation, ASSET_LOCATION_FAILURE);
        const DefHeader* pMissingCopy = pMissing->pAssetData;

        ToolRunBegin();
        EXPECT_TRUE(DefParseIsStrict());
        AssetGetPtr(pBogus);
        EXPECT_EQ(pBogus->assetLocation, ASSET_LOCATION_FAILURE) << "read leniently inside the run";
        ToolRunEnd();

        EXPECT_EQ(DefParseIsStrict(), c.strictAround);
        EXPECT_EQ(pMissing->pAssetData, pMissingCopy) << "the earlier failure copy was read again";
        const DefWorld* pWorld = (const DefWorld*)AssetGetPtr(pBogus);
        EXPECT_EQ(pBogus->assetLocation == ASSET_LOCATION_FAILURE, c.strictAround);
        if (!c.strictAround)
        {
            EXPECT_EQ(pWorld->worldType, 0) << "the default of the refused value";
        }
    }
}

}   // namespace
