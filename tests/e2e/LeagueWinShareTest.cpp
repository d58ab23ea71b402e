// A measurement, not a check: the league's first level played through the window as a new player
// plays it (the kid's buttons as KidButtonDriver picks them, every drop tapped, no developer key),
// once per seed of the random numbers. Each run prints whether it reached the boss's chest or in
// which fight the party fell. Disabled; run it by hand on an unsanitized build, under a display:
//   build/sweep/tests/test_e2e --gtest_also_run_disabled_tests --gtest_filter='Seeds/LeagueWinShare.*'
#include "LeagueRunFixture.h"

#include "code/Board.h"
#include "code/RunLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

constexpr int MAX_RUN_STEPS = 60000;
constexpr uint32_t SEEDS = 50;

struct Tally
{
    int mRuns = 0;
    int mWon = 0;
};

Tally gTally;   // over the suite's runs

class LeagueWinShare : public LeagueRun, public testing::WithParamInterface<uint32_t>
{
protected:
    static void TearDownTestSuite()
    {
        printf("level 1 won in %d of %d runs\n", gTally.mWon, gTally.mRuns);
    }
};

TEST_P(LeagueWinShare, DISABLED_LevelOne)
{
    ASSERT_NO_FATAL_FAILURE(StartTheLeague(nullptr, GetParam()));
    mStepsPerFrame = LEAGUE_FIGHT_STEPS_PER_FRAME;
    int fight = -1, kind = -1, monsters = 0, knights = 0, topMana = gBoard->mMana;
    std::string fights;
    bool ended = PlayTheRun(
        MAX_RUN_STEPS,
        [&] {
            topMana = std::max(topMana, gBoard->mMana);
            if (gBoard->mState == BOARD_STATE_COMBAT && gBoard->mRoomsEnteredThisRun != fight)
            {
                fight = gBoard->mRoomsEnteredThisRun;
                kind = gBoard->GetCurrentRoomKind();
                monsters = gBoard->CountRemainingMonsters();
                knights = CountLiveObjects(IsStandingKnight);
                fights += " " + std::to_string(monsters) + "m/" + std::to_string(knights) + "k";
            }
        },
        [] {});
    bool won = ended && gBoard->mState == BOARD_STATE_BOSS_CHEST;
    gTally.mRuns++;
    gTally.mWon += won ? 1 : 0;
    printf("seed %u: %s in fight %d (%s), result %d, %d steps, mana %d (top %d), taps %d, hearts %d; fights:%s\n",
           GetParam(), won ? "won" : (ended ? "fell" : "stalled"), fight, kind == ROOM_KIND_BOSS ? "boss" : "room",
           gBoard->mRunResult, mSteps, gBoard->mMana, topMana, mTappedItems, mTappedHearts, fights.c_str());
    EXPECT_TRUE(ended);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LeagueWinShare, testing::Range(1u, SEEDS + 1));

} // namespace
