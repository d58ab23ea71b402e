// Asset utilities: import, recompile and save, and relative asset references.
#pragma once

#include "core/XString.h"

void AssetUtilInitForApp();
void AssetUtilDisposeForApp();

// Against the relative directory (AssetSourceGetRelativeDir): "./name" and a bare name (no '/'
// or '\') get the directory in front; an empty path and any other path stay as they are.
XString AssetUtilResolveRelativePath(const XString& path);
// The path without the relative directory when it begins with it (ignoring ASCII case) and is
// longer, with "./" in front when a folder remains; otherwise the path unchanged. Resolving the
// result gives the path back.
XString AssetUtilMakeRelativePath(const XString& path);
