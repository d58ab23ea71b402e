#include "Board.h"

// The run flow is not built yet: no run starts, moves on or ends.
void Board::StartRunAtMapLocation(int) {}
void Board::StartRunOfType(int) {}
void Board::StartRun(int) {}
void Board::ClearGorbFoundThisRun() {}
void Board::EnterRoom() {}
void Board::AdvanceRoom() {}
void Board::RoomReset() {}
void Board::KnightsWalkIn() {}
void Board::PullKnightsForward() {}
void Board::RemoveRoomObjects(bool) {}
void Board::ScoreFlyingGorb() {}
void Board::EndRun(int) {}
void Board::ShowRunResults() {}
void Board::MarkMapLocationDone() {}
void Board::InitRunCounters() {}
