#include "EffectObjects.h"

#include "GameObject.h"

// The effect objects and shared object operations are not built yet: nothing changes.
bool GameObject::IsLiveMonster() const { return false; }
void GameObject::SetHealth(int) {}
void GameObject::SetArmor(int) {}
void GameObject::PlayHealEffect() {}
void PlayEffect(GameObject*, int) {}
