// Asset utilities: import, recompile and save, and relative asset references.
#pragma once

#include "core/XString.h"

#include <cstdint>

struct DefHeader;
struct XAsset;

void AssetUtilInitForApp();
void AssetUtilDisposeForApp();

// Against the relative directory (AssetSourceGetRelativeDir): "./name" and a bare name (no '/'
// or '\') get the directory in front; an empty path and any other path stay as they are.
XString AssetUtilResolveRelativePath(const XString& path);
// The path without the relative directory when it begins with it (ignoring ASCII case) and is
// longer, with "./" in front when a folder remains; otherwise the path unchanged. Resolving the
// result gives the path back.
XString AssetUtilMakeRelativePath(const XString& path);

// The compile step of a load (compiling mode): the text definition, or the side-car settings (or
// defaults) run through the type's import operation; the result becomes a source asset, is
// attached and written as its compiled file. False, with a message, when it fails; the failure
// asset's own sources fail silently, since the catalog then builds it in memory.
bool AssetUtilImportSource(const XString& sourcePath, const XString& assetPath, int32_t assetType);
// A header whose parse tree is empty and whose definition holds the schema defaults.
DefHeader* DefHeaderNewDefault(int32_t assetType);
// Gives the type's failure asset default data and the type's built-in content.
void AssetUtilMakeDatalessFailureAsset(XAsset* pFailureAsset);
