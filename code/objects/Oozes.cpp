#include "Oozes.h"

// Oozes are not built yet.
void OozlingClick(GameObject*) {}
