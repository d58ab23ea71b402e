// The sound front end.
#pragma once

void SoundInitForApp();
void SoundDisposeForApp();
void SoundUpdate();
void SoundDisposeForGame();   // stops and frees every sound instance
