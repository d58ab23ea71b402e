#include "RoomProps.h"

#include "GameObject.h"

// Room props are not built yet: taps do nothing, and no object is a herb.
void HealingWellClick(GameObject*) {}
bool GameObject::IsHerb() const { return false; }
void GameObject::HerbCollect() {}
