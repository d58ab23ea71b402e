// Render-to-texture looks of game objects: a pulsing border and a projected shadow.
#pragma once

#include "math/Mat3.h"
#include "render/Color.h"

struct FlanimInstance;

void EffectsInitForApp();
void EffectsDisposeForApp();
void EffectsPulseBorder(FlanimInstance* pFlanim, int drawGroup, const Mat3& parent, float offsetX, float offsetY, float phase,
                        SpriteColor color);
void ProjectedShadowDraw(FlanimInstance* pFlanim, int drawGroup, const Mat3& parent, float unused, float angle,
                         float offsetX, float offsetY, SpriteColor color);
