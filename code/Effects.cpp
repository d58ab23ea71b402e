#include "Effects.h"

// The render-to-texture effects are not built yet: nothing is drawn.
void EffectsInitForApp() {}
void EffectsDisposeForApp() {}
void EffectsPulseBorder(FlanimInstance*, int, const Mat3&, float, float, float, SpriteColor) {}
void ProjectedShadowDraw(FlanimInstance*, int, const Mat3&, float, float, float, float, SpriteColor) {}
