#include "Monsters.h"

#include "GameObject.h"

// The monster types are not built yet: the instant kill does nothing, nor do actions end.
void GameObject::Kill() {}
void MonsterIdleOrReady(GameObject*) {}
void ShieldSkeletonLoseShield(GameObject*, bool) {}
void SpearOrcDropSpear(GameObject*) {}
