/*
 * Checks the pause before a run, which counts its own updates, plays a footstep on every twentieth
 * and closes after a fixed number or on a key or click. How it ends depends on the board's mode:
 * normal play starts the run of the board's current type, skip-to-treasure mode opens the
 * inventory screen instead. The start is observed as a recorded call, so the recorder is reset
 * before each pass.
 */
#include "code/screens/EntranceScreen.h"

#include "ScreenFixture.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/Player.h"
#include "support/DoubleRecorder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class EntranceScreenTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        mpBoard = MakeQuietBoard();
        // Type 7 serves twice: as the argument expected in the start call and as the index of the
        // step counter that the pause adds to.
        mpBoard->mRunType = 7;
        mpScreen = mpBoard->mEntranceScreen;
    }

    std::vector<std::string> RunStarts() const { return CallsOf({"Board::StartRun"}); }
    std::vector<std::string> RunStart() const
    {
        return {"Board::StartRun(" + DoubleArgText(mpBoard) + ", 7)"};
    }

    Board* mpBoard = nullptr;
    EntranceScreen* mpScreen = nullptr;
};

TEST_F(EntranceScreenTest, LeftAloneItPlaysTwelveFootstepsAndClosesOnItsStep251)
{
    for (bool skipToTreasure : {false, true})
    {
        SCOPED_TRACE(skipToTreasure ? "skip to treasure" : "normal play");
        mpSound->mPlays.clear();
        DoubleReset();
        mpBoard->mSkipToGorbRun = skipToTreasure;
        mpBoard->mInventoryScreen->mVisible = 0;
        // Starting from 40 shows that the pause adds to the counter instead of overwriting it.
        mpPlayer->mRunSteps[7] = 40;
        mpScreen->EntranceScreenOpen();
        for (int step = 1; step <= 250; step++)
        {
            mpScreen->EntranceScreenUpdate();
            Tick();
            // Integer division gives the number of footsteps due: none up to step 19, one from
            // step 20, and 12 from step 240 on.
            ASSERT_EQ(PlaysOf(gSnd_sound_new_footstep_grass), step / 20) << "step " << step;
        }
        EXPECT_TRUE(mpScreen->mVisible);
        EXPECT_TRUE(RunStarts().empty());
        // The update after the 250th closes the screen, and it adds no thirteenth footstep.
        mpScreen->EntranceScreenUpdate();
        EXPECT_FALSE(mpScreen->mVisible);
        EXPECT_EQ(PlaysOf(gSnd_sound_new_footstep_grass), 12);
        // The total over all sounds equals the footsteps, so nothing else was played.
        EXPECT_EQ((int)mpSound->mPlays.size(), 12);
        // The pause counts as time in the run of the current type.
        EXPECT_EQ(mpPlayer->mRunSteps[7], 40 + 251);
        // The counters of the neighbouring run types stay at zero.
        EXPECT_EQ(mpPlayer->mRunSteps[6] + mpPlayer->mRunSteps[8], 0);
        // Skip-to-treasure mode has no run to start: the hub takes over.
        EXPECT_EQ(RunStarts(), skipToTreasure ? std::vector<std::string>{} : RunStart());
        EXPECT_EQ(mpBoard->mInventoryScreen->mVisible != 0, skipToTreasure);
    }
}

TEST_F(EntranceScreenTest, SpaceEscEnterAndAClickCloseItOnlyInNormalPlay)
{
    struct Case
    {
        const char* mLabel;
        InputData mEvent;
        bool mConsumed;
    };
    // Space, Esc and Enter count as characters, while the same keys arriving as key-down events
    // are passed on. With the mouse, only the left button going down counts.
    const Case cases[] = {
        {"Space", TestChar(32), true},
        {"Esc", TestChar(27), true},
        {"Enter", TestChar(13), true},
        {"left click", TestLeftDown(Vec2{500.0f, 400.0f}), true},
        {"a", TestChar('a'), false},
        {"Enter as a key", TestKeyDown(13), false},
        {"Space as a key", TestKeyDown(32), false},
        {"right click", TestRightDown(Vec2{500.0f, 400.0f}), false},
        {"left release", InputData{INPUT_LBUTTON_UP, 0, 0, 0, Vec2{500.0f, 400.0f}, false}, false},
    };
    for (bool skipToTreasure : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.mLabel) + (skipToTreasure ? " skipping to treasure" : ""));
            DoubleReset();
            mpBoard->mSkipToGorbRun = skipToTreasure;
            mpBoard->mInventoryScreen->mVisible = 0;
            mpScreen->EntranceScreenOpen();
            EXPECT_EQ(mpScreen->EntranceScreenHandleInput(c.mEvent), c.mConsumed);
            // In skip-to-treasure mode the same events are still consumed but close nothing, so
            // there the pause can only run its full length.
            bool closes = c.mConsumed && !skipToTreasure;
            EXPECT_EQ(mpScreen->mVisible, !closes);
            EXPECT_EQ(RunStarts(), closes ? RunStart() : std::vector<std::string>{});
            // Closing in normal play goes straight to the run, so the hub stays hidden in every
            // case.
            EXPECT_EQ(mpBoard->mInventoryScreen->mVisible, 0);
        }
    }
}

TEST_F(EntranceScreenTest, OpeningAgainStartsTheCountAfresh)
{
    mpScreen->EntranceScreenOpen();
    for (int step = 0; step < 100; step++)
        mpScreen->EntranceScreenUpdate();
    EXPECT_EQ(mpScreen->mStepCount, 100);
    // Opened again without having closed. If the count stayed at 100, the second pause would end
    // after 151 updates instead of 251.
    mpScreen->EntranceScreenOpen();
    EXPECT_EQ(mpScreen->mStepCount, 0);
    EXPECT_TRUE(mpScreen->mVisible);
}

} // namespace
