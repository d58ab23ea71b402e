// The monster types: their set-up, their shared state update and the shields and spears they lose.
#pragma once

struct GameObject;

void MonsterIdleOrReady(GameObject* pMonster);             // the end of every monster action
void ShieldSkeletonLoseShield(GameObject* pSkeleton, bool all);
void SpearOrcDropSpear(GameObject* pOrc);
