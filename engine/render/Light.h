// Lights.
#pragma once

#include "math/Vector.h"
#include "render/Color.h"

#include <cstdint>

typedef uint32_t LightID;
struct Light;

void LightInitForGame();
void LightDisposeForGame();
Light* LightGet(LightID id);                    // asserts a live id
Light* LightTryToGet(LightID id);               // null for a stale id
// The first lights in pool order that are not directional, at most maxCount; the renderer hands
// them to every structure it draws. The count written.
int LightGetNonDirectional(LightID* pOut, int maxCount);
Vec3 LightGetPosition(const Light* pLight);
ColorRgba LightGetColor(const Light* pLight);   // attribute Color, else the table default
Vec4 LightGetAttenuation(const Light* pLight);  // attribute Attenuation, else the table default
Vec3 LightGetFacing(const Light* pLight);       // attribute Facing, else the table default
