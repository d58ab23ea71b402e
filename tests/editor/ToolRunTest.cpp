#include "Editor/ToolRun.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefParse.h"
#include "data/WorldSchema.h"
#include "support/AssetFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// A source that an importer reads as text (a sound set, a flanim's export, a structure's exchange
// file) is read by the game with a refused value's default, and keeps no compiled file: a tool run
// after it reads the source again, strictly, and refuses it, where it would have taken the file.
TEST_F(ToolRunTest, WhatTheGameImportedWithADefaultAToolRunReadsAgainAndRefuses)
{
    WriteFile("res/steps.xmlsound", "<Sound>\n  <volume>loud</volume>\n</Sound>\n");
    WriteFile("res/walker.anim.xml", "<flanim><fps>2x0</fps><frcnt>1</frcnt>"
                                     "<actLst><act><name>idle</name><start>0</start><end>0</end></act></actLst>"
                                     "<l><n>body</n><v><f><p>1 2</p></f></v></l></flanim>\n");
    WriteFile("res/plate.xstructure", "<DefXStructFile><pSubMeshArray><subMeshName>plate</subMeshName>"
                                      "<pVertexArray><p>0 zero 0</p></pVertexArray><pVertexArray><p>1 0 0</p>"
                                      "</pVertexArray><pVertexArray><p>0 1 0</p></pVertexArray><pIndexArray>0"
                                      "</pIndexArray><pIndexArray>1</pIndexArray><pIndexArray>2</pIndexArray>"
                                      "</pSubMeshArray></DefXStructFile>\n");
    const struct
    {
        const char* mPath;
        int32_t mAssetType;
    } kCases[] = {
        {"res/steps.sound", ASSET_TYPE_SOUND},
        {"res/walker.flanim", ASSET_TYPE_FLANIM},
        {"res/plate.structure", ASSET_TYPE_STRUCTURE},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mPath);
        XAsset* pAsset = AssetPtrFromPath(c.mPath, c.mAssetType);
        DefParseSetStrict(false);
        AssetGetPtr(pAsset);
        ASSERT_NE(pAsset->assetLocation, ASSET_LOCATION_FAILURE) << "the game builds it from the default";
        EXPECT_FALSE(std::filesystem::exists(TreePath(std::string("xbin/") + c.mPath + ".xbin")));

        AssetCatalogResetAsset(pAsset);
        ToolRunBegin();
        AssetGetPtr(pAsset);
        EXPECT_EQ(pAsset->assetLocation, ASSET_LOCATION_FAILURE) << "the tool run took what the game built";
        ToolRunEnd();
    }
}

}   // namespace
