// Item rules for tests of the player record on the run library's double: items are made as the
// item library makes them (type, quality and affixes set, stats rolled), the knights' gear slots
// and the equipment slots of the item types the tests use are the game's, a diamond is worth 10
// candy, and the item and minimap checks refuse a quality or a location count out of range. Install
// after the fixture has reset the doubles.
#pragma once

struct Player;

void PlayerTestInstallItemRules();

// A record as a new profile has it, with the game's current profile left as it was.
void PlayerTestInitRecord(Player* pPlayer);
