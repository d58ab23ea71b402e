// Asset sources and the application pack.
#pragma once

#include "core/XString.h"

void AssetSourceInitForApp();
void AssetSourceDisposeForApp();
void AssetSourceScanAll();   // registers every asset file of the source and compiled folders

// The asset folder (ending in '/', as "res/fx/") against which bare and "./" asset references
// resolve while a definition is read or written; empty when none. Whoever sets it for an
// operation sets it back to empty afterwards.
XString AssetSourceGetRelativeDir();
void AssetSourceSetRelativeDir(const XString& relativeDirectory);
