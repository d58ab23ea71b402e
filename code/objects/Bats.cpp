#include "Bats.h"

#include "GameObject.h"

// Bats are not built yet.
void BatGuyTryGetAngry(GameObject*) {}
void GameObject::Bat2Click() {}
void BatGuySpawnBat(GameObject*) {}
