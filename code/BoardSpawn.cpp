#include "BoardSpawn.h"

#include "Board.h"

// Monster and clutter spawning and the league start are not built yet: nothing is made.
void StartLeagueQuestAdventure() {}
GameObject* Board::CreateMonster(int, int, int, float, int, uint32_t, int, int) { return nullptr; }
GameObject* Board::CreateMonsterInCombatPlace(int, int, int, float, int, CombatPlace, uint32_t, int) { return nullptr; }
void Board::RoomAddClutter(uint32_t) {}
void Board::RoomAddVases(uint32_t) {}
void Board::RoomAddHerbField(uint32_t) {}
void Board::RoomSpawnHook(uint32_t) {}
void Board::StartSkipToGorbRun(WorldQuest*) {}
