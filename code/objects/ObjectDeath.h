// Death and drops: the burst of a dying object, the treasure, candy and mana berries it drops,
// the confetti and hit puffs coloured by kind, and the candy a beaten party spills.
#pragma once

#include "code/objects/GameObjectTypes.h"

struct GameObject;
struct GorbItem;
struct ParticleColor;
struct ParticleSystem;

constexpr int CONFETTI_COLOR_COUNT = 4;
constexpr int FIRE_COLOR_COUNT = 3;

// An item object holding the item, launched from the source.
GameObject* GameObjectLaunchItem(const GorbItem& item, GameObject* pSource);
GameObject* GameObjectLaunchItemOfType(int itemType, GameObject* pSource);

const ParticleColor* GameObjectGetConfettiColors(ConfettiSet set);   // CONFETTI_COLOR_COUNT colours
const ParticleColor* GameObjectGetFireColors();                      // FIRE_COLOR_COUNT colours
void GameObjectSetConfettiColors(const GameObject* pObject, ParticleSystem* pSystem);
void GameObjectSpawnHitPuffs(GameObject* pObject);   // the two confetti rings of a monster hit
void KnightSpillCandy(GameObject* pKnight);

// The types' own parts of a death.
void BarrelBreak(GameObject* pBarrel);
void SkeletonKingDie(GameObject* pKing);
