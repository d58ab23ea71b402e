// The asset catalog: permanent records for asset paths, loading on demand.
#pragma once

void AssetCatalogPurgeAllUnlocked();   // unlocked assets reload on their next use
