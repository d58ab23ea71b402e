// A monster's turn: stepping toward the knights, choosing its target and starting its action;
// interrupts, knocks and the silence interaction.
#pragma once

#include "code/objects/CombatPlace.h"

struct GameObject;

constexpr int SILENCE_MODIFIER_ID = 1001;

bool MonsterIsBusy(const GameObject* pMonster);          // in a multi-turn action
bool MonsterTryAdvance(GameObject* pMonster);            // true: it moves (the Board waits for it)
bool MonsterCombatActionStart(GameObject* pMonster);     // true: an action started

// Targets: ranged types take the nearest knight, melee types a knight in reach of the place.
GameObject* MonsterFindTarget(GameObject* pMonster);
GameObject* MonsterFindTargetFrom(GameObject* pMonster, CombatPlace place);
GameObject* FindNearestKnight(GameObject* pMonster, CombatPlace place);
bool MonsterCanStepTo(GameObject* pMonster, CombatPlace cell);   // empty and ahead of the knights
bool IsNextToAKnight(const GameObject* pObject);          // some active knight would hit it
bool MonsterStartBasicAttack(GameObject* pMonster, const char* animation);

// Knocks: a hop back where it stood, or up into the air; the object update runs the knock-up.
void KnockbackStart(GameObject* pObject);
void KnockupStart(GameObject* pObject);
void KnockupUpdate(GameObject* pObject);
void PunchingBagStrikeBack(GameObject* pBag);           // it took damage and may hit back

// Counts on the object's mSilenceCount while it lives; the interaction ends itself.
void SilenceModifierStart(GameObject* pObject, int steps);
