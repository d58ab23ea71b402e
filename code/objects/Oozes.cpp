#include "Oozes.h"

// Oozes are not built yet.
void OozlingClick(GameObject*) {}
bool OozlingIsTappable(const GameObject*) { return false; }
bool OozeTrySplit(GameObject*) { return false; }
void OozeOozlingLost(GameObject*) {}
