#include "ScarecrowBoss.h"

// The scarecrow fight is not built yet.
void ScarecrowBossSpawn(const RoomLayout*, uint32_t) {}
void CrowClick(GameObject*) {}
void HaybaleClick(GameObject*) {}
