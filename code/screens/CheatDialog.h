// The developer cheat dialog inside the Board: a short typed command.
#pragma once

struct InputData;

struct CheatDialog
{
    CheatDialog();
    ~CheatDialog();

    void CheatDialogOpen();
    void CheatDialogUpdate();
    bool CheatDialogHandleInput(const InputData& event);
    void CheatDialogDraw();                         // nothing while closed

    bool mVisible = false;
};
