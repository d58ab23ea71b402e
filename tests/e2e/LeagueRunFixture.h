// The whole program played through its window as a new player plays it.
#pragma once

#include "RealGame.h"

#include "support/KidButtonDriver.h"

#include "math/Vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct GameObject;

constexpr int LEAGUE_STEPS_PER_FRAME = 2;
// Long fights are drawn less often: the kid's buttons still wait for the player.
constexpr int LEAGUE_FIGHT_STEPS_PER_FRAME = 6;
constexpr Vec2 LEAGUE_CONTINUE_BUTTON = {512.0f, 730.0f};   // the results screen's "Continue"
constexpr Vec2 LEAGUE_CONTINUE_ARROW = {960.0f, 370.0f};    // a cleared room's arrow on
constexpr int LEAGUE_DROPS_STEPS = 3000;                    // to tap a room's drops and see them banked

bool IsChest(const GameObject* pObject);
bool IsStandingKnight(const GameObject* pObject);
bool IsPopup(const GameObject* pObject);
bool IsItemFlyingToTheBank(const GameObject* pObject);
// A lying item that a click inside the window reaches.
bool IsTappableItem(const GameObject* pObject);
// The assets the debug output could not load that the content manifest does not mark absent.
std::vector<std::string> AssetsMissedOutsideTheManifest(const std::string& output);

class LeagueRun : public RealGameTest
{
protected:
    LeagueRun() : RealGameTest("league-run", LEAGUE_STEPS_PER_FRAME) {}

    // Title, Space, the league start, "Let's Go!": the first room's fight waits for the player.
    // The league start reseeds the random numbers from the clock, as a player's start does; a
    // seed other than 0 takes the clock's place.
    void StartTheLeague(const char* titleShot = nullptr, uint32_t seed = 0);
    // Waits on the title, then asks for a developer jump (a scene mode 3..12) until its Board is up.
    void JumpToTheBoard(int mode);
    // The jump, then the first kid's turn.
    void JumpFromTheTitle(int mode);
    // A developer key pressed with the developer flag on for it alone.
    void PressDeveloperKey(char key);
    // Once the room is cleared, hovers its arrow and clicks it: the party walks on.
    void FollowTheArrow();
    // Taps lying items until none is left within reach and none flies; whether that held within
    // maxSteps.
    bool BankTheDrops(int maxSteps);
    // Plays the run on as a player does: drops tapped as they land, the kid's buttons pressed, and
    // in a cleared room its last drops banked (onCleared runs then) before the arrow is followed.
    // onFrame runs first on every frame. Until the boss's chest shows or the run ends, within
    // maxSteps; whether that came.
    bool PlayTheRun(int maxSteps, const std::function<void()>& onFrame, const std::function<void()>& onCleared);

    KidButtonDriver mDriver;
};
