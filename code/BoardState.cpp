#include "Board.h"

// The Board's state machine is not built yet: states never change by themselves.
void Board::UpdateState() {}
void Board::StartDefeat() {}
void Board::ArriveInRoom() {}
void Board::RoomCleared() {}
bool Board::IsBossRoomNext() { return false; }
int Board::GetCountdownLength() { return 0; }
