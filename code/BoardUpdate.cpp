#include "Board.h"

// The Board's frame update, fixed step and input are not built yet: it does not step, and
// takes no input.
void Board::Update() {}
void Board::Step() {}
bool Board::HandleInput(const InputData&) { return false; }
void Board::UpdateCursor() {}
void Board::ChanneledSoundsPause() {}
void Board::ChanneledSoundsResume() {}
void Board::StopLowHealthSound() {}
bool Board::CurrentRunIsARepeater() { return false; }
bool Board::RunShowsRunFinishedDialog() { return false; }
void Board::UpdateBagIndicator() {}
void Board::DrawBagOpen() {}
void Board::DrawBag() {}
void Board::AppendDebugInfo(XString*) {}
