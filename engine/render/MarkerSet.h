// Marker sets of a world.
#pragma once

void MarkerSetInitForGame();
void MarkerSetDisposeForGame();
