// Shared by the particle module's stepping and drawing halves.
#pragma once

#include "Particle.h"

bool ParticleHasColorList(const ParticleSystem* pSystem);

// "ImageRows" or "ImageCols" now: at least 1, and at most PARTICLE_MAX_GRID so a grid's cell
// count stays an int whatever a file says.
int ParticleGridSize(const ParticleEmitter* pParticle, int tag);
