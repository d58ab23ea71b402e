/*
 * Plays the title screen as a user would, by characters, keys and clicks, and checks buttons,
 * dialogs, requested modes, sounds, settings and profile files. Enter makes a fresh screen, Do
 * passes one act through HandleInput, the input queue and Update, and Shown and the screen's
 * fields tell the result. Some state lives longer than a screen: the pause position, the notices
 * already told, the settings and the global player pointers. Tests therefore call Enter again to
 * show what survives, and TearDown disposes of that state before the base fixture goes.
 */
#include "code/screens/TitleScreen.h"

#include "ScreenFixture.h"

#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/GameSettings.h"
#include "code/screens/GameDialog.h"
#include "code/screens/PickEncounterScreen.h"
#include "code/screens/Player.h"
#include "code/screens/PlayerManager.h"
#include "net/Analytics.h"
#include "support/DoubleRecorder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// At file level because the hook is a plain function with no fixture to reach; SetUp empties it
// for each test.
std::vector<std::string> gEvents;   // usage events of the running test

void RecordEvent(const char* pAction, int value)
{
    gEvents.push_back(std::string(pAction) + " " + std::to_string(value));
}

// The order is shared with two arrays: Button uses the value as an index over the whole list, and
// kButtonNames covers START to OFF_2. A new button has to go into each at the same position.
enum TitleButton
{
    START,
    NEW_ADVENTURE,
    RESET_PLAYER,
    CREDITS,
    LINK,
    PICK_MONSTER,
    PICK_TEST_MODE,
    TOWN,
    OFF_1,
    OFF_2,
    DIALOG_YES,
    DIALOG_NO,
};

// The last two entries have the same name, so Shown can say how many of them are visible but not
// which.
const char* const kButtonNames[] = {"start", "new",  "reset", "credits", "link",
                                    "pick",  "test", "town",  "off",     "off"};

// One thing the player does: a character, a key going down, or a click on a button.
struct Act
{
    // Characters and keys going down are separate events with separate effects: Space as a CHAR
    // starts the adventure, while Space as a KEY does nothing on the title.
    enum Kind
    {
        CHAR,
        KEY,
        CLICK,
    } mKind;
    int mValue;   // the character, the virtual key or the TitleButton
};

Act Char(int character) { return Act{Act::CHAR, character}; }
Act Key(int key) { return Act{Act::KEY, key}; }
Act Click(TitleButton button) { return Act{Act::CLICK, button}; }

// Y and N are the codes of the capital letters. The dialog also takes 110, the small n, as a No,
// which has its own rows in the table.
constexpr int KEY_Y = 89;
constexpr int KEY_N = 78;
constexpr int KEY_SMALL_N = 110;
constexpr int KEY_ESC = 27;

class TitleScreenTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        gEvents.clear();
        AnalyticsSetEventHook(RecordEvent);
        mGameApp.mode = GAME_MODE_TITLE;
    }

    // The screen goes first, then the hook and the state kept across screens. A test may have left
    // gPlayer pointing into the player manager deleted here, so it is turned back to the fixture's
    // player before the base class cleans up.
    void TearDown() override
    {
        DeleteScreen();
        AnalyticsSetEventHook(nullptr);
        TitleScreenDisposeForApp();
        GameDelete(gPlayerManager);
        gPlayerManager = nullptr;
        gPlayer = mpPlayer;
        ScreenFixture::TearDown();
    }

    // The screen as the game application makes it when the title scene starts.
    TitleScreen* Enter()
    {
        // Removing the old screen first lets a test call Enter repeatedly, each call being one
        // more visit to the title.
        DeleteScreen();
        mpScreen = GameNew<TitleScreen>();
        mGameApp.titleScreen = mpScreen;
        mpScreen->Init();
        return mpScreen;
    }

    // Clears both pointers to the screen, the fixture's and the application's, so neither is left
    // pointing at freed memory and TearDown can call this whatever the test did.
    void DeleteScreen()
    {
        GameDelete(mpScreen);
        mpScreen = nullptr;
        mGameApp.titleScreen = nullptr;
    }

    // The array is built anew on each call because its addresses belong to the current screen,
    // which Enter replaces. It needs a live screen with its dialog, and the index is not checked.
    UIButton* Button(int button)
    {
        UIButton* const buttons[] = {&mpScreen->mStartButton,         &mpScreen->mNewAdventureButton,
                                     &mpScreen->mResetPlayerButton,   &mpScreen->mCreditsButton,
                                     &mpScreen->mLinkButton,          &mpScreen->mDeveloperButtons[0],
                                     &mpScreen->mDeveloperButtons[1], &mpScreen->mDeveloperButtons[2],
                                     &mpScreen->mDeveloperButtons[3], &mpScreen->mDeveloperButtons[4],
                                     &mpScreen->mpDialog->mButton1,   &mpScreen->mpDialog->mButton2};
        return buttons[button];
    }

    // The buttons shown, in update order.
    std::string Shown()
    {
        std::string names;
        // Stops at OFF_2, since the dialog's two buttons have no entry in kButtonNames and are
        // judged through the dialog's own fields.
        for (int button = START; button <= OFF_2; button++)
        {
            if (!Button(button)->mHidden)
                names += (names.empty() ? "" : " ") + std::string(kButtonNames[button]);
        }
        return names;
    }

    // One step of the game: each event offered to the screen, then the screen's update over what
    // it left. Answers whether the (first) event was consumed.
    bool Do(const Act& act)
    {
        std::vector<InputData> events;
        if (act.mKind == Act::CHAR)
            events = {TestChar(act.mValue)};
        else if (act.mKind == Act::KEY)
            events = {TestKeyDown(act.mValue)};
        else
        {
            UIButton* pButton = Button(act.mValue);
            // The middle of the button: a button at 100 with a width of 40 is pressed at 120.
            // Press and release share the point, so together they make a click on that button.
            Vec2 point = pButton->mPos + pButton->mDims * 0.5f;
            events = {TestLeftDown(point), InputData{INPUT_LBUTTON_UP, 0, 0, 0, point, false}};
        }
        bool consumed = false;
        for (size_t i = 0; i < events.size(); i++)
        {
            InputData event = events[i];
            // The answer is stored in the event before it is posted, so that Update can tell a
            // consumed event from one still free to act on.
            event.mHandled = mpScreen->HandleInput(event);
            // For a click only the press counts. A click on the start button answers false
            // although it asks for mode 8, because the button acts in Update; with the credits up
            // the same press answers true and the mode stays 0.
            consumed |= i == 0 && event.mHandled;
            Post(event);
        }
        mpScreen->Update();
        // Empties the queue so that this step's events are not seen again by the next one.
        InputClear();
        return consumed;
    }

    TitleScreen* mpScreen = nullptr;
};

TEST_F(TitleScreenTest, ButtonsModesAndAnswersFollowThePlayerTheFlagAndTheEvents)
{
    struct Case
    {
        const char* mLabel;
        int mLevel;
        bool mStarted;
        bool mDeveloper;
        std::vector<Act> mActs;
        const char* mStartLabel;
        const char* mShown;
        // Stays 0 when the acts ask for no change of mode, since the loop sets it to 0 before each
        // case.
        int mRequestedMode;
        // The answer to the last act only; false for the rows without acts.
        bool mLastConsumed;
        bool mCreditsShown;
        int mDialogId;      // -1: no dialog
        int mLevelAfter;
        bool mStartedAfter;
    };
    // Rows are best read in pairs. A reset answered Yes takes level 3 to 1, clears the started
    // flag and stays on the title, while a new adventure answered Yes takes level 5 to 1, keeps
    // the flag set and asks for mode 8. On the bare title Esc as a character asks for mode 8, so
    // the 0 in the encounter list row shows that the list took it. A character closes the credits,
    // but a key going down is swallowed and leaves them up.
    const Case cases[] = {
        {"a new player", 1, false, false, {}, "Start Adventure", "start credits link", 0, false, false, -1, 1, false},
        {"level 2", 2, true, false, {}, "Continue Adventure", "start new reset credits link", 0, false, false, -1, 2,
         true},
        {"a developer", 1, false, true, {}, "Start Adventure", "start credits link pick test town", 0, false, false,
         -1, 1, false},
        {"Space", 1, false, false, {Char(' ')}, "Start Adventure", "start credits link", 8, true, false, -1, 1, false},
        {"Esc", 3, true, false, {Char(27)}, "Continue Adventure", "start new reset credits link", 8, true, false, -1,
         3, true},
        {"Enter", 1, false, false, {Char(13)}, "Start Adventure", "start credits link", 8, true, false, -1, 1, false},
        {"Space as a key", 1, false, false, {Key(' ')}, "Start Adventure", "start credits link", 0, false, false, -1,
         1, false},
        {"the start button continues", 4, true, false, {Click(START)}, "Continue Adventure",
         "start new reset credits link", 8, false, false, -1, 4, true},
        {"a developer key without the flag", 1, false, false, {Char('c')}, "Start Adventure", "start credits link", 0,
         false, false, -1, 1, false},
        {"c swaps the developer buttons", 1, false, true, {Char('c')}, "Start Adventure", "start credits link off off",
         0, true, false, -1, 1, false},
        {"c twice", 1, false, true, {Char('c'), Char('c')}, "Start Adventure", "start credits link pick test town", 0,
         true, false, -1, 1, false},
        {"c as a key", 1, false, true, {Key('C')}, "Start Adventure", "start credits link pick test town", 0, false,
         false, -1, 1, false},
        {"f fades and passes the key on", 1, false, true, {Char('f')}, "Start Adventure",
         "start credits link pick test town", 0, false, false, -1, 1, false},
        {"an unused developer key", 1, false, true, {Char('x')}, "Start Adventure", "start credits link pick test town",
         0, false, false, -1, 1, false},
        {"Town", 1, false, true, {Click(TOWN)}, "Start Adventure", "start credits link pick test town", 4, false, false,
         -1, 1, false},
        {"a test mode picked", 1, false, true, {Click(PICK_TEST_MODE), Char(13)}, "Start Adventure",
         "start credits link pick test town", 9, true, false, -1, 1, false},
        {"the encounter list left with Esc", 1, false, true, {Click(PICK_MONSTER), Char(27), Char('x')},
         "Start Adventure", "start credits link pick test town", 0, false, false, -1, 1, false},
        {"credits", 1, false, false, {Click(CREDITS)}, "Start Adventure", "start credits link", 0, false, true, -1, 1,
         false},
        {"credits swallow a click on start", 2, true, false, {Click(CREDITS), Click(START)}, "Continue Adventure",
         "start new reset credits link", 0, true, false, -1, 2, true},
        {"credits swallow Space", 1, false, false, {Click(CREDITS), Char(' ')}, "Start Adventure",
         "start credits link", 0, true, false, -1, 1, false},
        {"credits stay through a key going down", 1, false, false, {Click(CREDITS), Key(KEY_ESC)}, "Start Adventure",
         "start credits link", 0, true, true, -1, 1, false},
        {"the reset asked", 3, true, false, {Click(RESET_PLAYER)}, "Continue Adventure",
         "start new reset credits link", 0, false, false, GAME_DIALOG_RESET_PLAYER, 3, true},
        {"the reset answered Yes", 3, true, false, {Click(RESET_PLAYER), Key(KEY_Y)}, "Start Adventure",
         "start credits link", 0, true, false, -1, 1, false},
        {"the reset answered with its button", 3, true, false, {Click(RESET_PLAYER), Click(DIALOG_YES)},
         "Start Adventure", "start credits link", 0, false, false, -1, 1, false},
        {"the reset answered No", 3, true, false, {Click(RESET_PLAYER), Key(KEY_N)}, "Continue Adventure",
         "start new reset credits link", 0, true, false, -1, 3, true},
        {"the reset answered Esc", 3, true, false, {Click(RESET_PLAYER), Key(KEY_ESC)}, "Continue Adventure",
         "start new reset credits link", 0, true, false, -1, 3, true},
        {"the reset answered n", 3, true, false, {Click(RESET_PLAYER), Key(KEY_SMALL_N)}, "Continue Adventure",
         "start new reset credits link", 0, true, false, -1, 3, true},
        {"the reset's No button", 3, true, false, {Click(RESET_PLAYER), Click(DIALOG_NO)}, "Continue Adventure",
         "start new reset credits link", 0, false, false, -1, 3, true},
        {"Space while asked", 3, true, false, {Click(RESET_PLAYER), Char(' ')}, "Continue Adventure",
         "start new reset credits link", 0, false, false, GAME_DIALOG_RESET_PLAYER, 3, true},
        {"a new adventure answered Yes", 5, true, false, {Click(NEW_ADVENTURE), Key(KEY_Y)}, "Continue Adventure",
         "start new reset credits link", 8, true, false, -1, 1, true},
        {"a new adventure answered No", 5, true, false, {Click(NEW_ADVENTURE), Key(KEY_N)}, "Continue Adventure",
         "start new reset credits link", 0, true, false, -1, 5, true},
        {"a new adventure answered Esc", 5, true, false, {Click(NEW_ADVENTURE), Key(KEY_ESC)}, "Continue Adventure",
         "start new reset credits link", 0, true, false, -1, 5, true},
        {"a new adventure answered n", 5, true, false, {Click(NEW_ADVENTURE), Key(KEY_SMALL_N)}, "Continue Adventure",
         "start new reset credits link", 0, true, false, -1, 5, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The application object is shared by all the cases, so a mode asked for by the previous
        // one has to be wiped.
        mGameApp.requestedMode = 0;
        mGameApp.debug = c.mDeveloper;
        // Init has to come before the two fields below, or it would overwrite them; it also
        // removes what the previous case did to the player.
        mpPlayer->Init();
        mpPlayer->mLevel = c.mLevel;
        mpPlayer->mAdventureStarted = c.mStarted;
        // The screen is made only now, so that it starts up with this case's player and developer
        // flag in place.
        Enter();
        bool consumed = false;
        // Only the last answer is kept; the earlier acts just bring the screen into the state
        // under test.
        for (const Act& act : c.mActs)
            consumed = Do(act);
        EXPECT_STREQ(mpScreen->mStartButton.mLabel.CStr(), c.mStartLabel);
        EXPECT_EQ(Shown(), c.mShown);
        EXPECT_EQ(mGameApp.requestedMode, c.mRequestedMode);
        EXPECT_EQ(consumed, c.mLastConsumed);
        EXPECT_EQ(mpScreen->mCreditsShown, c.mCreditsShown);
        // The dialog's id says nothing while it is hidden, so a hidden dialog is turned into -1
        // before the comparison.
        EXPECT_EQ(mpScreen->mpDialog->mVisible ? mpScreen->mpDialog->mId : -1, c.mDialogId);
        EXPECT_EQ(mpPlayer->mLevel, c.mLevelAfter);
        EXPECT_EQ(mpPlayer->mAdventureStarted != 0, c.mStartedAfter);
    }
}

TEST_F(TitleScreenTest, EachEntryReportsTheLaunchAndPlaysTheTitleMusic)
{
    // Two entries without a disposal between them: the launch event and the music belong to each
    // entry, not to the first one alone.
    Enter();
    Enter();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Game Launched 1", "Game Launched 1"}));
    std::string play = "MusicPlay(" + DoubleArgText(gSnd_music_kings_market_at_noon) + ", true, 0)";
    EXPECT_EQ(CallsOf({"MusicPlay"}), (std::vector<std::string>{play, play}));

    // The developer's test event, and the fade of 'f'.
    mGameApp.debug = true;
    Do(Char('q'));
    Do(Char('f'));
    // The fade was pressed after the test event, so finding the test event still last shows that
    // 'f' reports nothing.
    EXPECT_EQ(gEvents.back(), "Test 1");
    EXPECT_EQ(CallsOf({"MusicStop"}), (std::vector<std::string>{"MusicStop(0)"}));
    // Switched off without a new Enter: the screen reads the flag when the key arrives, so 'q' is
    // passed on at once and no event is sent.
    mGameApp.debug = false;
    gEvents.clear();
    EXPECT_FALSE(Do(Char('q')));
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(TitleScreenTest, CapitalMTogglesTheMusicAndSavesTheSettings)
{
    Enter();
    // The toggles below are judged from this starting point, so the test stops here if the music
    // is already muted.
    ASSERT_FALSE(gGameSettings->MuteMusic);
    // The small letter is passed on; only the capital toggles.
    EXPECT_FALSE(Do(Char('m')));
    EXPECT_TRUE(Do(Char('M')));
    EXPECT_TRUE(gGameSettings->MuteMusic);
    // Dropping the settings and loading them again makes the next check read what was saved rather
    // than what was in memory. The same is done after the second toggle, to show that switching
    // back is saved too.
    GameSettingsFree();
    GameSettingsLoad();
    EXPECT_TRUE(gGameSettings->MuteMusic);
    EXPECT_TRUE(Do(Char('M')));
    GameSettingsFree();
    GameSettingsLoad();
    EXPECT_FALSE(gGameSettings->MuteMusic);
}

TEST_F(TitleScreenTest, PPausesTheTestSoundAndPlaysItOnFromWhereItStopped)
{
    mGameApp.debug = true;
    Enter();
    EXPECT_TRUE(Do(Char('p')));
    // Has to stop the test on a failure, because the next lines index into the list.
    ASSERT_EQ(mpSound->mPlays.size(), 1u);
    EXPECT_EQ(mpSound->mPlays[0].mSound, gSnd_sound_new_button_click);
    EXPECT_TRUE(mpSound->mPlays[0].mLoop);
    EXPECT_EQ(mpSound->mPlays[0].mStartPosition, 0);
    Tick();
    EXPECT_TRUE(SoundIsPlaying(gSnd_sound_new_button_click));

    // Pretends the sound has played this far. The pause that follows must remember the number, as
    // the later play is expected to start at 4410 and not at 0.
    mpSound->mPosition = 4410;
    EXPECT_TRUE(Do(Char('p')));
    EXPECT_FALSE(SoundIsPlaying(gSnd_sound_new_button_click));
    // The place is kept over a run and back.
    Enter();
    EXPECT_TRUE(Do(Char('p')));
    // Two plays after three presses of 'p': the pausing press started nothing.
    ASSERT_EQ(mpSound->mPlays.size(), 2u);
    EXPECT_EQ(mpSound->mPlays[1].mSound, gSnd_sound_new_button_click);
    EXPECT_TRUE(mpSound->mPlays[1].mLoop);
    EXPECT_EQ(mpSound->mPlays[1].mStartPosition, 4410);

    // The other test sound plays once, without looping, and is a separate third entry.
    EXPECT_TRUE(Do(Char('o')));
    ASSERT_EQ(mpSound->mPlays.size(), 3u);
    EXPECT_EQ(mpSound->mPlays[2].mSound, gSnd_sound_new_player_sword_slash);
    EXPECT_FALSE(mpSound->mPlays[2].mLoop);
}

// The link opens our home page through xdg-open; one on the path here records its arguments.
TEST_F(TitleScreenTest, TheLinkOpensTheHomePage)
{
    std::filesystem::create_directories(mFolder.Path() / "bin");
    std::string opener = mFolder.File("bin/xdg-open");
    // The script prints each argument followed by a bar, so the expected address with one bar
    // after it also proves that exactly one argument was given. Two arguments would read as
    // "a|b|".
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << mFolder.File("opened") << "'\n";
    // A file just written has no execute permission, and without it the shell script could not be
    // started.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    std::string previousPath = getenv("PATH");
    // The test's folder goes in front of the old path so that this opener is found before an
    // installed one.
    setenv("PATH", (mFolder.File("bin") + ":" + previousPath).c_str(), 1);
    Enter();
    EXPECT_STREQ(mpScreen->mLinkButton.mLabel.CStr(), TITLE_HOME_PAGE_LABEL);
    Do(Click(LINK));
    // Put back before the checks, as the environment belongs to the whole test process and not to
    // this test.
    setenv("PATH", previousPath.c_str(), 1);
    EXPECT_EQ(mFolder.Read("opened"), std::string(TITLE_HOME_PAGE) + "|");
    EXPECT_EQ(mGameApp.requestedMode, 0);
}

// A profile file of the right header and the wrong size is started anew with a copy kept aside;
// one that is not a profile at all is left alone.
TEST_F(TitleScreenTest, DamagedProfilesAreToldOncePerLaunch)
{
    const uint32_t header[2] = {PLAYER_FILE_MAGIC, PLAYER_FILE_VERSION};
    // The raw bytes of the header, 8 in all, padded with zeros to 1000. The length must differ
    // from that of a real profile for the file to count as damaged.
    std::string cut((const char*)header, sizeof(header));
    cut.resize(1000, '\0');
    std::ofstream(mFolder.File("player3.sav"), std::ios::binary) << cut;
    std::ofstream(mFolder.File("player5.sav"), std::ios::binary) << "not a profile at all";
    gPlayerManager = GameNew<PlayerManager>();
    gPlayerManager->LoadAllPlayers();
    // The title is to work with the fixture's player, whatever loading the two bad files left in
    // gPlayer.
    gPlayer = mpPlayer;
    // One note for each bad file; the dialog text below is made from them.
    ASSERT_EQ(gPlayerManager->mNumFileNotes, 2);

    Enter();
    GameDialog* pDialog = mpScreen->mpDialog;
    ASSERT_TRUE(pDialog->mVisible);
    EXPECT_EQ(pDialog->mId, GAME_DIALOG_INFO);
    EXPECT_EQ(pDialog->mNumButtons, 1);
    EXPECT_STREQ(pDialog->mButton1.mLabel.CStr(), "Ok");
    std::string text = pDialog->mText.CStr();
    EXPECT_NE(text.find("player3.sav was damaged"), std::string::npos) << text;
    EXPECT_NE(text.find("kept as player3.sav.bad"), std::string::npos) << text;
    EXPECT_NE(text.find("player5.sav could not be used"), std::string::npos) << text;
    // Space only answers the dialog.
    EXPECT_FALSE(Do(Char(' ')));
    // Enter as a key going down closes the dialog, and is consumed so that it does not start the
    // adventure as well.
    EXPECT_TRUE(Do(Key(13)));
    EXPECT_FALSE(pDialog->mVisible);
    EXPECT_EQ(mGameApp.requestedMode, 0);

    // The notes are still in the manager, but they have been told, so a second visit stays quiet.
    // Disposing of the title's state forgets that, as a new launch would, and the third visit
    // tells them again.
    Enter();
    EXPECT_FALSE(mpScreen->mpDialog->mVisible);
    TitleScreenDisposeForApp();
    Enter();
    EXPECT_TRUE(mpScreen->mpDialog->mVisible);
}

// A save that fails (the profile's file is read-only) is told by the title's dialog at its next
// step; the profile stays in memory and the next save, once the file can be replaced, holds it.
TEST_F(TitleScreenTest, AFailedSaveIsToldAndTheNextSaveKeepsTheProfile)
{
    gPlayerManager = GameNew<PlayerManager>();
    gPlayerManager->AddPlayer("Saver");
    gPlayer = gPlayerManager->mPlayers[0];
    // The file has to exist by now, because changing the permissions of a missing file throws.
    std::filesystem::path file = gPlayerManager->GetPlayerFilePath(gPlayer->mFileNumber).CStr();
    Enter();
    ASSERT_FALSE(mpScreen->mpDialog->mVisible);

    gPlayer->mCandy = 77;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    SaveCurrentPlayer();
    // The key serves only to run one step, in which the failed save is noticed.
    Do(Key(KEY_N));
    GameDialog* pDialog = mpScreen->mpDialog;
    ASSERT_TRUE(pDialog->mVisible);
    EXPECT_EQ(pDialog->mId, GAME_DIALOG_INFO);
    EXPECT_STREQ(pDialog->mTitle.CStr(), "Not Saved");
    EXPECT_TRUE(Do(Key(13)));
    EXPECT_FALSE(pDialog->mVisible);
    // One more step with the failure already told: the dialog must not come back.
    Do(Key(KEY_N));
    EXPECT_FALSE(pDialog->mVisible) << "told once";
    EXPECT_EQ(gPlayer->mCandy, 77);

    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    SaveCurrentPlayer();
    Do(Key(KEY_N));
    EXPECT_FALSE(pDialog->mVisible);
    // A second manager reads the folder afresh, so the 77 it finds comes from the file and not
    // from the player in memory.
    PlayerManager* pList = GameNew<PlayerManager>();
    pList->LoadAllPlayers();
    ASSERT_EQ(pList->mNumPlayers, 1);
    EXPECT_EQ(pList->mPlayers[0]->mCandy, 77);
    GameDelete(pList);
    // gPlayer still points at a player of gPlayerManager, which TearDown deletes.
    gPlayer = mpPlayer;
}

TEST_F(TitleScreenTest, TheNoticeNamesAFewFilesAndCountsTheRest)
{
    gPlayerManager = GameNew<PlayerManager>();
    EXPECT_STREQ(TitleScreenFileNoticeText().CStr(), "");
    for (int i = 0; i < 5; i++)
    {
        // Takes the next free note and raises the count in one go; the notice reads only as many
        // notes as the count says.
        PlayerFileNote& note = gPlayerManager->mFileNotes[gPlayerManager->mNumFileNotes++];
        note = PlayerFileNote{10 + i, PLAYER_FILE_UPDATED, 29, "Player file is an older version", {}};
        snprintf(note.mCopyName, sizeof(note.mCopyName), "player%d.sav.v29", 10 + i);
    }
    // A repaired file gets a different sentence, which quotes the note's message and leaves out
    // the version number. With one such note in the middle, the order of the notes is checked as
    // well.
    gPlayerManager->mFileNotes[1].mOutcome = PLAYER_FILE_REPAIRED;
    // Five notes give three sentences and a remainder of 5 - 3 = 2. The parts are separated by a
    // carriage return, with none after the last.
    EXPECT_STREQ(TitleScreenFileNoticeText().CStr(),
                 "player10.sav is from an older version (29) and starts anew; the old file is kept as "
                 "player10.sav.v29.\r"
                 "player11.sav was damaged (Player file is an older version) and was mended; the old file is kept as "
                 "player11.sav.v29.\r"
                 "player12.sav is from an older version (29) and starts anew; the old file is kept as "
                 "player12.sav.v29.\r"
                 "And 2 more: the log names them all.");
}

} // namespace
