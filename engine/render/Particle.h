// Particle systems.
#pragma once

void ParticleInitForGame();
void ParticleDisposeForGame();
void ParticleRemoveFinished();
