// Room props and scenery: herbs, the healing well, decorations, parallax images.
#pragma once

struct GameObject;

void HealingWellClick(GameObject* pWell);
