// Asset utilities: import, recompile and save.
#pragma once

void AssetUtilInitForApp();
void AssetUtilDisposeForApp();
