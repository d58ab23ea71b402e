/*
 * Drives the screen that lists test encounters or test modes, feeding it events and steps and
 * reading back its state. Selecting a row changes mSelected and, in the encounter list, also the
 * index kept in gGameSettings; choosing one hides the screen and leaves a mode number in
 * mGameApp.requestedMode. Settings and requested mode outlive an Open, so tests that depend on
 * them set them first.
 */
#include "code/screens/PickEncounterScreen.h"

#include "ScreenFixture.h"

#include "code/GameSettings.h"
#include "code/TestEncounters.h"
#include "code/objects/GameObject.h"
#include "support/AssertCapture.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

class PickEncounterScreenTest : public ScreenFixture
{
protected:
    void Open(int mode)
    {
        // Clears the selection and double-click timer of an earlier Open, so that each one starts
        // like a new screen.
        mScreen = {};
        PickEncounterScreenOpen(mScreen, mode);
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; i++)
            PickEncounterScreenUpdate(mScreen);
    }

    bool Input(const InputData& event) { return PickEncounterScreenHandleInput(mScreen, event); }
    // Rows are 18 high from y 100 and the click lands in the middle: row 4 gives 100 + 72 + 9 =
    // 181.
    bool ClickRow(int row) { return Input(TestLeftDown(Vec2{500.0f, 100.0f + 18.0f * (float)row + 9.0f})); }

    PickEncounterScreen mScreen = {};
};

TEST_F(PickEncounterScreenTest, TheListsHoldTheTestEncountersAndTheThreeTestModes)
{
    Open(PICK_MODE_ENCOUNTERS);
    ASSERT_EQ(PickEncounterScreenNumItems(mScreen), 32);
    EXPECT_STREQ(PickEncounterScreenItemName(mScreen, 0), "Bat Guy");
    EXPECT_STREQ(PickEncounterScreenItemName(mScreen, 23), "Boss Orge");
    EXPECT_STREQ(PickEncounterScreenItemName(mScreen, 31), "Background Castle");
    Open(PICK_MODE_TEST_MODES);
    ASSERT_EQ(PickEncounterScreenNumItems(mScreen), 3);
    EXPECT_STREQ(PickEncounterScreenItemName(mScreen, 0), "Repeater");
    EXPECT_STREQ(PickEncounterScreenItemName(mScreen, 1), "Town");
    EXPECT_STREQ(PickEncounterScreenItemName(mScreen, 2), "Vacuum");
}

// Each row is a room of run type 7: a named formation, or a boss or special room without one.
TEST_F(PickEncounterScreenTest, EveryTestEncounterIsARoomTheRunCanBuild)
{
    for (int row = 0; row < TEST_ENCOUNTER_COUNT; row++)
    {
        const FixedEncounter& encounter = gTestEncounters[row];
        SCOPED_TRACE(encounter.name);
        ASSERT_NE(encounter.name, nullptr);
        EXPECT_EQ(encounter.key, 0);
        // Row 30 has background 2, row 31 has 14 and the rest share 16.
        EXPECT_EQ(encounter.background, row == 30 ? 2 : row == 31 ? 14 : 16);
        int monsters = 0;
        for (int monster : encounter.monsters)
        {
            EXPECT_TRUE(monster == GO_NONE || (monster >= GO_SKELETON && monster <= GO_ORC_WIZARD)) << monster;
            // Adds 1 for each filled place; GO_NONE marks an empty one.
            monsters += monster != GO_NONE;
        }
        // The first five letters of the name decide what to expect: boss rows need boss content
        // and a parameter, and the others must have neither.
        bool boss = strncmp(encounter.name, "Boss ", 5) == 0;
        EXPECT_EQ(encounter.content == ROOM_CONTENT_BOSS, boss);
        EXPECT_EQ(encounter.parameter != 0, boss);
        // No monsters are listed exactly for boss rooms and the two-pedestal room; a formation
        // missing from any other row fails here.
        EXPECT_EQ(monsters == 0, boss || encounter.content == ROOM_CONTENT_TWO_PEDESTALS);
    }
    EXPECT_EQ(gTestEncounters[28].content, ROOM_CONTENT_BAT_GUY_CHEST);
    EXPECT_EQ(gTestEncounters[23].parameter, GO_OGRE);
    EXPECT_EQ(gTestEncounters[27].parameter, GO_SCARECROW);
}

TEST_F(PickEncounterScreenTest, OpeningSelectsTheSettingsEncounterOrTheFirstMode)
{
    // The encounter list opens on this stored row, while the mode list ignores it and opens on row
    // 0.
    gGameSettings->mTestEncounterIndex = 7;
    Open(PICK_MODE_ENCOUNTERS);
    EXPECT_TRUE(mScreen.mVisible);
    EXPECT_EQ(mScreen.mSelected, 7);
    Open(PICK_MODE_TEST_MODES);
    EXPECT_EQ(mScreen.mSelected, 0);
    Steps(3);
    EXPECT_EQ(mScreen.mStepCount, 3);
    // Called without clearing the screen first, so the count returning to 0 is the work of the
    // open function itself.
    PickEncounterScreenOpen(mScreen, PICK_MODE_TEST_MODES);
    EXPECT_EQ(mScreen.mStepCount, 0);
}

TEST_F(PickEncounterScreenTest, PointsMapToRowsInsideTheListOnly)
{
    // Both list edges belong to it: x 100 to 924 and y 100 to 668. The row is the distance from y
    // 100 divided by 18 and rounded down, so 117.9 gives 0, 118 gives 1 and 658 gives 31. Three
    // modes take 54, which is why y 153.9 is still row 2 and 154 is no row.
    struct Case
    {
        int mMode;
        float mX, mY;
        int mRow;
    } cases[] = {
        {PICK_MODE_ENCOUNTERS, 100.0f, 100.0f, 0},     {PICK_MODE_ENCOUNTERS, 924.0f, 117.9f, 0},
        {PICK_MODE_ENCOUNTERS, 500.0f, 118.0f, 1},     {PICK_MODE_ENCOUNTERS, 500.0f, 658.0f, 31},
        // The last row runs to y 676 but the list ends at 668.
        {PICK_MODE_ENCOUNTERS, 500.0f, 668.0f, 31},    {PICK_MODE_ENCOUNTERS, 500.0f, 668.5f, PICK_ROW_NONE},
        {PICK_MODE_ENCOUNTERS, 99.9f, 300.0f, PICK_ROW_NONE}, {PICK_MODE_ENCOUNTERS, 924.1f, 300.0f, PICK_ROW_NONE},
        {PICK_MODE_ENCOUNTERS, 500.0f, 99.9f, PICK_ROW_NONE}, {PICK_MODE_TEST_MODES, 500.0f, 153.9f, 2},
        {PICK_MODE_TEST_MODES, 500.0f, 154.0f, PICK_ROW_NONE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mX) + ", " + std::to_string(c.mY) + " in mode " + std::to_string(c.mMode));
        Open(c.mMode);
        EXPECT_EQ(PickEncounterScreenHitTest(mScreen, c.mX, c.mY), c.mRow);
    }
}

TEST_F(PickEncounterScreenTest, TwoClicksOnARowWithin500StepsChooseIt)
{
    Open(PICK_MODE_ENCOUNTERS);
    EXPECT_TRUE(ClickRow(4));
    EXPECT_EQ(mScreen.mSelected, 4);
    EXPECT_EQ(gGameSettings->mTestEncounterIndex, 4);
    // One step fewer than the 500 that let the timer run out, so the second click still counts as
    // a double click.
    Steps(499);
    EXPECT_TRUE(ClickRow(4));
    EXPECT_FALSE(mScreen.mVisible);
    EXPECT_EQ(mGameApp.requestedMode, PICK_ENCOUNTER_SCENE_MODE);
}

TEST_F(PickEncounterScreenTest, ASecondClickTooLateOrOnAnotherRowOnlySelects)
{
    Open(PICK_MODE_ENCOUNTERS);
    ClickRow(4);
    Steps(500);
    ClickRow(4);
    EXPECT_TRUE(mScreen.mVisible) << "the timer ran out";
    EXPECT_EQ(mScreen.mDoubleClickTimer, 500) << "and starts again";
    // Row 4's timer is still running, but a click on another row does not complete the pair; it
    // selects row 9 and starts a pair there.
    ClickRow(9);
    EXPECT_TRUE(mScreen.mVisible);
    EXPECT_EQ(mScreen.mSelected, 9);
    EXPECT_EQ(gGameSettings->mTestEncounterIndex, 9);
    // x 50 is left of the list. The event is consumed but neither moves the selection nor breaks
    // the pair, so the next click on row 9 chooses it.
    EXPECT_TRUE(Input(TestLeftDown(Vec2{50.0f, 300.0f}))) << "a click outside is still taken";
    EXPECT_EQ(mScreen.mSelected, 9);
    ClickRow(9);
    EXPECT_FALSE(mScreen.mVisible);
    EXPECT_EQ(mGameApp.requestedMode, PICK_ENCOUNTER_SCENE_MODE);
}

TEST_F(PickEncounterScreenTest, UpAndDownStopAtTheEnds)
{
    // Key 38 moves up and 40 moves down. From row 0, up must stay put and not wrap round to row
    // 31.
    gGameSettings->mTestEncounterIndex = 0;
    Open(PICK_MODE_ENCOUNTERS);
    EXPECT_TRUE(Input(TestKeyDown(38)));
    EXPECT_EQ(mScreen.mSelected, 0);
    EXPECT_TRUE(Input(TestKeyDown(40)));
    EXPECT_EQ(mScreen.mSelected, 1);
    EXPECT_EQ(gGameSettings->mTestEncounterIndex, 1);
    gGameSettings->mTestEncounterIndex = 31;
    Open(PICK_MODE_ENCOUNTERS);
    EXPECT_TRUE(Input(TestKeyDown(40)));
    EXPECT_EQ(mScreen.mSelected, 31);
    // Three moves down in a list of three rows would reach 3; the selection has to stop at 2.
    Open(PICK_MODE_TEST_MODES);
    Input(TestKeyDown(40));
    Input(TestKeyDown(40));
    Input(TestKeyDown(40));
    EXPECT_EQ(mScreen.mSelected, 2);
    EXPECT_EQ(gGameSettings->mTestEncounterIndex, 31) << "modes leave the encounter alone";
    EXPECT_EQ(mGameApp.requestedMode, 0);
}

TEST_F(PickEncounterScreenTest, TheTestModesRequestRepeaterTownAndVacuum)
{
    // Moves down from row 0, then the character that chooses (13 is Enter, 32 is Space), then the
    // mode number expected in the request.
    const struct
    {
        int mDowns;
        InputData mChoose;
        int mMode;
    } cases[] = {{0, TestChar(13), 9}, {1, TestChar(32), 4}, {2, TestChar(13), 12}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mMode);
        // The previous case left its request here; without the reset a choice that asked for
        // nothing could go unseen.
        mGameApp.requestedMode = 0;
        Open(PICK_MODE_TEST_MODES);
        for (int i = 0; i < c.mDowns; i++)
            Input(TestKeyDown(40));
        EXPECT_TRUE(Input(c.mChoose));
        EXPECT_FALSE(mScreen.mVisible);
        EXPECT_EQ(mGameApp.requestedMode, c.mMode);
    }
}

TEST_F(PickEncounterScreenTest, EscClosesWithoutARequestAndOtherEventsPass)
{
    Open(PICK_MODE_TEST_MODES);
    EXPECT_FALSE(Input(TestChar('x')));
    // Enter chooses as a character, not as a key-down. One press can deliver both events, and this
    // one has to pass through untouched.
    EXPECT_FALSE(Input(TestKeyDown(13)));
    EXPECT_FALSE(Input(TestRightDown(Vec2{500.0f, 110.0f})));
    EXPECT_TRUE(mScreen.mVisible);
    // Character 27 is Esc: it is consumed and hides the screen, but no mode is requested.
    EXPECT_TRUE(Input(TestChar(27)));
    EXPECT_FALSE(mScreen.mVisible);
    EXPECT_EQ(mGameApp.requestedMode, 0);
}

TEST_F(PickEncounterScreenTest, SelectingOutsideTheListIsAPreconditionFailure)
{
    Open(PICK_MODE_TEST_MODES);
    // With three modes the valid indices are 0 to 2; direct selection does not clamp as the arrow
    // keys do.
    EXPECT_XASSERT(PickEncounterSelectIndex(mScreen, 3), "index");
    EXPECT_XASSERT(PickEncounterSelectIndex(mScreen, -1), "index");
}

} // namespace
