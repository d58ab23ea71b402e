// A monster's turn: stepping forward and starting its action.
#pragma once

struct GameObject;

bool MonsterIsBusy(const GameObject* pMonster);          // in a multi-turn action
bool MonsterTryAdvance(GameObject* pMonster);            // true: it stepped one column forward
bool MonsterCombatActionStart(GameObject* pMonster);     // true: an action started

// Knocks: back along the row, or up into the air; the object update runs the knock-up.
void KnockbackStart(GameObject* pObject);
void KnockupStart(GameObject* pObject);
void KnockupUpdate(GameObject* pObject);
void PunchingBagStrikeBack(GameObject* pBag);           // it took damage and may hit back
