// The game binds its asset globals from static initialisers, before main and before any start-up:
// the catalog makes itself for them, and the data-system start keeps what they made.
#include "data/AssetCatalog.h"

#include "data/AssetType.h"
#include "data/DataSystem.h"

#include <gtest/gtest.h>

namespace
{

XAsset* gpButtonTexture = AssetPtrFromPath("Res\\UI\\Button.texture", ASSET_TYPE_TEXTURE);
XAsset* gpButtonTextureAgain = AssetPtrFromPath("res/ui/button.texture", ASSET_TYPE_TEXTURE);
XAsset* gpClickSound = AssetPtrFromPath("res/sfx/click.sound", ASSET_TYPE_SOUND);

TEST(AssetGlobals, HandlesBoundBeforeMainSurviveTheDataSystemStart)
{
    ASSERT_NE(gpButtonTexture, nullptr);
    EXPECT_EQ(gpButtonTexture, gpButtonTextureAgain);
    DataSystemInitForApp();
    EXPECT_EQ(AssetCatalogFindAsset("res/ui/button.texture"), gpButtonTexture);
    EXPECT_EQ(AssetPtrFromPath("res/sfx/click.sound", ASSET_TYPE_SOUND), gpClickSound);
    EXPECT_EQ(gpClickSound->assetLocation, ASSET_LOCATION_NONE);
    DataSystemDisposeForApp();
    EXPECT_EQ(AssetCatalogFindAsset("res/ui/button.texture"), nullptr);
}

} // namespace
