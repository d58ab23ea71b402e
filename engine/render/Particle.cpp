#include "Particle.h"

// Nothing to do until this module is built; the start-up and frame order already call it, and
// until then no system exists.
void ParticleInitForGame() {}
void ParticleDisposeForGame() {}
void ParticleRemoveFinished() {}
ParticleSystem* ParticleCreateAtVec3(XAsset*, Vec3) { return nullptr; }
ParticleSystem* ParticleCreateAtVec2(XAsset*, Vec2) { return nullptr; }
void ParticleDestroy(ParticleSystem*) {}
bool ParticleIterateNextActive(ParticleSystem**) { return false; }
