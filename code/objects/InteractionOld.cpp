#include "InteractionOld.h"

// The old interaction pool is not built yet: no sequence runs.
void InteractionsOldInit() {}
void InteractionsOldUpdate() {}
void InteractionsOldDestroy() {}
void SkeletonKingIntroStart(GameObject*) {}
