// Any bytes as a profile file, loaded as the game loads its save folder: refused, or taken and
// mended so that the record passes every check and the game's look-ups on it stay in bounds; a
// taken profile saves, loads back without a change and saves to the same bytes.
#include "FuzzSupport.h"

#include "code/GameNew.h"
#include "code/screens/Mission.h"
#include "code/screens/Player.h"
#include "code/screens/PlayerManager.h"
#include "code/screens/PlayerRepair.h"
#include "code/screens/WorldQuest.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

static const char kFileName[] = "player3.sav";

// The save folder is the working folder (the game runs in compiling mode here): a scratch folder
// entered and emptied for each run, and left again so that the fuzzer's own paths still hold.
class FuzzSaveFolder
{
public:
    FuzzSaveFolder() : mPrevious(std::filesystem::current_path())
    {
        static const std::filesystem::path sFolder = FuzzScratchPath("saves");
        std::filesystem::create_directories(sFolder);
        std::filesystem::current_path(sFolder);
        for (const auto& entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
    }
    ~FuzzSaveFolder() { std::filesystem::current_path(mPrevious); }

private:
    std::filesystem::path mPrevious;
};

static void sFuzzLookUps(const Player& player)
{
    gPlayer = (Player*)&player;
    for (const Mission& mission : player.mMissions)
        (void)MissionDataGet(mission.mType);
    for (const WorldQuest& quest : player.mWorldQuests)
    {
        if (quest.questState != QS_NONE && !BossDefExists(quest.mBossType))
            FuzzFail("a quest in play has no boss definition");
    }
    (void)player.mWorldQuests[player.mLastRunQuestIndex].questState;
    for (int i = 0; i < player.mGorbLastRunCount; i++)
        (void)PlayerGetGorbItemInSlot(player.mGorbLastRun[i].mSlot);
    for (int knightType = 1; knightType <= 5; knightType++)
        (void)PlayerHasKnightType(knightType);
    gPlayer = nullptr;
}

static std::string sFuzzSave(PlayerManager* pList)
{
    if (!pList->SavePlayerFile(pList->mPlayers[0]))
        FuzzFail("a taken profile does not save");
    return FuzzReadFile(kFileName);
}

static void sFuzzRoundTrip(PlayerManager* pList)
{
    Player loaded = *pList->mPlayers[0];
    std::string first = sFuzzSave(pList);
    PlayerManager* pAgain = GameNew<PlayerManager>();
    pAgain->LoadAllPlayers();
    if (pAgain->mNumPlayers != 1 || pAgain->mNumFileNotes != 0)
        FuzzFail("a saved profile is not taken as it is");
    if (memcmp(pAgain->mPlayers[0], &loaded, sizeof(Player)) != 0)
        FuzzFail("a saved profile loads back changed");
    if (sFuzzSave(pAgain) != first)
        FuzzFail("a loaded profile saves to other bytes");
    GameDelete(pAgain);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzText input(data, size);
    FuzzSaveFolder folder;
    FuzzWriteFile(kFileName, input.Text(), input.Size());
    PlayerManager* pList = GameNew<PlayerManager>();
    pList->LoadAllPlayers();
    if (pList->mNumPlayers == 1)
    {
        Player* pPlayer = pList->mPlayers[0];
        Player checked = *pPlayer;
        const char* pReason = nullptr;
        if (!pPlayer->IsValid() || PlayerRepair(&checked, kFileName, &pReason) != 0)
        {
            fprintf(stderr, "still wrong: %s\n", pReason != nullptr ? pReason : "the marker");
            FuzzFail("a taken profile does not pass every check");
        }
        sFuzzLookUps(*pPlayer);
        sFuzzRoundTrip(pList);
    }
    else if (pList->mNumPlayers != 0 || FuzzReadFile(kFileName) != std::string(input.Text(), input.Size()))
        FuzzFail("a refused file was changed");
    GameDelete(pList);
    return 0;
}
