#include "ObjectCombat.h"

#include "GameObject.h"

// The combat rules are not built yet: no damage is dealt, nothing can be targeted.
void GameObject::TakeDamage(GameObject*, float, int, int, int) {}
int NextDamageId() { return 0; }
bool IsTargetable(const GameObject*) { return false; }
