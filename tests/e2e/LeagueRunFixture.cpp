/*
 * Drives the program from its title into a fight and on through a run, polling the global game
 * state between frames. Each step waits with RunUntil for a condition on gBoard or gGameApp,
 * bounded by a step limit, so the order matters: title first, then a league start or a jump, then
 * fighting. Free predicates pick out objects for counting, and one helper checks captured output
 * against the content manifest.
 */
#include "LeagueRunFixture.h"

#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/BoardHover.h"
#include "code/GameApp.h"
#include "code/KidButtons.h"
#include "code/objects/GameObject.h"
#include "code/screens/PickLeagueScreen.h"
#include "code/screens/Player.h"
#include "math/Random.h"

#include "WinUser.h"

#include <fstream>
#include <map>
#include <sstream>

bool IsChest(const GameObject* pObject) { return pObject->mObjectType == GO_CHEST; }
bool IsStandingKnight(const GameObject* pObject) { return IsActiveKnight(pObject); }
bool IsPopup(const GameObject* pObject) { return pObject->mObjectType == GO_FLOATING_TEXT; }

bool IsItemFlyingToTheBank(const GameObject* pObject)
{
    return pObject->mObjectType == GO_GORB && pObject->IsGorbFlyingToScore();
}

std::vector<std::string> AssetsMissedOutsideTheManifest(const std::string& output)
{
    std::map<std::string, std::string> states;
    std::ifstream manifest(RepositoryFolder() / "res" / "manifest.txt");
    for (std::string line; std::getline(manifest, line);)
    {
        std::istringstream fields(line);
        std::string path, group, state;
        if (std::getline(fields, path, '\t') && std::getline(fields, group, '\t') && std::getline(fields, state, '\t'))
            states[path] = state;
    }
    const std::string kMessage = "Can't load asset: '";
    std::vector<std::string> missed;
    for (size_t at = output.find(kMessage); at != std::string::npos; at = output.find(kMessage, at + 1))
    {
        size_t start = at + kMessage.size();
        std::string path = output.substr(start, output.find('\'', start) - start);
        // Indexing a path the manifest lacks yields an empty state, so an unlisted asset counts as
        // missed too. A path logged twice is returned twice.
        if (states[path] != "absent")
            missed.push_back(path);
    }
    return missed;
}

void LeagueRun::StartTheLeague(const char* titleShot, uint32_t seed)
{
    // A fatal assertion returns only from the function it is in, so the wrapper is needed to stop
    // here when the title never came.
    ASSERT_NO_FATAL_FAILURE(RunToTheTitle());
    if (titleShot != nullptr)
    {
        Idle(20);
        TestSaveShot(titleShot);
    }
    TestShellPressKey(' ', ' ');
    ASSERT_TRUE(RunUntil(300, [] { return gBoard != nullptr && gBoard->mPickLeagueScreen->mVisible; }));
    // Seeded once the league screen is up and before Return is pressed, so the draws from here on
    // follow the seed.
    if (seed != 0)
        RandomSeed(&gRandom, seed);
    EXPECT_EQ(gPlayer->mLevel, 1);
    Idle(20);
    TestSaveShot("play_league");
    TestShellPressKey(VK_RETURN);
    ASSERT_TRUE(RunUntil(300, [] { return !gBoard->mPickLeagueScreen->mVisible; }));
    EXPECT_TRUE(gBoard->mLeagueMode);
    EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_RUNNING);
    ASSERT_TRUE(RunUntil(2000, [this] { return mDriver.Choose() >= 0; }))
        << "no kid's turn; Board state " << gBoard->mState;
}

void LeagueRun::FollowTheArrow()
{
    EXPECT_TRUE(RunUntil(100, [] {
        // The pointer is placed again on every check until the board reports the hover.
        TestShellWarpTo((int)LEAGUE_CONTINUE_ARROW.x, (int)LEAGUE_CONTINUE_ARROW.y);
        return gBoard->mHover.kind == HOVER_CONTINUE;
    })) << "no arrow hovered in Board state " << gBoard->mState;
    Click(LEAGUE_CONTINUE_ARROW);
}

bool IsTappableItem(const GameObject* pObject)
{
    Vec2 point;
    return IsLyingItem(pObject) && TapPointOf(pObject, &point);
}

bool LeagueRun::BankTheDrops(int maxSteps)
{
    return RunUntil(maxSteps, [this] {
        TapOneDrop();
        // A tapped item may still be in flight, so both counts must reach zero. Items lying out of
        // reach don't hold this up, which is why PlayTheRun counts lying items separately.
        return CountLiveObjects(IsTappableItem) == 0 && CountLiveObjects(IsItemFlyingToTheBank) == 0;
    });
}

bool LeagueRun::PlayTheRun(int maxSteps, const std::function<void()>& onFrame,
                           const std::function<void()>& onCleared)
{
    return RunUntil(maxSteps, [&] {
        onFrame();
        if (gBoard->mState == BOARD_STATE_CLEARED)
        {
            // Banking and the walk on run their own loops inside this check, so onFrame isn't
            // called during them.
            EXPECT_TRUE(BankTheDrops(LEAGUE_DROPS_STEPS)) << "room " << gBoard->mRoomsEnteredThisRun;
            EXPECT_EQ(CountLiveObjects(IsLyingItem), 0) << "left lying in room " << gBoard->mRoomsEnteredThisRun;
            onCleared();
            FollowTheArrow();
        }
        else if (!TapOneDrop())
            PlayKidTurn(&mDriver);
        // A lost run also ends the wait with true, so callers must look at mRunResult. The boss's
        // drops are left for the caller to bank.
        return gBoard->mState == BOARD_STATE_BOSS_CHEST || gBoard->mRunResult != RUN_RESULT_RUNNING;
    });
}

void LeagueRun::JumpToTheBoard(int mode)
{
    ASSERT_NO_FATAL_FAILURE(RunToTheTitle());
    gGameApp->requestedMode = mode;
    ASSERT_TRUE(RunUntil(300, [] { return gGameApp->mode == GAME_MODE_BOARD && gBoard != nullptr; }));
}

void LeagueRun::JumpFromTheTitle(int mode)
{
    ASSERT_NO_FATAL_FAILURE(JumpToTheBoard(mode));
    ASSERT_TRUE(RunUntil(2000, [this] { return mDriver.Choose() >= 0; }))
        << "no kid's turn; Board state " << gBoard->mState;
}

void LeagueRun::PressDeveloperKey(char key)
{
    gGameApp->debug = true;
    TestShellPressKey(key, key);
    // The frame runs before the flag is cleared, so the key is handled with it on.
    Frame();
    gGameApp->debug = false;
}
