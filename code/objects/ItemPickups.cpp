#include "ItemPickups.h"

#include "GameObject.h"

// Dropped items and pickups are not built yet: nothing is launched, collected or banked.
void GorbLaunchFromObject(GameObject*, GameObject*) {}
bool PlayerCanGatherHerbs() { return false; }
void PlayerGainHerb(int) {}
bool GameObject::IsGorbFlyingToScore() const { return false; }
bool GameObject::IsGorbFlyingToHud() const { return false; }
void GameObject::GetPickRect(RectF* pOut) const { *pOut = RectF{}; }
void GameObject::GorbBoxClick() {}
void GameObject::GorbPickupEffect() {}
void GameObject::GorbCollect() {}
void GameObject::GorbScore() {}
