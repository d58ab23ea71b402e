// The scripted scarecrow boss fight with its crow and haybales.
#pragma once

#include <cstdint>

struct GameObject;
struct RoomLayout;

void ScarecrowBossSpawn(const RoomLayout* pRoom, uint32_t roomInstanceId);
void CrowClick(GameObject* pCrow);
void HaybaleClick(GameObject* pHaybale);
