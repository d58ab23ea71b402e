/*
 * Checks that binding gives each row of gGameAssetRows a catalog record of the row's type and
 * path, and that one path leads to one record however it is spelled. Both tests read handles
 * before they bind anything themselves, so the handles must be filled by the time a test body
 * starts.
 */
#include "code/GameAssets.h"

#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetType.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{

class GameAssetsTest : public GameFixture
{
};

// Every row names its own record, of its own type, under its own path.
TEST_F(GameAssetsTest, EveryRowBindsWithItsType)
{
    std::set<XAsset*> records;
    std::map<int32_t, int> rowsByType;
    for (const GameAssetRow& row : gGameAssetRows)
    {
        SCOPED_TRACE(row.path);
        XAsset* pAsset = *row.ppHandle;
        ASSERT_NE(pAsset, nullptr);
        EXPECT_EQ(pAsset->assetType, row.assetType);
        EXPECT_EQ(AssetTypeFromPath(row.path), row.assetType);
        EXPECT_STREQ(pAsset->assetPath.CStr(), row.path);
        EXPECT_EQ(AssetCatalogFindAsset(XString(row.path)), pAsset);
        // A set keeps one copy of a shared record, so two rows bound to the same record would
        // leave it smaller than the row count.
        records.insert(pAsset);
        rowsByType[row.assetType]++;
    }
    EXPECT_EQ(records.size(), (size_t)GAME_ASSET_ROW_COUNT);
    // The maps must match exactly, so a new row of a listed type, or a row of an unlisted type,
    // means a change here. The counts add up to 1339.
    std::map<int32_t, int> expected = {{ASSET_TYPE_TEXTURE, 1147}, {ASSET_TYPE_SOUND, 82}, {ASSET_TYPE_PARTICLE, 44},
                                       {ASSET_TYPE_FLANIM, 29},    {ASSET_TYPE_FONT, 22},  {ASSET_TYPE_MATERIAL, 9},
                                       {ASSET_TYPE_SHADER, 6}};
    EXPECT_EQ(rowsByType, expected);
}

// A path bound twice, or written in capitals with backslashes, is one record.
TEST_F(GameAssetsTest, OnePathIsOneRecord)
{
    XAsset* pCheck = gTex_ui_check;
    GameAssetsBind();
    EXPECT_EQ(gTex_ui_check, pCheck);
    EXPECT_EQ(AssetPtrFromPath("res/ui/check.texture", ASSET_TYPE_TEXTURE), pCheck);
    EXPECT_EQ(AssetPtrFromPath("RES\\UI\\Check.texture", ASSET_TYPE_TEXTURE), pCheck);
    EXPECT_EQ(AssetPtrFromPath("sys/white_pixel.texture", ASSET_TYPE_TEXTURE), gTex_sys_white_pixel);
    EXPECT_STREQ(gSnd_music_hunt__fight_and_flee->assetPath.CStr(), "res/music/hunt, fight and flee.sound");
}

}   // namespace
