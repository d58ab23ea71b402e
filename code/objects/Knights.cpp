#include "Knights.h"

#include "GameObject.h"

// The knights are not built yet: none is spawned, walks or acts.
GameObject* SpawnKnightSword() { return nullptr; }
GameObject* SpawnKnightDagger() { return nullptr; }
GameObject* SpawnKnightShield() { return nullptr; }
GameObject* SpawnKnightHammer() { return nullptr; }
GameObject* SpawnKnightHeal() { return nullptr; }
void DefaultKnightWalkParams(GameObject*, CombatPlace, float, const char*) {}
void DefaultKnightWalk(GameObject*, CombatPlace) {}
void DefaultKnightRunAway(GameObject*) {}
void DefaultKnightWaitStart(GameObject*, int) {}
void DefaultKnightPushBack(GameObject*) {}
bool KnightCanAct(const GameObject*) { return false; }
bool KnightCanSwing(const GameObject*) { return false; }
bool KnightCanCharge(const GameObject*) { return false; }
bool KnightCanUseSpecial(const GameObject*) { return false; }
GameObject* KnightSwingStart(GameObject*) { return nullptr; }
void KnightChargeStart(GameObject*) {}
void GameObject::RestoreArmor() {}
void KnightDefeated(GameObject*) {}
