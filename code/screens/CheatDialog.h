// The developer cheat dialog inside the Board: a short typed command that jumps to a run type,
// starts the cave run, the test scenario or resets the player.
#pragma once

#include "app/UIButton.h"
#include "app/UITextBox.h"
#include "math/Vector.h"

struct InputData;

constexpr int CHEAT_DIALOG_MAX_CHARACTERS = 10;
constexpr int CHEAT_RUN_TYPE_OFFSET = 9;     // a typed number N jumps to run type N + 9

struct CheatDialog
{
    CheatDialog();                                  // laid out on the Board's screen, hidden
    ~CheatDialog();

    void CheatDialogOpen();                         // with an empty text
    void CheatDialogClose();
    void CheatDialogUpdate();                       // once per step while visible
    bool CheatDialogHandleInput(const InputData& event);
    void CheatDialogDraw();                         // nothing while closed
    void CheatDialogRunCommand();                   // on the text as it is

    UITextBox mTextBox;
    UIButton mOkButton;
    UIButton mCancelButton;
    Vec2 mPos = {};                                 // top left
    Vec2 mSize = {};
    bool mVisible = false;
};
