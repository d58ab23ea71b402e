// Skeletal animation.
#pragma once

void AnimInitForGame();
void AnimDisposeForGame();
