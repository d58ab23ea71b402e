#include "AssetCatalog.h"

// Nothing is loaded until the catalog is built, so there is nothing to purge.
void AssetCatalogPurgeAllUnlocked() {}
