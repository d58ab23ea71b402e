#include "data/AssetSource.h"

#include "AssetFixture.h"
#include "support/DebugOutputCapture.h"
#include "support/ScratchFolder.h"
#include "support/SourceForm.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetType.h"
#include "core/XPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// The lines of the text that hold the part.
int LinesHolding(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        count++;
    return count;
}

std::string LeadsBackLine(const std::string& way)
{
    return "Content folder '" + way + "' leads back into a folder that holds it; skipped";
}

// A link that leads back into a folder holding a root is said once between two scans, though the
// atlas maker walks res/ again after the scan, and again by the next scan: a second pack made in
// one session says it too.
TEST_F(AssetSourceTest, AWayBackIsSaidOnceInEachScan)
{
    StartSources();
    WriteFile("res/own.world.xml", WorldText("Normal"));
    std::filesystem::create_directory_symlink("..", mTree.Path() / "res/up");
    for (int scan = 0; scan < 2; scan++)
    {
        SCOPED_TRACE("scan " + std::to_string(scan + 1));
        DebugOutputCapture output;
        AssetSourceScanAll();
        AssetSourceWalkFolder(TreePath("res/").c_str(), [](const XString&, void*) {}, nullptr);
        EXPECT_EQ(LinesHolding(output.Text(), LeadsBackLine(TreePath("res/up/"))), 1) << output.Text();
    }
}

// Where a link at res/way leads, in a tree with a world in res/, one in sys/, one beside them, one
// among the compiled files, and one in a folder outside the tree.
struct WayOutCase
{
    const char* mLabel;
    std::vector<std::pair<const char*, const char*>> mLinks;   // "<outside>" and "<tree>" stand for those folders
    const char* mSkipped;                    // the way said and skipped, in the tree; "" for none
    std::set<std::string> mWalked;           // the files a walk of res/ visits
    bool mThroughStays;                      // whether a file behind the way lies inside the roots
};

// Every walk stays inside the roots: a link into a folder that holds one (res/, sys/, the compiled
// atlases, or any folder above them up to "/"), whatever the links that lead there and wherever
// they start, is skipped with its line, and whatever lies behind it is neither visited nor found;
// a link to another folder outside is walked as that folder. A file named through such a link
// lies outside the sources.
TEST_F(AssetSourceTest, EveryWalkSkipsALinkIntoAFolderThatHoldsARoot)
{
    ScratchFolder outside("outside");
    WriteFile("res/own.world.xml", WorldText("Normal"));
    WriteFile("sys/s.world.xml", WorldText("Normal"));
    WriteFile("beside.world.xml", WorldText("Normal"));
    WriteFile("xbin/res/compiled.world.xml", WorldText("Normal"));
    WriteFile("xbin/atlases/page.png", "png");
    std::ofstream(outside.Path() / "far.world.xml") << WorldText("Normal");
    StartSources();
    const WayOutCase kCases[] = {
        {"the root itself", {{"res/way", "."}}, "res/way/", {"res/own.world.xml"}, true},
        {"the tree", {{"res/way", ".."}}, "res/way/", {"res/own.world.xml"}, false},
        {"the tree's parent", {{"res/way", "../.."}}, "res/way/", {"res/own.world.xml"}, false},
        {"the file system's root", {{"res/way", "/"}}, "res/way/", {"res/own.world.xml"}, false},
        {"the folder above the compiled atlases", {{"res/way", "../xbin"}}, "res/way/", {"res/own.world.xml"}, false},
        {"a chain of links to the tree's parent", {{"res/way", "../hop"}, {"hop", "hop2"}, {"hop2", ".."}}, "res/way/",
         {"res/own.world.xml"}, false},
        {"an outside folder whose link leads back to the tree", {{"res/way", "<outside>"}, {"<outside>/back", "<tree>"}},
         "res/way/back/", {"res/own.world.xml", "res/way/far.world.xml"}, false},
        {"an outside folder", {{"res/way", "<outside>"}}, "", {"res/own.world.xml", "res/way/far.world.xml"}, true},
    };
    auto place = [&](std::string text) {
        for (const auto& [name, folder] : {std::pair{std::string("<outside>"), outside.Path()}, std::pair{std::string("<tree>"), mTree.Path()}})
        {
            if (text.rfind(name, 0) == 0)
                return folder.string() + text.substr(name.size());
        }
        return text;
    };
    for (const WayOutCase& c : kCases)
    {
        SCOPED_TRACE(c.mLabel);
        for (const auto& [link, target] : c.mLinks)
        {
            std::filesystem::path path = link[0] == '<' ? place(link) : TreePath(link);
            std::filesystem::create_directory_symlink(place(target), path);
        }
        DebugOutputCapture output;
        AssetSourceScanAll();
        std::set<std::string> walked;
        AssetSourceWalkFolder(TreePath("res/").c_str(), [](const XString& fullPath, void* pWalked) {
            ((std::set<std::string>*)pWalked)->insert(AssetPathFromFullPath(fullPath).CStr());
        }, &walked);
        EXPECT_EQ(walked, c.mWalked);
        EXPECT_EQ(LinesHolding(output.Text(), "leads back into a folder that holds it"), c.mSkipped[0] != 0 ? 1 : 0)
            << output.Text();
        if (c.mSkipped[0] != 0)
        {
            EXPECT_EQ(LinesHolding(output.Text(), LeadsBackLine(TreePath(c.mSkipped))), 1) << output.Text();
        }
        std::string through = (c.mSkipped[0] != 0 ? std::string(c.mSkipped) : "res/way/") + "own.world";
        EXPECT_EQ(AssetSourcePathStaysInRoots(through.c_str()), c.mThroughStays) << through;
        for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
        {
            std::string found = AssetCatalogIterNext(iter)->assetPath.CStr();
            EXPECT_TRUE(found.find("beside") == std::string::npos && found.find("compiled") == std::string::npos &&
                        found.find("/way/sys/") == std::string::npos)
                << found;
        }
        for (const std::string& file : c.mWalked)
        {
            std::string assetPath = AssetPathFromSourceFile(TreePath(file).c_str()).CStr();
            EXPECT_TRUE(AssetSourcePathStaysInRoots(assetPath.c_str())) << assetPath;
        }
        for (const auto& [link, target] : c.mLinks)
            std::filesystem::remove(link[0] == '<' ? place(link) : TreePath(link));
    }
}

// An asset whose path goes out of the roots through such a link is not read, whoever names it (a
// reference, a command's file): its load says so and fails, where one through a link to another
// folder loads.
TEST_F(AssetSourceTest, AnAssetWhosePathLeavesTheRootsDoesNotLoad)
{
    ScratchFolder outside("outside");
    WriteFile("beside.world.xml", WorldText("Normal"));
    std::ofstream(outside.Path() / "far.world.xml") << WorldText("Normal");
    std::filesystem::create_directory_symlink("..", mTree.Path() / "res/up");
    std::filesystem::create_directory_symlink(outside.Path(), mTree.Path() / "res/far");
    StartSources();
    DebugOutputCapture output;
    XAsset* pBeside = AssetPtrFromPath("res/up/beside.world", ASSET_TYPE_WORLD);
    EXPECT_FALSE(AssetCatalogLoadAsset(pBeside, false, false));
    EXPECT_NE(output.Text().find("Content folder '" + TreePath("res/up/") +
                                 "' leads back into a folder that holds it; res/up/beside.world lies outside the "
                                 "sources and is not read"),
              std::string::npos)
        << output.Text();
    XAsset* pFar = AssetPtrFromPath("res/far/far.world", ASSET_TYPE_WORLD);
    EXPECT_TRUE(AssetCatalogLoadAsset(pFar, false, false));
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
