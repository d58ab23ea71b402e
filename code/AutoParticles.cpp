#include "AutoParticles.h"

// The auto-particle registry is not built yet: requests make and keep nothing.
void AutoParticlesInitForApp() {}
void AutoParticlesDisposeForApp() {}
void AutoParticleDraw(intptr_t, XAsset*, Vec2, int) {}
void AutoParticlesUpdate(int) {}
void AutoParticlesEndFrame(int) {}
