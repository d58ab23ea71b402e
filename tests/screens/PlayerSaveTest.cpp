// Saving a profile when the process dies or the disk fills: the file on disk is always one whole
// save, the old one or the new one.
#include "code/screens/PlayerManager.h"

#include "code/GameNew.h"
#include "code/GorbPower.h"
#include "code/screens/Player.h"

#include "PlayerTestItems.h"
#include "support/ChildRun.h"
#include "support/DebugOutputCapture.h"
#include "support/GameFixture.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The child saves the two records in turn, forever; it tells the test of each save done.
[[noreturn]] void SaveUntilKilled(PlayerManager* pList, Player* pPlayer, const Player* pSaves, ChildBeside& self)
{
    for (int i = 0;; i++)
    {
        *pPlayer = pSaves[i & 1];
        if (!pList->SavePlayerFile(pPlayer) || !self.Tell())
            _exit(1);
    }
}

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
        mSaves[0] = *mpPlayer;
        PlayLater(&mSaves[1]);
    }

    // The new profile some runs later, as the game would save it: it differs from the new one in
    // many places, from the first amounts to the last field, so a mix of the two files shows.
    void PlayLater(Player* pLater)
    {
        *pLater = *mpPlayer;
        Player* pCurrent = gPlayer;
        gPlayer = pLater;
        pLater->mCandy = 12345;
        pLater->mLevel = 3;
        pLater->mHeartContainers = 4;
        for (const PlayerStartingKid& kid : gPlayerStartingKids)
            PlayerGiveDefaultGearForKnight(GorbTypeToKnightType(kid.mKidType), 3);
        GorbItem* pHerbs = &pLater->mSlots[PLAYER_SLOT_HERB_FIRST];
        GorbItemInit(GORB_SWEETBLOOM, GORB_QUALITY_PLAIN, 0, nullptr, pHerbs);
        pHerbs->mStackSize = 9;
        pLater->mRunSteps[0] = 52000;
        pLater->mHubFrames[0] = 9000;
        pLater->mWorldQuests[0].mAge = 2;
        pLater->mHighestQuestLevel = 3;
        gPlayer = pCurrent;
    }

    void TearDown() override
    {
        mpCopy.reset();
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

    // Another process that saves the two records in turn, forever; it returns once that process's
    // first save is done, which is slow (its memory is copied as it touches it). False when none
    // started.
    bool StartSavingCopy()
    {
        mpCopy = std::make_unique<ChildBeside>(
            [this](ChildBeside& self) { SaveUntilKilled(mpList, mpPlayer, mSaves, self); });
        return mpCopy->Heard();
    }

    // True when none of the copy's saves had failed before the kill.
    bool KillSavingCopy()
    {
        bool killed = mpCopy != nullptr && mpCopy->Started() && WIFSIGNALED(mpCopy->Kill());
        mpCopy.reset();
        return killed;
    }

    PlayerManager* mpList = nullptr;
    Player* mpPlayer = nullptr;
    Player mSaves[2];
    std::unique_ptr<ChildBeside> mpCopy;   // it tells one byte for each save it has done
};

TEST_F(PlayerSaveTest, AKillAtAnyMomentLeavesAWholeProfile)
{
    DebugOutputCapture quiet;
    // Each save alone loads as it was: only a cut or a mix can fail below.
    for (const Player& save : mSaves)
    {
        *mpPlayer = save;
        ASSERT_TRUE(mpList->SavePlayerFile(mpPlayer));
        ASSERT_TRUE(LoadsOneOf(&save, 1)) << quiet.Text();
    }
    std::mt19937 random(41);
    for (int round = 0; round < 200; round++)
    {
        // The kill falls among the saves after the first. Any moment is a valid one; the spread
        // only makes the moments fall in every step.
        bool started = StartSavingCopy();
        if (started)
            usleep((useconds_t)(random() % 3000));
        ASSERT_TRUE(KillSavingCopy() && started) << "the saving child failed on its own";
        ASSERT_TRUE(LoadsOneOf(mSaves, 2)) << "round " << round;
    }
}

// A second copy of the game starts again and again while the first saves: each start finds one
// whole profile and never breaks a save under way; the file of a save killed midway goes at the
// next start.
TEST_F(PlayerSaveTest, AnotherCopysStartsLeaveASaveUnderWayAlone)
{
    DebugOutputCapture quiet;
    bool whole = StartSavingCopy();
    for (int start = 0; whole && start < 100; start++)
    {
        whole = LoadsOneOf(mSaves, 2);
        EXPECT_TRUE(whole) << "start " << start << "\n" << quiet.Text();
    }
    EXPECT_TRUE(KillSavingCopy()) << "a save of the other copy failed";
    EXPECT_TRUE(LoadsOneOf(mSaves, 2));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path()))
    {
        if (entry.is_regular_file())
            files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"player1.sav"});
}

TEST_F(PlayerSaveTest, ASaveOutOfSpaceKeepsTheOldFile)
{
    const std::filesystem::path folder = mFolder.Path();
    DebugOutputCapture output;
    // Room for one profile file, not for a second beside it while it is replaced.
    ChildCheckResult result = SmallDiskRun(folder, 48, [&] {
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
    if (result == CHILD_CHECK_UNAVAILABLE)
        GTEST_SKIP() << "no small file system can be mounted here (needs root or user namespaces)";
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
}

}   // namespace
