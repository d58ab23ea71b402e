#include "Mission.h"

// Missions are not built yet: the hooks count nothing.
void MissionOnObjectKilled(const GameObject*) {}
void MissionOnKnightSpecial(const GameObject*) {}
void MissionOnRunEnd() {}
void MissionOnCandyMissed() {}
void MissionOnRoomExit() {}
void MissionOnCandyCollected(int) {}
void MissionOnAdventureStart() {}
