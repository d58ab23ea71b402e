/*
 * Checks the quests screen's panel slide and the ways to leave it for the hub. The tests open the
 * screen on a quiet Board, then either set mFrame directly to look at one moment of the slide or
 * send input and look at what closing changes. Closing touches three things that the tests watch
 * together: the screen's visibility, the inventory screen's, and the finished missions in the
 * player record.
 */
#include "code/screens/QuestsScreen.h"

#include "ScreenFixture.h"

#include "code/Board.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/Mission.h"
#include "code/screens/Player.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

namespace
{

class QuestsScreenTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        mpBoard = MakeQuietBoard();
        mpScreen = mpBoard->mQuestsScreen;
        // One finished mission beside two active ones, all of different types, gives the screen
        // something to replace when it closes.
        mpPlayer->mMissions[0] = Mission{1, 3, MISSION_STATE_COMPLETED};
        mpPlayer->mMissions[1] = Mission{7, 0, MISSION_STATE_ACTIVE};
        mpPlayer->mMissions[2] = Mission{5, 0, MISSION_STATE_ACTIVE};
    }

    Board* mpBoard = nullptr;
    QuestsScreen* mpScreen = nullptr;
};

TEST_F(QuestsScreenTest, ThePanelWaitsAboveTheScreenThenSlidesDownTo200)
{
    QuestsScreenOpen(*mpScreen);
    struct Case
    {
        int mFrame;
        float mY;
    };
    const Case cases[] = {{0, -330.0f}, {30, -330.0f}, {50, 200.0f}, {80, 200.0f}};
    for (const Case& c : cases)
    {
        mpScreen->mFrame = c.mFrame;
        Vec2 pos = QuestsScreenPanelPos(*mpScreen);
        EXPECT_EQ(pos.x, 225.0f) << c.mFrame;
        EXPECT_FLOAT_EQ(pos.y, c.mY) << c.mFrame;
    }
    // Frame 40 is halfway through the slide from 30 to 50. The position need only lie strictly
    // between the ends, so the shape of the movement is free to change.
    mpScreen->mFrame = 40;
    float middle = QuestsScreenPanelPos(*mpScreen).y;
    EXPECT_GT(middle, -330.0f);
    EXPECT_LT(middle, 200.0f);
}

TEST_F(QuestsScreenTest, GoKeysCloseToTheHubAndReplaceFinishedMissions)
{
    for (int key : {32, 13, 27})
    {
        SCOPED_TRACE(key);
        // Closing replaces the mission and shows the hub, so both are put back for each key;
        // otherwise a later key would pass on the work of an earlier one.
        mpPlayer->mMissions[0] = Mission{1, 3, MISSION_STATE_COMPLETED};
        mpBoard->mInventoryScreen->mVisible = 0;
        QuestsScreenOpen(*mpScreen);
        QuestsScreenUpdate(*mpScreen);
        EXPECT_EQ(mpScreen->mFrame, 1);
        EXPECT_TRUE(QuestsScreenHandleInput(*mpScreen, TestChar(key)));
        EXPECT_EQ(mpScreen->mVisible, 0);
        EXPECT_TRUE(mpBoard->mInventoryScreen->mVisible);
        EXPECT_EQ(mpPlayer->mMissions[0].mState, MISSION_STATE_ACTIVE);
        // Being active again is not enough: the type must differ from the finished mission's, or
        // the same mission might just have been restarted.
        EXPECT_NE(mpPlayer->mMissions[0].mType, 1);
    }
    EXPECT_FALSE(QuestsScreenHandleInput(*mpScreen, TestChar('q')));
}

TEST_F(QuestsScreenTest, ContinueClosesTheScreen)
{
    QuestsScreenOpen(*mpScreen);
    // The click waits in the input queue until the update below takes it.
    PostClick({500.0f, 720.0f});
    QuestsScreenUpdate(*mpScreen);
    EXPECT_EQ(mpScreen->mVisible, 0);
    EXPECT_TRUE(mpBoard->mInventoryScreen->mVisible);
}

} // namespace
