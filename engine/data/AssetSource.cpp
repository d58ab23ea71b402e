#include "AssetSource.h"

// Nothing to do until this module is built; the start-up and frame order already call it.
void AssetSourceInitForApp() {}
void AssetSourceDisposeForApp() {}
void AssetSourceScanAll() {}
