// Shared by the particle dialog's files.
#pragma once

// After a change to the emitter list: the preview starts again under the edit-mode application;
// under the game's only the systems playing the effect do, so the game runs on.
void ParticleDialogRestartEffect();
