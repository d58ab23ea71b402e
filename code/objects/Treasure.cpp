#include "Treasure.h"

#include "GameObject.h"

// Chests, spawners and treasure props are not built yet: taps do nothing.
GameObject* CandyEggSpawnFromObject(GameObject*) { return nullptr; }
void CandyEggBreak(GameObject*) {}
void GameObject::ContainerOpen() {}
void GameObject::PedestalOpen() {}
void GameObject::GorbRatHit() {}
void GameObject::ChestOpen() {}
