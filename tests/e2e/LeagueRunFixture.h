// The whole program under the test display, played through its window on the test clock as a
// new player plays it. Every library is real, the content is the repository's own, compiled on
// first use in a scratch copy of it.
#pragma once

#include "support/KidButtonDriver.h"
#include "support/ScratchFolder.h"

#include "math/Vector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct GameObject;

constexpr int LEAGUE_STEPS_PER_FRAME = 2;
// Long fights are drawn less often: the kid's buttons still wait for the player.
constexpr int LEAGUE_FIGHT_STEPS_PER_FRAME = 6;
constexpr Vec2 LEAGUE_CONTINUE_BUTTON = {512.0f, 730.0f};   // the results screen's "Continue"
constexpr Vec2 LEAGUE_CONTINUE_ARROW = {960.0f, 370.0f};    // a cleared room's arrow on

int CountLiveObjects(bool (*pick)(const GameObject* pObject));
bool IsStandingKnight(const GameObject* pObject);
bool IsPopup(const GameObject* pObject);
// The assets the debug output could not load that the content manifest does not mark absent.
std::vector<std::string> AssetsMissedOutsideTheManifest(const std::string& output);

class LeagueRun : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void Frame();
    // Frames until done() holds after one, for at most maxSteps steps; whether it held.
    bool RunUntil(int maxSteps, const std::function<bool()>& done);
    // A click through the window, taken at the next frame.
    void Click(Vec2 point);
    // Presses the button the driver picks, when it picks one.
    void PlayKidTurn(KidButtonDriver* pDriver);
    // Title, Space, the league start, "Let's Go!": the first room's fight waits for the player.
    void StartTheLeague(const char* titleShot = nullptr);
    // Waits on the title, then asks for a developer jump (a scene mode 3..12): a kid's turn waits.
    void JumpFromTheTitle(int mode);
    // A developer key pressed with the developer flag on for it alone.
    void PressDeveloperKey(char key);
    // Once the room is cleared, hovers its arrow and clicks it: the party walks on.
    void FollowTheArrow();

    ScratchFolder mTree{"league-run"};
    std::filesystem::path mPreviousFolder;
    KidButtonDriver mDriver;
    int mSteps = 0;
    int mStepsPerFrame = LEAGUE_STEPS_PER_FRAME;
};
