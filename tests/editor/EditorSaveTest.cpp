// Saving what the tools edited: a save that fails shows "Can't save" with the reason the write gave.
#include "Editor/EditorSave.h"

#include "core/XFileReplace.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefBinPack.h"
#include "data/DefHeader.h"
#include "support/AssetFixture.h"
#include "support/ChildCheck.h"
#include "support/ScriptedToolUi.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Not in the writer's form (bare line ends), so a save has bytes to write.
const char* const kEffect = "<Particle>\n  <emitter>\n    <Name>spark</Name>\n  </emitter>\n</Particle>\n";

class EditorSaveTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        std::filesystem::create_directories(mTree.Path() / "res/fx");
        std::filesystem::create_directories(mTree.Path() / "sys");
        StartSources();
        StartUtilities();
    }

    // The effect written and loaded, ready for a save.
    XAsset* Effect(const char* path)
    {
        WriteFile(path, kEffect);
        XAsset* pEffect = AssetPtrFromPath(path, ASSET_TYPE_PARTICLE);
        AssetGetPtr(pEffect);
        return pEffect;
    }

    // A save of the effect fails, and its popup names the file and ends with the reason; what it
    // showed goes to standard error, for a check in a child process.
    bool SaveFailsSaying(XAsset* pEffect, const std::string& reason)
    {
        mUi.mAsked.clear();
        bool saved = EditorSaveAsset(pEffect);
        std::string shown = mUi.mAsked.empty() ? "" : mUi.mAsked.back();
        std::string start = "Can't save: Failed to save '" + TreePath(AssetGetPath(pEffect).CStr()) + "':\n";
        std::string end = reason + ".";
        fprintf(stderr, "saved %d, shown: %s\n", saved, shown.c_str());
        return !saved && shown.rfind(start, 0) == 0 && shown.size() >= start.size() + end.size() &&
               shown.compare(shown.size() - end.size(), end.size(), end) == 0;
    }

    ScriptedToolUi mUi;
};

TEST_F(EditorSaveTest, AReadOnlySourceIsNamedNotWritable)
{
    XAsset* pEffect = Effect("res/fx/spark.particle");
    std::filesystem::permissions(TreePath("res/fx/spark.particle"), std::filesystem::perms::owner_read);
    std::string path = TreePath("res/fx/spark.particle");
    EXPECT_TRUE(SaveFailsSaying(pEffect, "'" + path + "' is not a writable file"));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(EditorSaveTest, AFolderTheUserCannotWriteIsNamedWithTheSystemsReason)
{
    XAsset* pEffect = Effect("res/fx/spark.particle");
    FolderWithoutWrite readOnly(mTree.Path() / "res/fx");
    ChildCheckResult result =
        ChildCheckRunUnprivileged(mTree.Path(), [&] { return SaveFailsSaying(pEffect, "Permission denied"); });
    if (result == CHILD_CHECK_UNAVAILABLE)
        GTEST_SKIP() << "no unprivileged user can reach the folder here";
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

TEST_F(EditorSaveTest, AFullDiskIsNamedWithTheSystemsReason)
{
    ChildCheckResult result = SmallDiskRun(mTree.Path() / "res/fx", 64, [&] {
        XAsset* pEffect = Effect("res/fx/spark.particle");
        // The rest of the disk taken, a kilobyte at a time until no more goes.
        std::ofstream filler(TreePath("res/fx/filler.bin"), std::ios::binary);
        const std::string kilobyte(1024, 'f');
        for (int i = 0; i < 1024 && filler.write(kilobyte.data(), (std::streamsize)kilobyte.size()).flush(); i++)
        {
        }
        return SaveFailsSaying(pEffect, "No space left on device");
    });
    if (result == CHILD_CHECK_UNAVAILABLE)
        GTEST_SKIP() << "no small file system can be mounted here (needs root or user namespaces)";
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

// The reason a failed replacement left before (here a save elsewhere) is not this save's: a save
// that fails for another reason (the asset's name is too long for its compiled file's record) says
// only that the output tells why.
TEST_F(EditorSaveTest, AnEarlierFailuresReasonIsNeverShown)
{
    const std::string path = "res/fx/" + std::string(MAX_ASSET_NAME_LEN - 7, 'a') + ".particle";
    XAsset* pEffect = Effect(path.c_str());
    ASSERT_FALSE(XFileReplaceWithBytes(mTree.Path().c_str(), "x", 1));
    ASSERT_STRNE(XFileReplaceGetFailure(), "");
    mUi.mAsked.clear();
    EXPECT_FALSE(EditorSaveAsset(pEffect));
    ASSERT_FALSE(mUi.mAsked.empty());
    EXPECT_EQ(mUi.mAsked.back(), "Can't save: Failed to save '" + TreePath(path) + "'; the program's output says why.");
}

// What the tools save is written from the definition, each refused value's default spelled out:
// the file then reads whole, so the data stands for its source and is compiled.
TEST_F(EditorSaveTest, ASavedDefaultIsNoLongerOneStandingForARefusedValue)
{
    WriteFile("res/fx/bogus.particle", "<Particle>\n  <emitter>\n    <SpawnMin>\n      <p><min>5</min><max>5</max>"
                                       "<t>0</t><curve>Bogus</curve></p>\n    </SpawnMin>\n  </emitter>\n</Particle>\n");
    XAsset* pEffect = AssetPtrFromPath("res/fx/bogus.particle", ASSET_TYPE_PARTICLE);
    AssetGetPtr(pEffect);
    ASSERT_NE(pEffect->pAssetData->flags & DEF_HEADER_TOOK_DEFAULTS, 0u) << "read as the game reads it";
    EXPECT_TRUE(EditorSaveAsset(pEffect));
    EXPECT_EQ(pEffect->pAssetData->flags & DEF_HEADER_TOOK_DEFAULTS, 0u);
    EXPECT_TRUE(std::filesystem::exists(TreePath("xbin/res/fx/bogus.particle.xbin")));
    EXPECT_NE(mTree.Read("res/fx/bogus.particle").find("<curve>Linear</curve>"), std::string::npos)
        << mTree.Read("res/fx/bogus.particle");
}

} // namespace
