/*
 * Sets up what a screen needs around it, on top of the game fixture: sound, input, settings and,
 * on demand, a profile manager and a Board. Input goes in through the real queue and sound comes
 * out as a list of plays, so tests drive a screen from outside and count what it did. SetUp builds
 * on the base fixture, and TearDown releases this layer before the base.
 */
#include "ScreenFixture.h"

#include "code/Board.h"
#include "code/GameNew.h"
#include "code/GameSettings.h"
#include "code/screens/PlayerManager.h"
#include "sound/Sound.h"
#include "support/DoubleRecorder.h"
#include "support/TestApp.h"

#include <algorithm>
#include <filesystem>

bool RecordingSoundInterface::SoundInterfacePlay(SoundInstance& instance, float, float, float, bool loop,
                                                 int startPosition)
{
    // The flag decides when the sound ends: SoundInterfaceIsBufferDone reports a looping instance
    // as still playing and any other as done.
    instance.mLoop = loop;
    mPlays.push_back(Play{instance.mSound, loop, startPosition});
    return true;
}

void ScreenFixture::SetUp()
{
    GameFixture::SetUp();
    // The front end plays through whatever back end is current.
    delete gSoundInterface;
    mpSound = new RecordingSoundInterface();
    gSoundInterface = mpSound;
    InputInitForApp();
    GameSettingsLoad();
}

void ScreenFixture::TearDown()
{
    // Deletes the manager only when this fixture made it; one that a test put in gPlayerManager
    // remains the test's to delete.
    if (mMadePlayerManager)
    {
        GameDelete(gPlayerManager);
        gPlayerManager = nullptr;
    }
    InputDisposeForApp();
    GameSettingsFree();
    GameFixture::TearDown();
}

Board* ScreenFixture::MakeQuietBoard()
{
    if (gPlayerManager == nullptr)
        MakePlayerManager();
    Board* pBoard = MakeBoard();
    // Drops the calls recorded while the Board was built, so that CallsOf starts with what the
    // test itself causes.
    DoubleReset();
    return pBoard;
}

void ScreenFixture::MakePlayerManager()
{
    gPlayerManager = GameNew<PlayerManager>();
    mMadePlayerManager = true;
}

void ScreenFixture::Tick()
{
    // Both clocks move before the sounds update, so the update sees the new time.
    mGameData.mTotalTimeMs += 10;
    mGameData.mGameTimeMs += 10;
    SoundUpdate();
}

void ScreenFixture::Post(const InputData& event)
{
    InputPost(&event);
}

void ScreenFixture::PostClick(Vec2 point)
{
    Post(TestLeftDown(point));
    Post(InputData{INPUT_LBUTTON_UP, 0, 0, 0, point, false});
}

void ScreenFixture::SeeTheScreen()
{
    InputBeginFrame();
    InputBeginFrame();
}

void ScreenFixture::PostText(const char* text)
{
    for (const char* p = text; *p != 0; p++)
        Post(TestChar(*p));
}

int ScreenFixture::PlaysOf(XAsset* pSound) const
{
    // Counts plays by asset pointer, so repeated plays of one sound add up and a sound never
    // played gives 0.
    return (int)std::count_if(mpSound->mPlays.begin(), mpSound->mPlays.end(),
                              [pSound](const RecordingSoundInterface::Play& play) { return play.mSound == pSound; });
}

void ScreenFixture::CopyContent(const char* path)
{
    // Climbs three folders from the test data: from root/a/b/c it arrives at root.
    std::filesystem::path root = std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();
    std::filesystem::path target = mFolder.Path() / path;
    std::filesystem::create_directories(target.parent_path());
    // Overwriting lets a test copy the same path twice; without it the second copy would throw.
    std::filesystem::copy_file(root / path, target, std::filesystem::copy_options::overwrite_existing);
}

std::vector<std::string> ScreenFixture::CallsOf(const std::vector<std::string>& names) const
{
    std::vector<std::string> calls;
    for (const DoubleCall& call : DoubleCalls())
    {
        // Walking the calls rather than the names keeps the order in which they happened, and
        // keeps repeats.
        if (std::find(names.begin(), names.end(), call.mName) != names.end())
            calls.push_back(call.mName + "(" + call.mArguments + ")");
    }
    return calls;
}

InputData TestLeftDown(Vec2 point)
{
    return InputData{INPUT_LBUTTON_DOWN, 0, 0, 0, point, false};
}

InputData TestRightDown(Vec2 point)
{
    return InputData{INPUT_RBUTTON_DOWN, 0, 0, 0, point, false};
}
