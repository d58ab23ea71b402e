#include "Player.h"

Player* gPlayer = nullptr;

// The player record's rules are not built yet: records stay as they are.
void Player::Init() {}
void Player::Reset() {}
void PlayerNewGame() {}
GorbItem* PlayerGetGorbItemInSlot(int) { return nullptr; }
int PlayerGetGorbTypeInSlot(int) { return 0; }
bool PlayerHasKnightType(int) { return false; }
void PlayerGiveDefaultGearForKnight(int, int) {}
