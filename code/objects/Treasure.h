// Chests, spawners and treasure props: the chest and the gold chest, the spawner an opened chest
// leaves, the candy egg, the treasure rat on its path, vases and torches, and the pedestals of a
// choose-one room.
#pragma once

#include "code/objects/GameObject.h"

struct GorbItem;

constexpr int32_t CHEST_SUBTYPE_GOLD = 33;
constexpr int32_t GOSTATE_CHEST_LANDING = 27;
constexpr int32_t GOSTATE_VASE_BROKEN = 72;
constexpr int32_t GOSTATE_RAT_HIT = 74;
constexpr int32_t GOSTATE_PEDESTAL_CLOSED = 86;
constexpr int32_t VASE_SUBTYPE_TORCH = 28;
constexpr int SPAWNER_LIFE_STEPS = 300;
constexpr int RAT_PATH_BACKGROUND_A = 8;     // rooms of this background run path A
constexpr float RAT_SPEED = 3.0f;

GameObject* CandyEggSpawnFromObject(GameObject* pSource);
void CandyEggBreak(GameObject* pEgg);          // spills 2 or 3 candies and removes the egg
void GorbSpawnerLaunch(GameObject* pSpawner, GameObject* pItem);   // high, and scattered about it
void ChestSpawnBossReward(GameObject* pChest);
// The room's rat path, room-relative; its node count.
int GorbRatGetPath(uint32_t roomId, const Vec3** ppNodes);

// The dispatch rows.
void ChestInit(GameObject* pChest);
void ChestUpdate(GameObject* pChest);
void ChestDraw(GameObject* pChest, int pass);
void GorbSpawnerInit(GameObject* pSpawner);
void GorbSpawnerUpdate(GameObject* pSpawner);
void CandyEggInit(GameObject* pEgg);
void CandyEggUpdate(GameObject* pEgg);
void CandyEggDraw(GameObject* pEgg, int pass);
void VaseInit(GameObject* pVase);
void VaseDraw(GameObject* pVase, int pass);
void PedestalInit(GameObject* pPedestal);
void PedestalDraw(GameObject* pPedestal, int pass);
void GorbRatInit(GameObject* pRat);
void GorbRatUpdate(GameObject* pRat);
void GorbRatDraw(GameObject* pRat, int pass);
