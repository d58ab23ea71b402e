#include "data/AssetSource.h"

#include "AssetFixture.h"
#include "support/DebugOutputCapture.h"
#include "support/SourceForm.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetType.h"
#include "core/XPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace
{

using AssetSourceTest = AssetFixture;

std::string CurrentFolder()
{
    return std::filesystem::current_path().string();
}

TEST_F(AssetSourceTest, StartingTwoLevelsBelowResFindsIt)
{
    std::filesystem::create_directories(mTree.Path() / "build" / "debug");
    StartSources("build/debug");
    EXPECT_EQ(CurrentFolder(), mTree.Path().string());
    EXPECT_STREQ(AssetSourceGetWorkingDirectory(), mTree.Path().c_str());
    EXPECT_STREQ(AssetSourceGetSysRoot(), mTree.Path().c_str());
    EXPECT_STREQ(FullPathFromAssetPath("res/ui/a.texture"), (mTree.Path().string() + "/res/ui/a.texture").c_str());
    EXPECT_STREQ(AssetPathFromFullPath(TreePath("res/ui/a.png").c_str()), "res/ui/a.png");
}

TEST_F(AssetSourceTest, AFolderWhoseNameOnlyBeginsLikeTheRootIsNotUnderIt)
{
    StartSources();
    std::string sibling = mTree.Path().string() + "s/res/a.png";
    EXPECT_STREQ(AssetPathFromFullPath(sibling.c_str()), AssetPathNormalize(sibling.c_str()));
}

TEST_F(AssetSourceTest, SysRootIsAnEngineFolderBesideTheWorkingFolder)
{
    std::filesystem::remove_all(mTree.Path() / "sys");
    std::filesystem::create_directories(mTree.Path() / "game" / "res");
    std::filesystem::create_directories(mTree.Path() / "Engine" / "sys");
    StartSources("game");
    EXPECT_STREQ(AssetSourceGetSysRoot(), TreePath("Engine").c_str());
    EXPECT_STREQ(FullPathFromAssetPath("sys/x.world"), TreePath("Engine/sys/x.world").c_str());
    EXPECT_STREQ(AssetPathFromFullPath(TreePath("Engine/sys/x.world").c_str()), "sys/x.world");
}

TEST_F(AssetSourceTest, MissingFoldersAreReportedAndStartUpGoesOn)
{
    std::filesystem::remove_all(mTree.Path() / "res");
    std::filesystem::remove_all(mTree.Path() / "sys");
    std::filesystem::create_directories(mTree.Path() / "a" / "b" / "c" / "d");
    DebugOutputCapture output;
    StartSources("a/b/c/d");
    EXPECT_EQ(CurrentFolder(), TreePath("a/b/c/d"));
    EXPECT_NE(output.Text().find("Can't find res directory"), std::string::npos);
    EXPECT_NE(output.Text().find("Can't find sys directory"), std::string::npos);
}

TEST_F(AssetSourceTest, OutsideCompilingModeTheFolderStaysAndIsBothRoots)
{
    std::filesystem::create_directories(mTree.Path() / "build");
    gCompilingMode = false;
    DebugOutputCapture output;
    StartSources("build");
    gCompilingMode = true;
    EXPECT_EQ(CurrentFolder(), TreePath("build"));
    EXPECT_STREQ(AssetSourceGetSysRoot(), TreePath("build").c_str());
}

TEST_F(AssetSourceTest, SourceFilesStandForTheirAssets)
{
    StartSources();
    WriteFile("res/ui/button.png", "png");
    WriteFile("res/ui/button.texture.xml", "<Texture>\n</Texture>\n");
    WriteFile("res/ui/lone.texture.xml", "<Texture>\n</Texture>\n");
    struct Case
    {
        const char* file;
        const char* asset;
    } cases[] = {
        {"res/ui/button.png", "res/ui/button.texture"},
        {"res/ui/button.texture.xml", ""},           // a side-car: the image stands for the asset
        {"res/ui/lone.texture.xml", "res/ui/lone.texture"},
        {"res/ui/menu.material.xml", "res/ui/menu.material"},
        {"res/fx/spark.particle", "res/fx/spark.particle"},
        {"res/snd/hit.WAV", "res/snd/hit.sound"},
        {"res/snd/hit.ogg", "res/snd/hit.sound"},
        {"res/ui/notes.txt", ""},
        {"res/ui/noext", ""},
        {"res/ui.d/noext", ""},
        {"res/ui/what.xml", ""},
        // An animation export is a flanim, not the side-car of a skeletal animation "wizard.anim".
        {"res/fx/wizard.anim.xml", "res/fx/wizard.flanim"},
        {"res/fx/wizard.xan", "res/fx/wizard.anim"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_STREQ(AssetPathFromSourceFile(TreePath(c.file).c_str()), c.asset);
    }
}

TEST_F(AssetSourceTest, SourceAndSideCarPathsByType)
{
    StartSources();
    WriteFile("res/ui/b.jpg", "jpg");
    EXPECT_STREQ(AssetSourceGetFullPath("res/ui/b.texture", ASSET_TYPE_TEXTURE), TreePath("res/ui/b.jpg").c_str());
    EXPECT_STREQ(AssetSourceGetFullPath("res/ui/c.texture", ASSET_TYPE_TEXTURE), TreePath("res/ui/c.png").c_str());
    EXPECT_STREQ(AssetSourceGetFullPath("res/m.material", ASSET_TYPE_MATERIAL), TreePath("res/m.material.xml").c_str());
    EXPECT_STREQ(AssetSourceGetFullPath("sys/s.particle", ASSET_TYPE_PARTICLE), TreePath("sys/s.particle").c_str());
    EXPECT_STREQ(AssetSideCarMakeFullPath("res/ui/b.texture", ASSET_TYPE_TEXTURE), TreePath("res/ui/b.texture.xml").c_str());
    EXPECT_STREQ(AssetSideCarMakeFullPath("res/m.material", ASSET_TYPE_MATERIAL), "");
    // Anything at a later extension's name is the source, though it does not read (a link to
    // nothing, a loop of links): its read says what it is, where the first extension's file would
    // be said missing.
    int number = 0;
    for (const SourceFormRow& form : kSourceFormsThatDoNotRead)
    {
        if (form.mForm == SOURCE_FORM_REMOVED)
            continue;
        SCOPED_TRACE(form.mLabel);
        std::string name = "res/ui/f" + std::to_string(number++);
        WriteFile(name + ".jpg", "jpg");
        ASSERT_TRUE(SourceFormPut(TreePath(name + ".jpg"), form.mForm));
        EXPECT_STREQ(AssetSourceGetFullPath(XString(name.c_str()) + ".texture", ASSET_TYPE_TEXTURE),
                     TreePath(name + ".jpg").c_str());
    }
    const char* const* extensions = nullptr;
    int count = -1;
    AssetSourceGetExtensions(ASSET_TYPE_SOUND, &extensions, &count);
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(extensions[0], ".xmlsound");
    AssetSourceGetExtensions(ASSET_TYPE_WORLD, &extensions, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(extensions, nullptr);
}

// A link stands for what it leads to, as for the game's reads: a link to a file is that file, a
// link to a folder that folder (unless it leads back into one the scan is in). Anything else named
// as a source is entered, for its read to refuse.
TEST_F(AssetSourceTest, ScanEntersEachAssetOnceWithoutData)
{
    StartSources();
    WriteFile("res/ui/button.png", "png");
    WriteFile("res/ui/button.texture.xml", "<Texture>\n</Texture>\n");
    WriteFile("res/ui/lone.texture.xml", "<Texture>\n</Texture>\n");
    WriteFile("sys/failureasset.world.xml", WorldText("Normal"));
    WriteFile("res/!hidden/x.world.xml", WorldText("Normal"));
    WriteFile("res/.git/y.world.xml", WorldText("Normal"));
    WriteFile("res/ui/Capital.world.xml", WorldText("Normal"));
    WriteFile("xbin/atlases/page.png", "png");
    std::filesystem::create_directories(mTree.Path() / "elsewhere");
    WriteFile("elsewhere/far.world.xml", WorldText("Normal"));
    std::filesystem::create_directory_symlink(mTree.Path() / "elsewhere", mTree.Path() / "res" / "linked");
    std::filesystem::create_symlink(TreePath("elsewhere/far.world.xml"), TreePath("res/near.world.xml"));
    std::filesystem::create_directory_symlink(mTree.Path() / "res", mTree.Path() / "elsewhere" / "back");
    std::set<std::string> expected = {"res/ui/button.texture", "res/ui/lone.texture",  "sys/failureasset.world",
                                      "xbin/atlases/page.texture", "res/linked/far.world", "res/near.world"};
    int number = 0;
    for (const SourceFormRow& form : kSourceFormsThatDoNotRead)
    {
        std::string path = "res/forms/f" + std::to_string(number++) + ".world";
        WriteFile(path + ".xml", WorldText("Normal"));
        ASSERT_TRUE(SourceFormPut(TreePath(path + ".xml"), form.mForm)) << form.mLabel;
        if (form.mForm != SOURCE_FORM_REMOVED)
            expected.insert(path);
    }

    DebugOutputCapture output;
    AssetSourceScanAll();
    std::set<std::string> found;
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
    {
        XAsset* pAsset = AssetCatalogIterNext(iter);
        EXPECT_EQ(pAsset->assetLocation, ASSET_LOCATION_SOURCE);
        EXPECT_FALSE(AssetIsLoaded(pAsset));
        found.insert(AssetGetPath(pAsset).CStr());
    }
    EXPECT_EQ(found, expected);
    EXPECT_NE(output.Text().find("Capital.world.xml"), std::string::npos);
    EXPECT_NE(output.Text().find("Content folder '" + TreePath("res/linked/back/") +
                                 "' leads back into a folder that holds it; skipped"),
              std::string::npos)
        << output.Text();
}

// A folder of the scan that is not there is none; one that is there but does not open is skipped
// with the system's reason.
TEST_F(AssetSourceTest, AFolderTheScanCannotOpenIsSkippedWithTheReason)
{
    StartSources();
    WriteFile("res/town.world.xml", WorldText("Normal"));
    WriteFile("xbin/atlases", "a file where the pages' folder belongs");
    DebugOutputCapture output;
    AssetSourceScanAll();
    EXPECT_NE(AssetCatalogFindAsset("res/town.world"), nullptr);
    EXPECT_NE(output.Text().find("Content folder '" + TreePath("xbin/atlases/") +
                                 "' can't be read (Not a directory); skipped"),
              std::string::npos)
        << output.Text();
    std::filesystem::remove(TreePath("xbin/atlases"));
    DebugOutputCapture missing;
    AssetSourceScanAll();
    EXPECT_EQ(missing.Text().find("Content folder"), std::string::npos) << missing.Text();
}

TEST_F(AssetSourceTest, ScanLeavesPackLocatedAssetsAlone)
{
    StartSources();
    WriteFile("res/town.world.xml", WorldText("Normal"));
    ASSERT_TRUE(AssetCatalogNewPackAsset("res/town.world", ASSET_TYPE_WORLD, "/pack.xpack", 12, 8, 0));
    AssetSourceScanAll();
    XAsset* pAsset = AssetCatalogFindAsset("res/town.world");
    EXPECT_EQ(pAsset->assetLocation, ASSET_LOCATION_PACK);
    EXPECT_STREQ(pAsset->xbinFilePath, "/pack.xpack");
}

TEST_F(AssetSourceTest, RelativeFolderIsSetOnlyWhileSet)
{
    StartSources();
    EXPECT_STREQ(AssetSourceGetRelativeDir(), "");
    AssetSourceSetRelativeDir("res/fx/");
    EXPECT_STREQ(AssetSourceGetRelativeDir(), "res/fx/");
    AssetSourceSetRelativeDir("");
}

} // namespace
