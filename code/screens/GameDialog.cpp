#include "GameDialog.h"

// The dialog is not built yet: it never shows or answers.
GameDialog::GameDialog() {}
GameDialog::~GameDialog() {}
void GameDialog::GameDialogShow(int, const XString&, const XString&, const XString&, const XString&, int) {}
void GameDialog::GameDialogSetPos(Vec2) {}
void GameDialog::GameDialogClose() {}
void GameDialog::GameDialogUpdate() {}
bool GameDialog::GameDialogHasResult() const { return false; }
bool GameDialog::GameDialogHandleInput(const InputData&) { return false; }
void GameDialog::GameDialogDraw() {}
