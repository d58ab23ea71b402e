// Bats and the bat guy.
#pragma once

struct GameObject;

void BatGuyTryGetAngry(GameObject* pGuy);
