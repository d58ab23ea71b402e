// Game tests: each starts on fresh allocators with the data system, the renderer's state and a
// silent sound front end running with the music and effects records, the asset handles bound to the new catalog, the game's
// application interface and a zeroed application record for a 1024 × 768 screen, a game's clocks
// at 0 and its particle pool, a current profile, and the recording doubles emptied. The working
// folder (the save folder in compiling mode) is a private one, with empty res/ and sys/ folders
// that assets compile from.
#pragma once

#include "code/GameApp.h"
#include "app/GameState.h"
#include "support/MemoryFixture.h"
#include "support/ScratchFolder.h"

#include <filesystem>

struct Board;
struct Player;

class GameFixture : public MemoryFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A Board as the Board scene mode makes it: constructed and initialised, not started. The
    // fixture deletes it at the end unless the test did.
    Board* MakeBoard();
    void DeleteBoard();

    GameApp mGameApp = {};
    GameData mGameData = {};                // gpGameData: the clocks and the particle pool
    Player* mpPlayer = nullptr;
    ScratchFolder mFolder{"game"};

private:
    std::filesystem::path mPreviousFolder;
};
