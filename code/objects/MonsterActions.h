// The actions and updates of the monsters that shoot, throw, summon, wind up, heal or gaze: the
// skeleton archer, the spear orc, the witch orc, the ogre, the bunny, the snakedeusa and the
// skeleton king, whose skeletons walk in.
#pragma once

struct GameObject;

bool ArcherActionStart(GameObject* pArcher);
void ArcherUpdate(GameObject* pArcher);
bool SpearOrcActionStart(GameObject* pOrc);
void SpearOrcUpdate(GameObject* pOrc);
bool WitchOrcActionStart(GameObject* pWitch);
void WitchOrcUpdate(GameObject* pWitch);
bool OgreActionStart(GameObject* pOgre);
void OgreUpdate(GameObject* pOgre);
void BunnyUpdate(GameObject* pBunny);
void SnakedeusaUpdate(GameObject* pSnakedeusa);
void SkeletonKingUpdate(GameObject* pKing);
