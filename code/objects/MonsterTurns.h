// A monster's turn: stepping forward and starting its action.
#pragma once

struct GameObject;

bool MonsterIsBusy(const GameObject* pMonster);          // in a multi-turn action
bool MonsterTryAdvance(GameObject* pMonster);            // true: it stepped one column forward
bool MonsterCombatActionStart(GameObject* pMonster);     // true: an action started
