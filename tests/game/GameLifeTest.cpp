// The game as the engine's application, every library real, on the test clock: it starts, opens
// its title scene at the first step, and stops leaving nothing behind; a second start in the same
// process finds its asset handles bound to the new catalog.
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/screens/PlayerManager.h"
#include "data/AssetCatalog.h"

#include "support/DebugOutputCapture.h"
#include "support/MemoryFixture.h"
#include "support/ScratchFolder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

class GameLifeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mPreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(mFolder.Path());
    }

    void TearDown() override
    {
        AppSetInterface(nullptr);
        std::filesystem::current_path(mPreviousFolder);
    }

    // The whole application's life; what its shutdown reported.
    std::string RunOnce(int steps)
    {
        GameAppRegisterAppInterface();
        TestAppStart(gAppInterface);
        EXPECT_NE(gGameApp, nullptr);
        EXPECT_NE(gPlayerManager, nullptr);
        TestAppRunSteps(steps);
        EXPECT_EQ(gGameApp->mode, GAME_MODE_TITLE);
        EXPECT_NE(gGameApp->titleScreen, nullptr);
        EXPECT_EQ(gTex_ui_check, AssetCatalogFindAsset(XString("res/ui/check.texture")));
        DebugOutputCapture output;
        TestAppStop();
        EXPECT_EQ(gGameApp, nullptr);
        EXPECT_EQ(gPlayerManager, nullptr);
        return output.Text();
    }

    ScratchFolder mFolder{"life"};
    std::filesystem::path mPreviousFolder;
};

TEST_F(GameLifeTest, StartsShowsTheTitleAndStopsCleanly)
{
    std::string first = RunOnce(3);
    EXPECT_EQ(first.find("Memory Leaks"), std::string::npos) << first;
    std::string second = RunOnce(1);
    EXPECT_EQ(second.find("Memory Leaks"), std::string::npos) << second;
    EXPECT_FALSE(std::filesystem::exists(mFolder.File("gamesettings.xml")));
}

}   // namespace
