// Asset references in text definitions. A reference is an asset path ("res/ui/panel.texture"), a
// name relative to the current reference folder ("./panel.texture" or "panel.texture"), a name
// without type extension when the field names its asset type ("res/ui/panel"), or the path of a
// source file that an asset type claims ("res/ui/panel.png").
#pragma once

#include "core/XString.h"

#include <cstdint>

struct XAsset;

// The asset catalog and the asset sources answer what references need to know of asset paths;
// they install these at their start.
struct DefAssetPathOps
{
    bool (*pPathIsValid)(const char* path);                       // a well-formed asset path, or ""
    bool (*pNameIsValid)(const char* name);                       // a path without type extension, or ""
    XString (*pPathFromName)(const char* name, int32_t assetType);   // the name and the type's extension
    int32_t (*pTypeFromPath)(const char* path);                   // by the extension; 0 for none
    XString (*pPathFromSourceFile)(const char* path);             // the asset a source file stands for, or ""
    XString (*pPathOfAsset)(const XAsset* pAsset);
};

void DefAssetRefSetPathOps(const DefAssetPathOps* pOps);   // copied; null removes them

// The asset a reference names, for a field of assetType (0: the type its extension names); an
// empty text names no asset. False when the text names no asset the field can hold, such as a
// path outside the asset folders or one of another type.
bool DefAssetRefRead(const char* text, int32_t assetType, XAsset** ppAsset);
// The asset's path relative to the current reference folder; "" for no asset.
XString DefAssetRefWrite(const XAsset* pAsset);
