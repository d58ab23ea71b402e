// Lights.
#pragma once

void LightInitForGame();
void LightDisposeForGame();
