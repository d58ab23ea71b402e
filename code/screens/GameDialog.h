// The game's modal message box: the owner shows it with an id and polls for the answer.
#pragma once

#include "core/XString.h"
#include "math/Vector.h"

#include <cstdint>

struct InputData;

constexpr int32_t GAME_DIALOG_INFO = 0;
constexpr int32_t GAME_DIALOG_RUN_FINISHED = 2;
constexpr int32_t GAME_DIALOG_NEW_ADVENTURE = 4;
constexpr int32_t GAME_DIALOG_RESET_PLAYER = 5;
constexpr int32_t GAME_DIALOG_MAIN_MENU = 6;

constexpr int32_t GAME_DIALOG_RESULT_NONE = 0;
constexpr int32_t GAME_DIALOG_RESULT_ACCEPTED = 1;
constexpr int32_t GAME_DIALOG_RESULT_CANCELLED = 2;

struct GameDialog
{
    GameDialog();
    ~GameDialog();

    void GameDialogShow(int id, const XString& title, const XString& text, const XString& button1Label,
                        const XString& button2Label, int numButtons);
    void GameDialogSetPos(Vec2 pos);
    void GameDialogClose();
    void GameDialogUpdate();                        // once per step while visible
    bool GameDialogHasResult() const;
    bool GameDialogHandleInput(const InputData& event);
    void GameDialogDraw();                          // nothing while closed

    bool mVisible = false;
    int32_t mId = 0;                                // GAME_DIALOG_*
    int32_t mResult = GAME_DIALOG_RESULT_NONE;
    Vec2 mPos = {};                                 // top-left corner, whole pixels
};
