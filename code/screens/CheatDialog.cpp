#include "CheatDialog.h"

// The cheat dialog is not built yet: it never opens.
CheatDialog::CheatDialog() {}
CheatDialog::~CheatDialog() {}
void CheatDialog::CheatDialogOpen() {}
void CheatDialog::CheatDialogUpdate() {}
bool CheatDialog::CheatDialogHandleInput(const InputData&) { return false; }
void CheatDialog::CheatDialogDraw() {}
