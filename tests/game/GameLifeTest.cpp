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
#include <fstream>
#include <string>
#include <vector>

namespace
{

class GameLifeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mPreviousFolder = std::filesystem::current_path();
        // Its own res/ keeps the start-up from climbing to a res/ another test made above it.
        std::filesystem::create_directories(std::filesystem::path(mFolder.Path()) / "res");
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

// The first start makes profile 1; the second loads it and saves it back whole, as it was.
TEST_F(GameLifeTest, TwoStartsKeepOneProfileFile)
{
    RunOnce(1);
    std::string first = mFolder.Read("player1.sav");
    RunOnce(1);
    std::vector<std::string> profiles;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path()))
    {
        if (entry.is_regular_file() && entry.path().filename() != "log.txt")
            profiles.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(profiles, std::vector<std::string>{"player1.sav"});
    EXPECT_EQ(std::filesystem::file_size(mFolder.Path() / "player1.sav"), 26840u);
    EXPECT_EQ(mFolder.Read("player1.sav"), first);
    EXPECT_EQ(mFolder.Read("log.txt").find("Player File Error"), std::string::npos) << mFolder.Read("log.txt");
}

TEST_F(GameLifeTest, ProfileFileErrorsGoToTheLog)
{
    std::ofstream(mFolder.Path() / "player2.sav") << "junk";
    RunOnce(1);
    EXPECT_NE(mFolder.Read("log.txt").find("Player File Error: Player file is too small: player2.sav"),
              std::string::npos)
        << mFolder.Read("log.txt");
    EXPECT_EQ(mFolder.Read("player2.sav"), "junk");
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path() / "player3.sav"));
}

}   // namespace
