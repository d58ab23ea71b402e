#include "Flanim.h"

// Nothing to do until this module is built; the start-up and frame order already call it.
void FlanimInitForGame() {}
void FlanimDisposeForGame() {}
void FlanimRemoveFinished() {}
