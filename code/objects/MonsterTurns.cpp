#include "MonsterTurns.h"

#include "GameObject.h"

// Monster turns are not built yet: no monster is busy, moves or acts.
bool MonsterIsBusy(const GameObject*) { return false; }
bool MonsterTryAdvance(GameObject*) { return false; }
bool MonsterCombatActionStart(GameObject*) { return false; }
void KnockbackStart(GameObject*) {}
void KnockupStart(GameObject*) {}
void KnockupUpdate(GameObject*) {}
void PunchingBagStrikeBack(GameObject*) {}
void GameObject::Interrupt() {}
