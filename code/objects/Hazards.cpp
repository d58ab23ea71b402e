#include "Hazards.h"

// The other monsters and hazards are not built yet.
void TurtleClick(GameObject*) {}
void SwalligatorDie(GameObject*) {}
