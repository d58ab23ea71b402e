#include "Flanim.h"

// Nothing to do until this module is built; the start-up and frame order already call it, and
// until then no instance exists.
void FlanimInitForGame() {}
void FlanimDisposeForGame() {}
void FlanimRemoveFinished() {}
void FlanimDestroy(FlanimInstance*) {}
bool FlanimIterateNextActive(FlanimInstance**) { return false; }
