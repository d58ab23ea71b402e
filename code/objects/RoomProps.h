// Room props and scenery: herbs, the healing well, decorations, parallax images.
#pragma once

struct GameObject;

void HealingWellClick(GameObject* pWell);
void ParallaxObjectDraw(GameObject* pObject, int pass);
