#include "Board.h"

// Combat turns are not built yet: nobody gets a turn.
void Board::StartCombat() {}
void Board::NextTurn() {}
bool Board::IsCombatIdle() { return false; }
GameObject* Board::GetActingObject() { return nullptr; }
GameObject* Board::PickNextActor() { return nullptr; }
GameObject* Board::PickBestActor() { return nullptr; }
