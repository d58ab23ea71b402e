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
Vec3 LightGetPosition(const Light* pLight);
ColorRgba LightGetColor(const Light* pLight);   // attribute Color, else the table default
Vec4 LightGetAttenuation(const Light* pLight);  // attribute Attenuation, else the table default
