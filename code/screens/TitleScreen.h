// The first scene: start or continue the adventure, a new adventure, reset the player, credits,
// a link to our home page, and the developer buttons. It changes scenes only by writing the game
// application's requested mode.
#pragma once

#include "app/UIButton.h"

struct GameDialog;
struct InputData;
struct PickEncounterScreen;

constexpr int TITLE_DEVELOPER_BUTTON_COUNT = 5;
constexpr int TITLE_MAX_NOTICE_FILES = 3;       // profile files named in the notice; the log has the rest

extern const char TITLE_HOME_PAGE[];            // what the link button opens
extern const char TITLE_HOME_PAGE_LABEL[];      // its host name, the button's label

struct TitleScreen
{
    TitleScreen();
    ~TitleScreen();

    void Init();
    void UpdateButtons();                       // the labels and buttons the player's progress allows
    void StartAdventure();
    void Update();                              // once per step
    void Draw();
    bool HandleInput(const InputData& event);   // true: consumed

    UIButton mStartButton;
    UIButton mNewAdventureButton;
    UIButton mResetPlayerButton;
    UIButton mCreditsButton;
    UIButton mDeveloperButtons[TITLE_DEVELOPER_BUTTON_COUNT];
    UIButton mLinkButton;
    GameDialog* mpDialog;
    PickEncounterScreen* mpPickScreen;
    bool mCreditsShown;
};

// The test sound of the developer key 'p' outlives the screen (it resumes where it paused); the
// application's end forgets it.
void TitleScreenDisposeForApp();
void TitleScreenPlayMusic();
// The notice of profile files that were not taken as they were; empty when there are none.
XString TitleScreenFileNoticeText();
