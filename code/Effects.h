// Render-to-texture looks of game objects: a pulsing border and a projected shadow.
#pragma once

#include "math/Mat3.h"
#include "render/Color.h"

struct FlanimInstance;
struct XAsset;

constexpr int EFFECTS_SDF_SIZE = 128;       // the field, and the scratch target of its passes
constexpr int EFFECTS_SHADOW_SIZE = 256;

void EffectsInitForApp();
void EffectsDisposeForApp();                // the targets stay until the program ends
// The field of the flanim's draw group, drawn at half size with the offset placing it, is left in
// the SDF target. The parent is not read.
void EffectsCreateSDF(FlanimInstance* pFlanim, int drawGroup, const Mat3& parent, float offsetX, float offsetY);
void EffectsPulseBorder(FlanimInstance* pFlanim, int drawGroup, const Mat3& parent, float offsetX, float offsetY, float phase,
                        SpriteColor color);
// The silhouette squashed to 0.75 × 0.375 at the offset, left in the shadow target.
void ProjectedShadowCreateTexture(FlanimInstance* pFlanim, int drawGroup, float unused, float offsetX, float offsetY);
void ProjectedShadowDraw(FlanimInstance* pFlanim, int drawGroup, const Mat3& parent, float unused, float angle,
                         float offsetX, float offsetY, SpriteColor color);
// The targets made so far; null before the first effect needs them.
XAsset* EffectsGetSDFTarget();
XAsset* EffectsGetScratchTarget();
XAsset* EffectsGetShadowTarget();
