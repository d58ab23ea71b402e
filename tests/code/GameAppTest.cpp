/*
 * Follows the application record from start-up through its scenes to shutdown, and checks the
 * looks given to buttons. A scene change is asked for by writing requestedMode, and the next
 * GameAppUpdate carries it out, freeing the old scene before making the new one. The title screen,
 * the profile list and the parts of the Board are recording doubles, so the tests read the order
 * of events from the list of recorded calls. The current record is the global gGameApp, so a test
 * that shuts its record down itself points the global back at the fixture's own.
 */
#include "code/GameApp.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/GameSettings.h"
#include "code/screens/Player.h"
#include "code/screens/PlayerManager.h"
#include "app/Input.h"
#include "app/UIButton.h"
#include "core/XPlatform.h"
#include "render/Renderer.h"

#include "support/DoubleRecorder.h"
#include "support/GameFixture.h"
#include "support/NamedPipe.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

TEST(GameApp, RegistrationDescribesTheGame)
{
    GameAppRegisterAppInterface();
    ASSERT_NE(gAppInterface, nullptr);
    EXPECT_NE(dynamic_cast<AppInterfaceGameApp*>(gAppInterface), nullptr);
    // The same file name decides the developer flag in the pack tests below.
    EXPECT_STREQ(gAppInterface->mPackFile, "Gorb.xpack");
    EXPECT_STREQ(gAppInterface->mAppName, "Gorb");
    EXPECT_STREQ(gAppInterface->mTitle, "Gorb Wubbet");
    EXPECT_STREQ(gAppInterface->mVersion, "Build 5 (2/19/2015) Debug");
    EXPECT_EQ(gAppInterface->mWidth, 1024);
    EXPECT_EQ(gAppInterface->mHeight, 768);
    EXPECT_FALSE(gAppInterface->mFullScreen);
    // The interface is global, so it is cleared here to keep it from later tests.
    AppSetInterface(nullptr);
}

// Names without arguments, in the order of the calls, so that a whole sequence can be compared
// without knowing addresses.
std::vector<std::string> CallNames()
{
    std::vector<std::string> names;
    for (const DoubleCall& call : DoubleCalls())
        names.push_back(call.mName);
    return names;
}

// Gives the first position at or after from, or -1 if the name was not recorded.
int IndexOf(const std::vector<std::string>& names, const std::string& name, int from = 0)
{
    for (int i = from; i < (int)names.size(); i++)
    {
        if (names[i] == name)
            return i;
    }
    return -1;
}

// The application record started as the game's start-up makes it, on the profile-list double:
// the list starts empty, and adding a profile appends a record.
class GameAppTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The Board's buttons read the input queue once it runs.
        InputInitForApp();
        gCompilingMode = true;
        DoubleAnswerWith<void, PlayerManager*, const char*>("PlayerManager::AddPlayer",
                                                            [](PlayerManager* pList, const char*) {
                                                                // The new record goes into the slot at the current
                                                                // count, and the count then grows by one. Without
                                                                // this answer the double would leave the list empty,
                                                                // and start-up would have no profile to make
                                                                // current.
                                                                pList->mPlayers[pList->mNumPlayers++] =
                                                                    GameNew<Player>();
                                                            });
    }

    void TearDown() override
    {
        // Only a record that is still current is shut down here. Tests that have already done so
        // set gGameApp to the fixture's record, which keeps this from running a second time.
        if (gGameApp == &mStarted)
            GameAppShutdown();
        gCompilingMode = true;
        InputDisposeForApp();
        GameFixture::TearDown();
    }

    // Called by each test instead of from SetUp, because some must first prepare an answer or
    // write a settings file that GameAppInit will use.
    void Start()
    {
        GameAppInit(&mStarted);
        ASSERT_EQ(gGameApp, &mStarted);
    }

    // This only stores the number; nothing changes until the next GameAppUpdate.
    void Request(int mode) { mStarted.requestedMode = mode; }

    GameApp mStarted = {};
};

TEST_F(GameAppTest, FirstStartMakesOneProfileAndAsksForTheTitle)
{
    Start();
    // Start-up opens no scene itself. It leaves the title as a request for the first update.
    EXPECT_EQ(mStarted.mode, GAME_MODE_NONE);
    EXPECT_EQ(mStarted.requestedMode, GAME_MODE_TITLE);
    EXPECT_EQ(mStarted.screenSize, (Vec2{1024, 768}));
    ColorRgbaI clear = gpRendererAppData->clearColor;
    // The three colour parts are packed into one decimal number, so a failure shows them together:
    // red 220, green 210 and blue 210 give 220210210.
    EXPECT_EQ((int)clear.r * 1000000 + clear.g * 1000 + clear.b, 220210210);
    EXPECT_EQ(clear.a, 255);
    EXPECT_FALSE(gpRendererAppData->clearTarget);
    // The whole list is compared, so an extra call fails as well. The load adds nothing here, and
    // that is why a profile is then added.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"PlayerManager::PlayerManager", "PlayerManager::LoadAllPlayers",
                                                     "PlayerManager::AddPlayer"}));
    EXPECT_EQ(DoubleCallTexts("PlayerManager::AddPlayer")[0],
              "PlayerManager::AddPlayer(" + DoubleArgText(gPlayerManager) + ", \"Player\")");
    ASSERT_EQ(gPlayerManager->mNumPlayers, 1);
    EXPECT_EQ(gPlayer, gPlayerManager->mPlayers[0]);
    ASSERT_NE(gGameSettings, nullptr);
}

TEST_F(GameAppTest, LoadedProfilesNeedNoNewOne)
{
    // This has to be in place before Start, which does the loading. Two records are loaded so that
    // the test can tell that the first becomes the current one.
    DoubleAnswerWith<void, PlayerManager*>("PlayerManager::LoadAllPlayers", [](PlayerManager* pList) {
        pList->mPlayers[pList->mNumPlayers++] = GameNew<Player>();
        pList->mPlayers[pList->mNumPlayers++] = GameNew<Player>();
    });
    Start();
    EXPECT_EQ(DoubleCount("PlayerManager::AddPlayer"), 0);
    EXPECT_EQ(gPlayer, gPlayerManager->mPlayers[0]);
}

// Settings are read at start-up and not written.
TEST_F(GameAppTest, StartUpAppliesTheSavedSettings)
{
    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before Start reads it.
    std::ofstream(mFolder.File("gamesettings.xml")) << "<GameSettings><MuteMusic>1</MuteMusic></GameSettings>";
    Start();
    EXPECT_TRUE(gGameSettings->MuteMusic);
    // The text must be exactly as written above; a save during start-up would be likely to change
    // it.
    EXPECT_EQ(mFolder.Read("gamesettings.xml"), "<GameSettings><MuteMusic>1</MuteMusic></GameSettings>");
}

// The developer flag belongs to a development tree: compiling mode without the pack, which only a
// regular file (or a link to one) is; a folder or a pipe of the name leaves the developer's buttons.
TEST_F(GameAppTest, DeveloperFlagOnlyWhileCompilingWithoutThePack)
{
    enum PackPath
    {
        NOTHING,
        PACK,
        PIPE,
        FOLDER,
        LINK,
    };
    struct Case
    {
        const char* label;
        bool compiling;
        PackPath pack;
        bool debug;
    } cases[] = {
        {"development tree", true, NOTHING, true},
        {"pack present", true, PACK, false},
        {"a named pipe at the pack's path", true, PIPE, true},
        {"a folder at the pack's path", true, FOLDER, true},
        {"a link to the pack", true, LINK, false},
        {"not compiling", false, NOTHING, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Clears what the last pass left at this path, be it a file, a pipe, a folder or a link.
        // For a link only the link goes and packed.xpack stays, which doesn't matter because only
        // the pack's own name counts.
        std::filesystem::remove_all(mFolder.File("Gorb.xpack"));
        if (c.pack == PACK || c.pack == LINK)
            std::ofstream(mFolder.File(c.pack == LINK ? "packed.xpack" : "Gorb.xpack")) << "pack";
        // The target is a relative name, which is resolved from the folder the link is in, where
        // the real file was just written.
        if (c.pack == LINK)
            std::filesystem::create_symlink("packed.xpack", mFolder.File("Gorb.xpack"));
        if (c.pack == FOLDER)
            std::filesystem::create_directory(mFolder.File("Gorb.xpack"));
        if (c.pack == PIPE)
        {
            ASSERT_TRUE(NamedPipeMake(mFolder.File("Gorb.xpack")));
        }
        gCompilingMode = c.compiling;
        // Each pass starts a new record, so the flag can't be left over from the case before.
        GameApp app = {};
        GameAppInit(&app);
        EXPECT_EQ(app.debug, c.debug);
        gCompilingMode = true;
        GameAppShutdown();
    }
    // The records above lived only for one pass, so the global must not keep pointing at one.
    // TearDown then skips its shutdown, as mStarted was never started in this test.
    gGameApp = &mGameApp;
}

TEST_F(GameAppTest, FirstUpdateOpensTheTitleScreen)
{
    Start();
    // Drops the start-up calls so that the list below holds only what the update did. The prepared
    // answers go too, which is harmless once Start has run.
    DoubleReset();
    GameAppUpdate();
    EXPECT_EQ(mStarted.mode, GAME_MODE_TITLE);
    // The request is used up, so the next update won't open the title again.
    EXPECT_EQ(mStarted.requestedMode, GAME_MODE_NONE);
    ASSERT_NE(mStarted.titleScreen, nullptr);
    EXPECT_EQ(mStarted.board, nullptr);
    // The new scene gets its first update in the same step that makes it.
    EXPECT_EQ(CallNames(),
              (std::vector<std::string>{"TitleScreen::TitleScreen", "TitleScreen::Init", "TitleScreen::Update"}));
    GameAppDraw();
    EXPECT_EQ(DoubleCount("TitleScreen::Draw"), 1);
}

// Only the last of two requests in one step counts, and it makes one Board, started.
TEST_F(GameAppTest, TwoRequestsInOneStepMakeOneBoard)
{
    Start();
    GameAppUpdate();
    DoubleReset();
    Request(GAME_MODE_BOARD);
    Request(GAME_MODE_BOARD);
    GameAppUpdate();
    EXPECT_EQ(mStarted.mode, GAME_MODE_BOARD);
    EXPECT_EQ(mStarted.titleScreen, nullptr);
    ASSERT_NE(mStarted.board, nullptr);
    EXPECT_EQ(gBoard, mStarted.board);
    std::vector<std::string> names = CallNames();
    // Each Board makes one GameDialog, so the number of dialogs stands for the number of Boards.
    // The league screen opening shows that the Board was also started.
    EXPECT_EQ(DoubleCount("GameDialog::GameDialog"), 1);
    EXPECT_EQ(DoubleCount("PickLeagueScreenOpen"), 1);
    EXPECT_LT(IndexOf(names, "TitleScreen::~TitleScreen"), IndexOf(names, "GameDialog::GameDialog"));
}

// A scenario mode destroys the old Board first, then sets a Board up without starting it.
TEST_F(GameAppTest, ScenarioModeHandsItsNumberToTheTestJump)
{
    Start();
    Request(GAME_MODE_BOARD);
    GameAppUpdate();
    DoubleReset();
    // A mode given as a bare number is a scenario: the record's mode becomes the Board, and the
    // number itself goes on to JumpToTest.
    Request(9);
    GameAppUpdate();
    EXPECT_EQ(mStarted.mode, GAME_MODE_BOARD);
    ASSERT_NE(mStarted.board, nullptr);
    std::vector<std::string> names = CallNames();
    // The Board is the real one, so its doubled parts mark its life: the end of the quests screen
    // stands for the old Board going, and a new dialog for the next one being built.
    int oldBoardGone = IndexOf(names, "QuestsScreen::~QuestsScreen");
    int newBoard = IndexOf(names, "GameDialog::GameDialog");
    // Checked first because a missing call gives -1, which would pass the order check below.
    EXPECT_GE(oldBoardGone, 0);
    EXPECT_LT(oldBoardGone, newBoard);
    EXPECT_EQ(DoubleCallTexts("JumpToTest"), std::vector<std::string>{"JumpToTest(9)"});
    // Neither screen may open, and counts can't be negative, so a sum of 0 covers both.
    EXPECT_EQ(DoubleCount("PickLeagueScreenOpen") + DoubleCount("InventoryScreen::Open"), 0);
    EXPECT_LT(newBoard, IndexOf(names, "JumpToTest"));
}

// A request written while a scene runs waits for the next step, so no scene is freed under its code.
TEST_F(GameAppTest, RequestMadeDuringAnUpdateWaitsForTheNext)
{
    Start();
    GameAppUpdate();
    // The answer runs inside the title's own update, so the request is written after this step has
    // already dealt with requests.
    DoubleAnswerWith<void, TitleScreen*>("TitleScreen::Update",
                                         [&](TitleScreen*) { mStarted.requestedMode = GAME_MODE_TOWN_TEST; });
    GameAppUpdate();
    EXPECT_EQ(mStarted.mode, GAME_MODE_TITLE);
    EXPECT_EQ(DoubleCount("TitleScreen::~TitleScreen"), 0);
    // This also removes the answer above, so no further request is made.
    DoubleReset();
    GameAppUpdate();
    EXPECT_EQ(mStarted.mode, GAME_MODE_BOARD);
    // The recorded argument is the requested mode's number, here 4.
    EXPECT_EQ(DoubleCallTexts("JumpToTest"), std::vector<std::string>{"JumpToTest(4)"});
}

// Ctrl+D is the application's in every mode; every other event goes to the scene.
TEST_F(GameAppTest, CtrlDTogglesTheDeveloperFlagInAnyMode)
{
    Start();
    // sceneAnswer is what the title double returns, and consumed is what the application must
    // return. Where Ctrl+D is pressed the title is not asked at all, even in the row where it
    // would answer true. Releasing the key, or a character event with Ctrl held, is not the
    // shortcut.
    struct Case
    {
        const char* label;
        int mode;
        InputData event;
        bool sceneAnswer;
        bool consumed;
        bool toggles;
        int titleCalls;
    } cases[] = {
        {"Ctrl+D, no scene", GAME_MODE_NONE, TestKeyDown(68, INPUT_MOD_CTRL), false, true, true, 0},
        {"Ctrl+D, title", GAME_MODE_TITLE, TestKeyDown(68, INPUT_MOD_CTRL), true, true, true, 0},
        {"Ctrl+Shift+D, Board", GAME_MODE_BOARD, TestKeyDown(68, INPUT_MOD_CTRL | INPUT_MOD_SHIFT), false,
         true, true, 0},
        {"D, title", GAME_MODE_TITLE, TestKeyDown(68, 0), true, true, false, 1},
        {"D not consumed, title", GAME_MODE_TITLE, TestKeyDown(68, 0), false, false, false, 1},
        {"D, Board", GAME_MODE_BOARD, TestKeyDown(68, 0), false, false, false, 0},
        {"Ctrl+D released, title", GAME_MODE_TITLE, InputData{INPUT_KEY_UP, 68, INPUT_MOD_CTRL, 0, {}, false},
         false, false, false, 1},
        {"character d, no scene", GAME_MODE_NONE, InputData{INPUT_CHAR, 'd', INPUT_MOD_CTRL, 0, {}, false}, false,
         false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Request(c.mode);
        GameAppUpdate();
        // A request for no mode means no request, so the update leaves the previous scene in
        // place. Writing the mode directly is what gives the rows without a scene their state.
        mStarted.mode = c.mode;
        DoubleReset();
        // Set after the reset, which would otherwise drop it.
        DoubleAnswer("TitleScreen::HandleInput", c.sceneAnswer);
        // The flag carries over from one row to the next, so a row is judged by the change and not
        // by the value.
        bool debugBefore = mStarted.debug;
        // The rows are const here and the handler takes a pointer it may write through, so it gets
        // a copy.
        InputData event = c.event;
        EXPECT_EQ(GameAppHandleInput(&event), c.consumed);
        EXPECT_EQ(mStarted.debug != debugBefore, c.toggles);
        EXPECT_EQ(DoubleCount("TitleScreen::HandleInput"), c.titleCalls);
    }
}

// Shutdown frees the scenes and the settings, then saves the current profile and ends the list.
TEST_F(GameAppTest, ShutdownSavesTheCurrentProfileLast)
{
    Start();
    GameAppUpdate();
    // Kept because shutdown sets gPlayer to null. Afterwards only the address is turned into text;
    // the record itself is not read.
    Player* pCurrent = gPlayer;
    DoubleReset();
    GameAppShutdown();
    EXPECT_EQ(mStarted.titleScreen, nullptr);
    EXPECT_EQ(gGameSettings, nullptr);
    EXPECT_EQ(gPlayerManager, nullptr);
    EXPECT_EQ(gPlayer, nullptr);
    std::vector<std::string> names = CallNames();
    EXPECT_EQ(names, (std::vector<std::string>{"TitleScreen::~TitleScreen", "PlayerManager::SavePlayerFile",
                                               "PlayerManager::~PlayerManager"}));
    // Entry 1 is the save, between the title's end and the list's end, and its arguments must
    // include the profile that was current.
    EXPECT_NE(DoubleCalls()[1].mArguments.find(DoubleArgText(pCurrent)), std::string::npos);
    // The record has been shut down already; without this TearDown could do it again.
    gGameApp = &mGameApp;
}

class GameButtonTest : public GameFixture
{
};

TEST_F(GameButtonTest, FiveLooks)
{
    const ColorRgbaI red = {218, 11, 20, 255};
    const ColorRgbaI redHover = {238, 23, 33, 255};
    const ColorRgbaI black = {0, 0, 0, 255};
    const ColorRgbaI grey = {80, 80, 80, 255};
    // A colour no look uses. Where a row expects it, the look must leave the disabled colour as it
    // was.
    const ColorRgbaI untouched = {1, 2, 3, 4};
    // One row for each style, in the order of the style numbers, since the loop uses the style as
    // the index. A new look needs its row at the matching place; a row left out would be filled
    // with zeros.
    struct Case
    {
        XAsset* pFont;
        ColorRgbaI normal, hover, disabled;
        XAsset *pImage, *pHover, *pPressed, *pDisabled;
        Vec2 pressedOffset, labelOffset, pressedShift;
        bool onPress;
    } cases[GAME_BUTTON_STYLE_COUNT] = {
        {gFnt_font_manatee22, red, redHover, untouched, gTex_dialog_grey_button, gTex_dialog_grey_button_over,
         nullptr, gTex_dialog_grey_button_dark, {1, 1}, {0, 1}, {7, 7}, false},
        {gFnt_font_button15nooutline, black, black, grey, gTex_dialog_grey_button, gTex_dialog_grey_button_over,
         nullptr, gTex_dialog_grey_button_dark, {1, 1}, {0, 1}, {7, 7}, false},
        {gFnt_font_manatee22, red, redHover, untouched, gTex_ui_yellow_button_normal, gTex_ui_yellow_button_over,
         nullptr, gTex_ui_yellow_button_refresh, {1, 1}, {0, 1}, {7, 7}, true},
        {gFnt_font_manatee18nooutline, black, black, grey, gTex_dialog_gold_button, gTex_dialog_gold_button_over,
         gTex_dialog_gold_button_down, gTex_dialog_gold_button_dark, {7, 7}, {0, -3}, {0, 2}, false},
        {gFnt_font_franklin16, {255, 255, 255, 255}, {192, 192, 255, 255}, grey, nullptr, nullptr, nullptr, nullptr,
         {7, 7}, {0, -2}, {7, 7}, true},
    };
    for (int style = 0; style < GAME_BUTTON_STYLE_COUNT; style++)
    {
        SCOPED_TRACE(style);
        const Case& c = cases[style];
        // A new button for each style keeps one look's settings out of the next.
        UIButton button;
        // What a look leaves unnamed keeps what the button held.
        button.mLabelColorDisabled = untouched;
        // (7, 7) in a row likewise means unchanged. The first three looks set the pressed offset
        // and leave the content offset, the fourth does the reverse, and the last leaves both.
        button.mPressedOffset = Vec2{7, 7};
        button.mPressedContentOffset = Vec2{7, 7};
        // No row expects this image, so each look has to replace it, with null if it has no
        // pressed image.
        button.mImagePressed = gTex_ui_check;
        GameButtonSetup(&button, style, "Label", 10, 20, 30, 40);
        EXPECT_STREQ(button.mLabel.CStr(), "Label");
        EXPECT_EQ(button.mPos, (Vec2{10, 20}));
        EXPECT_EQ(button.mDims, (Vec2{30, 40}));
        EXPECT_EQ(button.mClickSound, gSnd_sound_new_button_click);
        EXPECT_EQ(button.mLabelFont, c.pFont);
        // All four bytes are compared, so alpha counts as well as red, green and blue.
        EXPECT_EQ(memcmp(&button.mLabelColor, &c.normal, 4), 0);
        EXPECT_EQ(memcmp(&button.mLabelColorHover, &c.hover, 4), 0);
        EXPECT_EQ(memcmp(&button.mLabelColorDisabled, &c.disabled, 4), 0);
        EXPECT_EQ(button.mImageNormal, c.pImage);
        EXPECT_EQ(button.mImageHover, c.pHover);
        EXPECT_EQ(button.mImagePressed, c.pPressed);
        EXPECT_EQ(button.mImageDisabled, c.pDisabled);
        EXPECT_EQ(button.mPressedOffset, c.pressedOffset);
        EXPECT_EQ(button.mLabelOffset, c.labelOffset);
        EXPECT_EQ(button.mPressedContentOffset, c.pressedShift);
        EXPECT_EQ(button.mClickOnPress, c.onPress);
    }
}

}   // namespace
