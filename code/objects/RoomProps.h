// Room props and scenery: herbs, the healing well, decorations, parallax images.
#pragma once

#include <cstdint>

struct GameObject;

constexpr int32_t GOSTATE_HERB_RISING = 34;    // a collected herb rising away

void HealingWellClick(GameObject* pWell);      // heals every knight; the well is used up

// The dispatch rows.
void ClutterInit(GameObject* pClutter);
void ClutterUpdate(GameObject* pClutter);
void ClutterDraw(GameObject* pClutter, int pass);
void BarrelInit(GameObject* pBarrel);
void BarrelDraw(GameObject* pBarrel, int pass);
void CloudPlatformInit(GameObject* pCloud);
void CloudPlatformDraw(GameObject* pCloud, int pass);
void HealingWellInit(GameObject* pWell);
void HealingWellDraw(GameObject* pWell, int pass);
void DecorationUpdate(GameObject* pDecoration);
void DecorationDraw(GameObject* pDecoration, int pass);
void DecorationDrawShadow(GameObject* pDecoration);
void ParallaxObjectDraw(GameObject* pObject, int pass);
