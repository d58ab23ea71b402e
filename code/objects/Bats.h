// Bats and the bat guy: the bat hovers by its guy, hangs over a knight and swoops at it until
// tapped away; its death angers the guy, the guy's death sends it flying off.
#pragma once

struct GameObject;

void BatInit(GameObject* pBat);
void Bat2Update(GameObject* pBat);
void BatDraw(GameObject* pBat, int pass);

void BatGuyInit(GameObject* pGuy);
void BatGuySpawnBat(GameObject* pGuy);          // its bat, once the guy is placed
void BatGuyUpdate(GameObject* pGuy);
bool BatGuyActionStart(GameObject* pGuy);
bool BatGuyHasLivePartner(const GameObject* pGuy);
void BatGuyTryGetAngry(GameObject* pGuy);       // its bat is gone and it stands ready
void BatGuyGetAngry(GameObject* pGuy);
