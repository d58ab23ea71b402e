// Flanim 2-D animation.
#pragma once

void FlanimInitForGame();
void FlanimDisposeForGame();
void FlanimRemoveFinished();
