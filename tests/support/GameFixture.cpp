/*
 * Builds the game's global state before a test and takes it down after it. SetUp enters the
 * scratch folder, starts the application-wide systems, points the game globals at the fixture's
 * own records, then starts the per-game pools and makes the player. TearDown removes the board and
 * player first, while those systems are still up.
 */
#include "GameFixture.h"

#include "DoubleRecorder.h"

#include "code/Board.h"
#include "code/Effects.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/Music.h"
#include "code/screens/Player.h"
#include "data/AssetSource.h"
#include "data/DataSystem.h"
#include "data/Definition.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Particle.h"
#include "render/Renderer.h"
#include "sound/Sound.h"
#include "sound/SoundInterface.h"

void GameFixture::SetUp()
{
    MemoryFixture::SetUp();
    mPreviousFolder = std::filesystem::current_path();
    std::filesystem::current_path(mFolder.Path());
    gSoundInterface = new SoundInterface();
    SoundInitForApp();
    MusicInitForApp();
    EffectsInitForApp();
    DataSystemInitForApp();
    // Assets compile from this folder's (empty) res/ and sys/: anything the game loads, such as
    // the effect of a particle system, is the failure asset of its type.
    std::filesystem::create_directories(mFolder.Path() / "res");
    std::filesystem::create_directories(mFolder.Path() / "sys");
    AssetSourceInitForApp();
    GameAssetsBind();
    GameAppRegisterAppInterface();
    RendererInitForApp();
    mGameApp.screenSize = Vec2{1024.0f, 768.0f};
    gGameApp = &mGameApp;
    gpGameData = &mGameData;
    ParticleInitForGame();
    FlanimInitForGame();
    AttachmentInitForGame();
    mpPlayer = GameNew<Player>();
    gPlayer = mpPlayer;
    // Drops whatever the start-up calls themselves recorded.
    DoubleReset();
}

void GameFixture::TearDown()
{
    // The test's answers do not reach the teardown.
    DoubleReset();
    DeleteBoard();
    GameDelete(mpPlayer);
    gPlayer = nullptr;
    gGameApp = nullptr;
    FlanimDisposeForGame();
    AttachmentDisposeForGame();
    ParticleDisposeForGame();
    gpGameData = nullptr;
    RendererDisposeForApp();
    AppSetInterface(nullptr);
    DefinitionSetAssetResolver(nullptr);
    AssetSourceDisposeForApp();
    DataSystemDisposeForApp();
    EffectsDisposeForApp();
    MusicDisposeForApp();
    SoundDisposeForApp();
    // The process leaves the scratch folder before the fixture, which owns that folder object, is
    // destroyed.
    std::filesystem::current_path(mPreviousFolder);
    DoubleReset();
    MemoryFixture::TearDown();
}

Board* GameFixture::MakeBoard()
{
    // The pointer is not kept: DeleteBoard works from gBoard, so cleanup relies on that global
    // naming the board.
    Board* pBoard = GameNew<Board>();
    pBoard->Init();
    return pBoard;
}

void GameFixture::DeleteBoard()
{
    GameDelete(gBoard);
}
