// Asset sources and the application pack.
#pragma once

void AssetSourceInitForApp();
void AssetSourceDisposeForApp();
void AssetSourceScanAll();   // registers every asset file of the source and compiled folders
