// Bats and the bat guy.
#pragma once

struct GameObject;

void BatGuyTryGetAngry(GameObject* pGuy);
void BatGuySpawnBat(GameObject* pGuy);          // its bat, once the guy is placed
