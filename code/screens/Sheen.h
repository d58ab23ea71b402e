// The sheen highlight sprite: a sweep of light over a sprite through a mask.
#pragma once

void SheenInitForApp();
void SheenDisposeForApp();
