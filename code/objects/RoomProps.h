// Room props and scenery: herbs, the healing well, decorations, parallax images.
#pragma once

struct GameObject;

void HealingWellClick(GameObject* pWell);

// The dispatch rows.
void DecorationUpdate(GameObject* pDecoration);
void DecorationDraw(GameObject* pDecoration, int pass);
void DecorationDrawShadow(GameObject* pDecoration);
void ParallaxObjectDraw(GameObject* pObject, int pass);
