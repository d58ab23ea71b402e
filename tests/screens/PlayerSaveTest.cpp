// Saving a profile when the process dies or the disk fills: the file on disk is always one whole
// save, the old one or the new one.
#include "code/screens/PlayerManager.h"

#include "code/GameNew.h"
#include "code/screens/Player.h"

#include "PlayerTestItems.h"
#include "support/DebugOutputCapture.h"
#include "support/GameFixture.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class PlayerSaveTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        PlayerTestInstallItemRules();
        mpList = GameNew<PlayerManager>();
        mpList->LoadAllPlayers();
        mpList->AddPlayer("Saver");
        mpPlayer = mpList->mPlayers[0];
        // Two saves that differ in many places.
        mSaves[0] = *mpPlayer;
        mSaves[1] = *mpPlayer;
        mSaves[1].mCandy = 12345;
        for (GorbItem& item : mSaves[1].mSlots)
            item.mStackSize = 9;
    }

    void TearDown() override
    {
        GameDelete(mpList);
        GameFixture::TearDown();
    }

    // The profile that a new list loads from the folder, or null unless there is exactly one,
    // taken as it was.
    bool LoadsOneOf(const Player* pSaves, int count)
    {
        PlayerManager* pList = GameNew<PlayerManager>();
        pList->LoadAllPlayers();
        bool whole = pList->mNumPlayers == 1 && pList->mNumFileNotes == 0;
        bool known = false;
        for (int i = 0; whole && i < count; i++)
            known = known || memcmp(pList->mPlayers[0], &pSaves[i], sizeof(Player)) == 0;
        GameDelete(pList);
        return whole && known;
    }

    PlayerManager* mpList = nullptr;
    Player* mpPlayer = nullptr;
    Player mSaves[2];
};

// The child saves the two records in turn, forever; it tells the parent once it has started.
[[noreturn]] void SaveUntilKilled(PlayerManager* pList, Player* pPlayer, const Player* pSaves, int readyPipe)
{
    char started = 1;
    if (write(readyPipe, &started, 1) != 1)
        _exit(2);
    for (int i = 0;; i++)
    {
        *pPlayer = pSaves[i & 1];
        if (!pList->SavePlayerFile(pPlayer))
            _exit(1);
    }
}

TEST_F(PlayerSaveTest, AKillAtAnyMomentLeavesAWholeProfile)
{
    DebugOutputCapture quiet;
    std::mt19937 random(41);
    for (int round = 0; round < 200; round++)
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        fflush(nullptr);
        pid_t child = fork();
        if (child == 0)
            SaveUntilKilled(mpList, mpPlayer, mSaves, ready[1]);
        close(ready[1]);
        char started = 0;
        ASSERT_EQ(read(ready[0], &started, 1), 1);
        close(ready[0]);
        // Any moment is a valid one; the spread only makes the moments fall in every step.
        usleep((useconds_t)(random() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed on its own";
        ASSERT_TRUE(LoadsOneOf(mSaves, 2)) << "round " << round;
    }
}

TEST_F(PlayerSaveTest, ASaveOutOfSpaceKeepsTheOldFile)
{
    const std::filesystem::path folder = mFolder.Path();
    DebugOutputCapture output;
    // Room for one profile file, not for a second beside it while it is replaced.
    SmallDiskResult result = SmallDiskRun(folder, 48, [&] {
        // The working folder is now the one beneath the new file system.
        std::filesystem::current_path(folder);
        *mpPlayer = mSaves[0];
        if (!mpList->SavePlayerFile(mpPlayer))
            return false;
        *mpPlayer = mSaves[1];
        output.Clear();
        bool saved = mpList->SavePlayerFile(mpPlayer);
        bool kept = LoadsOneOf(&mSaves[0], 1);
        bool alone = std::distance(std::filesystem::directory_iterator(folder), {}) == 1;
        bool told = output.Text().find("Player File Error: Can't write player file: player1.sav") != std::string::npos;
        bool unchanged = memcmp(mpPlayer, &mSaves[1], sizeof(Player)) == 0;
        fprintf(stderr, "saved %d, old file kept %d, no other file %d, told %d, record unchanged %d\n%s", saved, kept,
                alone, told, unchanged, output.Text().c_str());
        return !saved && kept && alone && told && unchanged;
    });
    if (result == SMALL_DISK_UNAVAILABLE)
        GTEST_SKIP() << "no small file system can be mounted here (needs root or user namespaces)";
    EXPECT_EQ(result, SMALL_DISK_PASSED);
}

}   // namespace
