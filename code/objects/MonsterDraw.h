// Drawing of the monster types: flanim bodies or sprites by state, the health bar and the status
// overlays at each type's offsets.
#pragma once

struct GameObject;

void MonsterDraw(GameObject* pMonster, int pass);          // the flanim monsters
void ShieldSkeletonDraw(GameObject* pSkeleton, int pass);  // flashes its shield after a block
void OgreDraw(GameObject* pOgre, int pass);
void SnakedeusaDraw(GameObject* pSnakedeusa, int pass);
void BunnyDraw(GameObject* pBunny, int pass);
void MonsterDrawBarAndOverlays(GameObject* pMonster);     // by the type's overlay offsets

// The effects of the summons and the storm.
void SummonSmokeDraw(GameObject* pSmoke, int pass);
void LightningDraw(GameObject* pLightning, int pass);     // the cloud, or its strike once flagged
