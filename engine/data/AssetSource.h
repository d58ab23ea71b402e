// Asset sources and the application pack.
#pragma once

void AssetSourceInitForApp();
void AssetSourceDisposeForApp();
