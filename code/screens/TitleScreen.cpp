/*
 * Runs the opening menu. Init lays out the buttons, starts the music and may show a notice about
 * saved games; after that Update polls the buttons, HandleInput takes key and mouse events, and
 * Draw paints. Update and HandleInput rank whatever covers the menu alike: dialog first, then
 * encounter list, then credits. Clicking reset or new adventure only opens a question, and a later
 * Update reads the answer and acts on gPlayer. The test sound and the notice flag sit in a file
 * static, so they outlast a TitleScreen object.
 */
#include "TitleScreen.h"

#include "GameDialog.h"
#include "PickEncounterScreen.h"
#include "Player.h"
#include "PlayerManager.h"
#include "ScreenKeys.h"

#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/GameSettings.h"
#include "code/Music.h"
#include "app/App.h"
#include "app/AppInterface.h"
#include "core/XCursor.h"
#include "core/XLog.h"
#include "core/XPlatform.h"
#include "net/Analytics.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "sound/Sound.h"

const char TITLE_HOME_PAGE[] = "https://gorb.example/";
const char TITLE_HOME_PAGE_LABEL[] = "gorb.example";

// The developer buttons' labels; the last two act on nothing and start hidden.
static const char* const kDeveloperLabels[TITLE_DEVELOPER_BUTTON_COUNT] = {"Pick Monster", "Pick Test Mode", "Town",
                                                                           "Off", "Off"};
// These index both kDeveloperLabels and mDeveloperButtons, so reordering the labels means changing
// these numbers too.
constexpr int TITLE_BUTTON_PICK_MONSTER = 0;
constexpr int TITLE_BUTTON_PICK_TEST_MODE = 1;
constexpr int TITLE_BUTTON_TOWN = 2;
// Buttons from this index up are hidden by Init: with five buttons, indices 3 and 4.
constexpr int TITLE_FIRST_OFF_BUTTON = 3;
constexpr Vec2 TITLE_DEVELOPER_POS = {800.0f, 370.0f};
constexpr Vec2 TITLE_DEVELOPER_SIZE = {220.0f, 60.0f};
constexpr float TITLE_DEVELOPER_SPACING = 80.0f;

constexpr Vec2 TITLE_VERSION_POS = {8.0f, 761.0f};
constexpr int TITLE_VERSION_ALIGNMENT = 7;      // bottom left at the point
constexpr ColorRgbaI TITLE_WHITE = {255, 255, 255, 255};
constexpr RectF TITLE_SCREEN_RECT = {0.0f, 0.0f, 1024.0f, 768.0f};
constexpr ColorRgbaI TITLE_CREDITS_DIM = {0, 0, 0, 128};
constexpr Vec2 TITLE_CREDITS_POS = {291.0f, 300.0f};

constexpr int TITLE_KEY_MUTE_MUSIC = 'M';
constexpr int TITLE_KEY_TEST_EVENT = 'q';
constexpr int TITLE_KEY_DEVELOPER_BUTTONS = 'c';
constexpr int TITLE_KEY_FADE_MUSIC = 'f';
constexpr int TITLE_KEY_TEST_SOUND = 'p';
constexpr int TITLE_KEY_SWORD_SOUND = 'o';

// Lives from the first title screen to the application's end.
struct TitleScreenAppState
{
    SoundParams mTestSoundParams;     // empty until 'p' is first pressed; then where the sound paused
    DataId mTestSoundId;              // 0: none
    bool mFileNoticeShown;            // once per launch
};

// Static storage starts out zeroed, which gives the empty sound parameters, the id 0 and the unset
// notice flag that the code below tests for.
static TitleScreenAppState gTitleScreenAppState;

// Assigning a fresh state also clears mFileNoticeShown, so a title screen initialised after this
// could show the notice again.
void TitleScreenDisposeForApp()
{
    gTitleScreenAppState = TitleScreenAppState{};
}

// The screen owns both helpers from here to its destructor. Update and Draw use them without a
// null check.
TitleScreen::TitleScreen()
{
    mpDialog = GameNew<GameDialog>();
    mpPickScreen = GameNew<PickEncounterScreen>();
}

TitleScreen::~TitleScreen()
{
    GameDelete(mpDialog);
    GameDelete(mpPickScreen);
}

// For the low 40-pixel buttons: a smaller font, and a negative offset that shifts the label up.
// Call it after GameButtonSetup, which sets up the whole button.
static void sTitleSmallLabel(UIButton* pButton, float labelOffsetY)
{
    pButton->mLabelFont = gFnt_font_manatee12nooutline;
    pButton->mLabelOffset.y = labelOffsetY;
}

static void sTitleShowFileNotice(GameDialog* pDialog)
{
    // The flag is set further down, only once there is text to show. A call that finds nothing to
    // report therefore does not use up the one showing.
    if (gTitleScreenAppState.mFileNoticeShown)
        return;
    XString text = TitleScreenFileNoticeText();
    if (text.Length() == 0)
        return;
    gTitleScreenAppState.mFileNoticeShown = true;
    pDialog->GameDialogShow(GAME_DIALOG_INFO, "Saved Games", text, "Ok", "", 1);
}

// The order matters in two places: UpdateButtons changes labels and hidden flags, so it follows
// the GameButtonSetup calls, and the notice comes last, over a finished menu.
void TitleScreen::Init()
{
    for (int i = 0; i < TITLE_DEVELOPER_BUTTON_COUNT; i++)
    {
        // The buttons stack downwards from y 370 in steps of 80, so index 2 lands at 370 + 160 =
        // 530. At 60 high, they leave a gap of 20.
        float y = TITLE_DEVELOPER_POS.y + TITLE_DEVELOPER_SPACING * (float)i;
        GameButtonSetup(&mDeveloperButtons[i], GAME_BUTTON_STYLE_GOLD, kDeveloperLabels[i], TITLE_DEVELOPER_POS.x, y,
                        TITLE_DEVELOPER_SIZE.x, TITLE_DEVELOPER_SIZE.y);
        mDeveloperButtons[i].mHidden = i >= TITLE_FIRST_OFF_BUTTON;
    }
    GameButtonSetup(&mLinkButton, GAME_BUTTON_STYLE_LINK, TITLE_HOME_PAGE_LABEL, 422.0f, 740.0f, 180.0f, 20.0f);
    // Without debug all five are hidden, not just the last two. The key that shows them again is
    // itself refused without debug, in HandleInput.
    if (!gGameApp->debug)
    {
        for (UIButton& button : mDeveloperButtons)
            button.mHidden = true;
    }
    GameButtonSetup(&mStartButton, GAME_BUTTON_STYLE_GOLD, "Start Adventure", 380.0f, 330.0f, 260.0f, 135.0f);
    GameButtonSetup(&mResetPlayerButton, GAME_BUTTON_STYLE_GOLD, "Reset Player", 900.0f, 673.0f, 120.0f, 40.0f);
    sTitleSmallLabel(&mResetPlayerButton, -4.0f);
    GameButtonSetup(&mNewAdventureButton, GAME_BUTTON_STYLE_GOLD, "New Adventure", 400.0f, 470.0f, 218.0f, 40.0f);
    sTitleSmallLabel(&mNewAdventureButton, -3.0f);
    GameButtonSetup(&mCreditsButton, GAME_BUTTON_STYLE_GOLD, "Credits", 900.0f, 723.0f, 120.0f, 40.0f);
    sTitleSmallLabel(&mCreditsButton, -3.0f);
    TitleScreenPlayMusic();
    UpdateButtons();
    AnalyticsReportEvent("Game Launched", 1);
    sTitleShowFileNotice(mpDialog);
}

// WorldScreen::Open asks for this same track with the same arguments.
void TitleScreenPlayMusic()
{
    MusicPlay(gSnd_music_kings_market_at_noon, true, MUSIC_MODE_FADE);
}

// Derives everything from gPlayer, so it must run again whenever the player changes while the
// title stays up, as after a reset. Level 2 is the first that counts as an adventure to continue;
// a level 1 player may still see the reset button if mAdventureStarted is set.
void TitleScreen::UpdateButtons()
{
    bool continuing = gPlayer->mLevel >= 2;
    mStartButton.mLabel = continuing ? "Continue Adventure" : "Start Adventure";
    mNewAdventureButton.mHidden = !continuing;
    mResetPlayerButton.mHidden = gPlayer->mAdventureStarted == 0;
}

// Shared by the start button and the keyboard shortcut. It only files the request; the rest of the
// current step still runs on this screen.
void TitleScreen::StartAdventure()
{
    gGameApp->requestedMode = GAME_MODE_NORMAL_START;
}

// The dialog's answer: the reset first, then the new adventure; the notice only closes.
static void sTitleTakeAnswer(TitleScreen* pScreen)
{
    // Each question is recognised by the id it was shown with, and the dialog is closed whether
    // the answer was yes or no. Without the close it would stay visible and keep the menu blocked.
    GameDialog* pDialog = pScreen->mpDialog;
    if (pDialog->GameDialogHasResult() && pDialog->mId == GAME_DIALOG_RESET_PLAYER)
    {
        if (pDialog->mResult == GAME_DIALOG_RESULT_ACCEPTED)
        {
            // The title stays up after a reset, so the buttons are refreshed at once: the start
            // label and the hidden flags still describe the old player.
            gPlayer->Reset();
            pScreen->UpdateButtons();
        }
        pDialog->GameDialogClose();
    }
    if (pDialog->GameDialogHasResult() && pDialog->mId == GAME_DIALOG_NEW_ADVENTURE)
    {
        if (pDialog->mResult == GAME_DIALOG_RESULT_ACCEPTED)
        {
            // The new game is set up before the mode is requested, so the normal start finds the
            // new player. The buttons need no refresh here because the scene is being left.
            PlayerNewGame();
            gGameApp->requestedMode = GAME_MODE_NORMAL_START;
        }
        pDialog->GameDialogClose();
    }
    if (pDialog->GameDialogHasResult() && pDialog->mId == GAME_DIALOG_INFO)
        pDialog->GameDialogClose();
}

static void sTitleActOnClicks(TitleScreen* pScreen)
{
    // Reads the click flags that UIButtonsUpdate set earlier in the same step, so it must run
    // after that call.
    const UIButton* pDeveloper = pScreen->mDeveloperButtons;
    if (pScreen->mStartButton.mClicked)
        pScreen->StartAdventure();
    // A browser that fails to start changes nothing here.
    if (pScreen->mLinkButton.mClicked)
        XShellOpen(TITLE_HOME_PAGE);
    if (pDeveloper[TITLE_BUTTON_PICK_MONSTER].mClicked)
        PickEncounterScreenOpen(*pScreen->mpPickScreen, PICK_MODE_ENCOUNTERS);
    if (pDeveloper[TITLE_BUTTON_PICK_TEST_MODE].mClicked)
        PickEncounterScreenOpen(*pScreen->mpPickScreen, PICK_MODE_TEST_MODES);
    if (pDeveloper[TITLE_BUTTON_TOWN].mClicked)
        gGameApp->requestedMode = GAME_MODE_TOWN_TEST;
    // Nothing is reset yet. The id passed here is what sTitleTakeAnswer matches once the player
    // has answered.
    if (pScreen->mResetPlayerButton.mClicked)
        pScreen->mpDialog->GameDialogShow(GAME_DIALOG_RESET_PLAYER, "Reset Player",
                                          "Are you sure you want to reset the player?", "Yes", "No", 2);
    if (pScreen->mNewAdventureButton.mClicked)
        pScreen->mpDialog->GameDialogShow(GAME_DIALOG_NEW_ADVENTURE, "Start New Adventure",
                                          "Would you like to leave your current adventure and start a new one?",
                                          "Yes", "No", 2);
    if (pScreen->mCreditsButton.mClicked)
        pScreen->mCreditsShown = true;
}

// What covers the title (the dialog, the encounter list, the credits) alone takes input: the
// buttons under it are neither hovered nor pressed, from the step that brings it up.
void TitleScreen::Update()
{
    // Runs before the visibility test below, so a dialog raised by this call is handled as a cover
    // in this very step.
    GameAppTellSaveFailure(mpDialog);
    // Both UIButtonsUpdate calls below take this list. A new button has to be added here or it
    // will be drawn but never react.
    UIButton* const buttons[] = {&mStartButton,        &mNewAdventureButton, &mResetPlayerButton,
                                 &mCreditsButton,      &mLinkButton,         &mDeveloperButtons[0],
                                 &mDeveloperButtons[1], &mDeveloperButtons[2], &mDeveloperButtons[3],
                                 &mDeveloperButtons[4]};
    constexpr int count = (int)(sizeof(buttons) / sizeof(buttons[0]));
    if (mpDialog->mVisible)
    {
        mpDialog->GameDialogUpdate();
        // Taken right after the dialog's own step, so an answer given in this step takes effect
        // without waiting for the next one.
        sTitleTakeAnswer(this);
    }
    else if (mpPickScreen->mVisible)
        PickEncounterScreenUpdate(*mpPickScreen);
    else if (mCreditsShown)
        XSetCursor(XCURSOR_ARROW);
    else
    {
        // Only this branch, with nothing covering the menu, lets buttons be clicked. Hover is
        // collected before the clicks are acted on, and the cursor is set once from the result.
        UIButtonsUpdate(buttons, count, false);
        bool hover = false;
        for (const UIButton* pButton : buttons)
            hover |= pButton->mHover;
        sTitleActOnClicks(this);
        XSetCursor(hover ? XCURSOR_HAND : XCURSOR_ARROW);
    }
    // Tested again rather than joined to the chain above, because a click handled there may just
    // have opened a cover. It also holds in the step where a dialog closes only if another cover
    // is still up.
    if (mpDialog->mVisible || mpPickScreen->mVisible || mCreditsShown)
        UIButtonsUpdate(buttons, count, true);
}

// Paints back to front: picture, buttons, version, credits, encounter list, dialog. The dialog is
// last because it also takes input first.
void TitleScreen::Draw()
{
    AppMarkFirstScreenShown();
    SpriteDraw(gTex_titlescreen, 0.0f, 0.0f);
    mStartButton.Draw();
    mResetPlayerButton.Draw();
    mNewAdventureButton.Draw();
    mCreditsButton.Draw();
    mLinkButton.Draw();
    for (UIButton& button : mDeveloperButtons)
        button.Draw();
    DrawString(gAppInterface->mVersion, TITLE_VERSION_POS.x, TITLE_VERSION_POS.y, gFnt_font_manatee12, TITLE_WHITE,
               TITLE_VERSION_ALIGNMENT);
    if (mCreditsShown)
    {
        // Alpha 128 of 255 darkens the menu to about half, leaving it visible behind the credits
        // picture.
        SpriteFillRect(TITLE_SCREEN_RECT, TITLE_CREDITS_DIM);
        SpriteDraw(gTex_credits, TITLE_CREDITS_POS.x, TITLE_CREDITS_POS.y);
    }
    PickEncounterScreenDraw(*mpPickScreen);
    mpDialog->GameDialogDraw();
}

// 'p': the looping test sound stops keeping its place, or plays on from there.
static void sTitleToggleTestSound()
{
    TitleScreenAppState& state = gTitleScreenAppState;
    if (SoundInstanceIsPlaying(state.mTestSoundId))
    {
        // Pausing writes the current position into the parameters, which is how the next press can
        // resume from there. The id is then cleared, as that instance is no longer the one to ask
        // about.
        SoundInstancePause(state.mTestSoundId, &state.mTestSoundParams);
        state.mTestSoundId = 0;
        XDebugPrintf("offset %d", state.mTestSoundParams.mStartPosition);
        return;
    }
    // True only before the first press, or after TitleScreenDisposeForApp. Filling in the
    // parameters on every press would throw away the saved position.
    if (state.mTestSoundParams.mSound == nullptr)
    {
        SoundInitParams(gSnd_sound_new_button_click, state.mTestSoundParams);
        state.mTestSoundParams.mLoop = 1;
    }
    state.mTestSoundId = SoundPlayWithParams(state.mTestSoundParams);
}

// Returns whether the key was used up; HandleInput passes that on to its caller.
static bool sTitleDeveloperKey(TitleScreen* pScreen, int key)
{
    if (key == TITLE_KEY_TEST_EVENT)
    {
        AnalyticsReportEvent("Test", 1);
        return true;
    }
    if (key == TITLE_KEY_DEVELOPER_BUTTONS)
    {
        // Flips each button rather than setting them alike. From the debug start state, the first
        // press hides the three working buttons and shows the two \"Off\" ones; the second press
        // restores the start state.
        for (UIButton& button : pScreen->mDeveloperButtons)
            button.mHidden = !button.mHidden;
        return true;
    }
    if (key == TITLE_KEY_FADE_MUSIC)
    {
        // The fade leaves the key to whoever takes it next.
        MusicStop(MUSIC_MODE_FADE);
        return false;
    }
    if (key == TITLE_KEY_TEST_SOUND)
    {
        sTitleToggleTestSound();
        return true;
    }
    if (key == TITLE_KEY_SWORD_SOUND)
    {
        XDebugPrintf("Play test sound");
        SoundPlay(gSnd_sound_new_player_sword_slash);
        return true;
    }
    return false;
}

// Checks the covers in the same order as Update, so an event never reaches the menu's shortcuts
// while something lies over it.
bool TitleScreen::HandleInput(const InputData& event)
{
    if (mpDialog->mVisible)
        return mpDialog->GameDialogHandleInput(event);
    if (mpPickScreen->mVisible)
        return PickEncounterScreenHandleInput(*mpPickScreen, event);
    if (mCreditsShown)
    {
        // A typed character or a left press closes the credits. Other events are swallowed too, so
        // nothing acts on the menu underneath.
        if (event.mType == INPUT_CHAR || event.mType == INPUT_LBUTTON_DOWN)
            mCreditsShown = false;
        return true;
    }
    if (ScreenIsGoChar(event))
    {
        StartAdventure();
        return true;
    }
    // Placed before the debug check, so muting works for every player. The setting is flipped
    // first and then applied and saved.
    if (ScreenIsChar(event, TITLE_KEY_MUTE_MUSIC))
    {
        gGameSettings->MuteMusic = !gGameSettings->MuteMusic;
        GameSettingsApplyAndSave();
        return true;
    }
    if (!gGameApp->debug || event.mType != INPUT_CHAR)
        return false;
    return sTitleDeveloperKey(this, event.mKey);
}

// ---- The notice of profile files not taken as they were ----

static void sTitleAppendNoticeLine(XString* pText, const PlayerFileNote& note)
{
    // A refused file is not touched, so this sentence names no kept copy, unlike the two below.
    if (note.mOutcome == PLAYER_FILE_REFUSED)
    {
        pText->AppendFormat("player%d.sav could not be used (%s) and was left as it is.", note.mFileNumber,
                            note.mReason);
        return;
    }
    // Any outcome other than a repair reads \"starts anew\", including an updated file. That one
    // differs in giving the version number where the damaged case gives a reason.
    const char* what = note.mOutcome == PLAYER_FILE_REPAIRED ? "was mended" : "starts anew";
    if (note.mOutcome == PLAYER_FILE_UPDATED)
        pText->AppendFormat("player%d.sav is from an older version (%u) and %s; the old file is kept as %s.",
                            note.mFileNumber, note.mVersion, what, note.mCopyName);
    else
        pText->AppendFormat("player%d.sav was damaged (%s) and %s; the old file is kept as %s.", note.mFileNumber,
                            note.mReason, what, note.mCopyName);
}

XString TitleScreenFileNoticeText()
{
    XString text;
    // Without a manager there are no notes, and the empty text tells sTitleShowFileNotice to show
    // nothing.
    if (gPlayerManager == nullptr)
        return text;
    int count = gPlayerManager->mNumFileNotes;
    // Lines are separated by a carriage return, none before the first. With 5 notes, three get a
    // line each and the tail says \"And 2 more\"; with exactly 3 there is no tail.
    for (int i = 0; i < count && i < TITLE_MAX_NOTICE_FILES; i++)
    {
        if (i > 0)
            text += "\r";
        sTitleAppendNoticeLine(&text, gPlayerManager->mFileNotes[i]);
    }
    if (count > TITLE_MAX_NOTICE_FILES)
        text.AppendFormat("\rAnd %d more: the log names them all.", count - TITLE_MAX_NOTICE_FILES);
    return text;
}
