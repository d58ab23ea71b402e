/*
 * Runs asset tests inside a temporary tree, which becomes the current folder once StartSources is
 * called. SetUp only makes the folders; a test starts the sources and, if needed, the utilities
 * itself. TearDown stops whatever was started, utilities before sources, guided by two flags.
 */
#include "support/AssetFixture.h"

#include "data/AssetSource.h"
#include "data/AssetTree.h"
#include "data/AssetUtil.h"
#include "support/ChildRun.h"

#include <fstream>
#include <unistd.h>

void AssetFixture::SetUp()
{
    DataFixture::SetUp();
    mPreviousFolder = std::filesystem::current_path();
    std::filesystem::create_directories(mTree.Path() / "res");
    std::filesystem::create_directories(mTree.Path() / "sys");
}

void AssetFixture::TearDown()
{
    if (mUtilitiesStarted)
        AssetUtilDisposeForApp();
    StopSources();
    std::filesystem::current_path(mPreviousFolder);
    DataFixture::TearDown();
}

void AssetFixture::WriteFile(const std::string& relativePath, const std::string& text)
{
    std::filesystem::path path = mTree.Path() / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string AssetFixture::TreePath(const std::string& relativePath) const
{
    return (mTree.Path() / relativePath).string();
}

void AssetFixture::StartSources(const std::string& startFolder)
{
    std::filesystem::current_path(mTree.Path() / startFolder);
    AssetSourceInitForApp();
    mSourcesStarted = true;
}

void AssetFixture::StartUtilities()
{
    AssetUtilInitForApp();
    mUtilitiesStarted = true;
}

void AssetFixture::StopSources()
{
    if (mSourcesStarted)
        AssetSourceDisposeForApp();
    // Cleared so that TearDown can call this again after a test has stopped the sources itself.
    mSourcesStarted = false;
}

std::string WorldText(const char* worldType)
{
    return std::string("<World>\n  <worldType>") + worldType + "</worldType>\n</World>\n";
}

void HoldTreeUntilKilled(ChildBeside& self)
{
    XString other;
    // Exiting closes the channel, so a parent waiting in Heard gets false at once instead of
    // running into its limit.
    if (!AssetTreeHold(ASSET_TREE_WAIT, "a run", &other) || !self.Tell())
        _exit(1);
    for (;;)
        pause();
}
