#include "Particle.h"

// Nothing to do until this module is built; the start-up and frame order already call it, and
// until then no system exists: creation answers as a full pool does.
void ParticleInitForGame() {}
void ParticleDisposeForGame() {}
void ParticleRemoveFinished() {}
ParticleSystem* ParticleCreateMatrix(XAsset*, const Mat4&) { return nullptr; }
ParticleSystem* ParticleCreateAtVec3(XAsset*, Vec3) { return nullptr; }
ParticleSystem* ParticleCreateAtVec2(XAsset*, Vec2) { return nullptr; }
void ParticleDestroy(ParticleSystem*) {}
ParticleSystem* ParticleTryToGet(DataId) { return nullptr; }
DataId ParticleGetId(const ParticleSystem*) { return DATAID_NULL; }
bool ParticleIterateNextActive(ParticleSystem**) { return false; }
void ParticleSetColorArray(ParticleSystem*, const ParticleColor*, int) {}
ParticleColor ParticleColorFromRgb(int, int, int, int weight) { return ParticleColor{0.0f, 0.0f, 0.0f, weight}; }
