#include "Sheen.h"

// The sheen is not built yet: it has no state.
void SheenInitForApp() {}
void SheenDisposeForApp() {}
