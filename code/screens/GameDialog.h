// The game's modal message box: a dimmed screen, a red panel with a title, a wrapped body and one
// or two buttons. The owner shows it with an id, polls for the answer after each update, acts on
// it and closes it; the dialog only records whether it was accepted or cancelled.
#pragma once

#include "app/UIButton.h"
#include "core/XString.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Color.h"
#include "render/TextWrap.h"

#include <cstdint>

struct InputData;
struct XAsset;

constexpr int32_t GAME_DIALOG_INFO = 0;
constexpr int32_t GAME_DIALOG_RUN_FINISHED = 2;
constexpr int32_t GAME_DIALOG_NEW_ADVENTURE = 4;
constexpr int32_t GAME_DIALOG_RESET_PLAYER = 5;
constexpr int32_t GAME_DIALOG_MAIN_MENU = 6;

constexpr int32_t GAME_DIALOG_RESULT_NONE = 0;
constexpr int32_t GAME_DIALOG_RESULT_ACCEPTED = 1;
constexpr int32_t GAME_DIALOG_RESULT_CANCELLED = 2;

// Zeroed when made: hidden, empty strings, id 0, no result.
struct GameDialog
{
    GameDialog();
    ~GameDialog();

    // Keeps mResult: a dialog is shown again only after it was closed. One button: an empty
    // second label.
    void GameDialogShow(int id, const XString& title, const XString& text, const XString& button1Label,
                        const XString& button2Label, int numButtons);
    void GameDialogLayout();                        // size from the texts, centred on the screen
    void GameDialogLayoutButtons();
    void GameDialogSetPos(Vec2 pos);                // the size stays
    RectF GameDialogGetTextRect() const;
    void GameDialogClose();
    void GameDialogUpdate();                        // once per step while visible
    bool GameDialogHasResult() const;
    // A screen's step while the dialog shows: it updates and, once answered, closes. False while
    // hidden: the screen takes its own step.
    bool GameDialogTakeStep();
    bool GameDialogHandleInput(const InputData& event);   // keys only; true: consumed
    void GameDialogAccept();
    void GameDialogCancel();
    void GameDialogDraw();                          // nothing while closed

    int32_t mNumButtons = 0;                        // 1 or 2
    XString mTitle;
    XString mText;                                  // may hold {tag} mark-up and "\r" breaks
    XAsset* mTitleFont = nullptr;
    XAsset* mTextFont = nullptr;
    ColorRgbaI mTitleColor = {};
    ColorRgbaI mTextColor = {};
    Vec2 mPos = {};                                 // top-left corner, whole pixels
    Vec2 mSize = {};
    UIButton mButton1;                              // accepts
    UIButton mButton2;                              // cancels; hidden with one button
    bool mVisible = false;
    int32_t mId = 0;                                // GAME_DIALOG_*
    int32_t mResult = GAME_DIALOG_RESULT_NONE;
};

// The panel's size for a title of that width and a body of that wrapped height.
float GameDialogWidthForTitle(float titleWidth);
float GameDialogHeightForText(float textHeight);

// The styles of the end-of-run screens' texts, ended by a row with a null name.
extern const FancyStyle gGameDialogTextStyles[];
