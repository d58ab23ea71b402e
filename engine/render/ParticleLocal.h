// Shared by the particle module's stepping and drawing halves.
#pragma once

#include "Particle.h"

bool ParticleHasColorList(const ParticleSystem* pSystem);
