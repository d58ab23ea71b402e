#include "DefAssetRef.h"

#include "AssetUtil.h"
#include "Definition.h"
#include "core/XAssert.h"

static DefAssetPathOps gDefAssetPathOps;

void DefAssetRefSetPathOps(const DefAssetPathOps* pOps)
{
    gDefAssetPathOps = pOps ? *pOps : DefAssetPathOps{};
}

static const DefAssetPathOps& sDefAssetPathOps()
{
    XASSERTMSG(gDefAssetPathOps.pPathIsValid, "asset references need the asset catalog");
    return gDefAssetPathOps;
}

// The asset path a resolved reference stands for; "" when none.
static XString sDefAssetRefPath(const XString& resolved, int32_t assetType)
{
    const DefAssetPathOps& ops = sDefAssetPathOps();
    if (ops.pPathIsValid(resolved))
        return resolved;
    XString mapped = ops.pPathFromSourceFile(resolved);
    if (assetType == 0 || (!mapped.IsEmpty() && ops.pTypeFromPath(mapped) == assetType))
        return mapped;
    if (ops.pNameIsValid(resolved))
        return ops.pPathFromName(resolved, assetType);
    return XString();
}

bool DefAssetRefRead(const char* text, int32_t assetType, XAsset** ppAsset)
{
    XString resolved = AssetUtilResolveRelativePath(XString(text));
    if (resolved.IsEmpty())
    {
        *ppAsset = nullptr;
        return true;
    }
    // The catalog asserts on a malformed path or one of another type than asked for; a
    // reference in a file ("../x.png", a sound in a texture field) must not get that far.
    XString path = sDefAssetRefPath(resolved, assetType);
    const DefAssetPathOps& ops = sDefAssetPathOps();
    if (path.IsEmpty() || !ops.pPathIsValid(path))
        return false;
    int32_t pathType = ops.pTypeFromPath(path);
    if (pathType == 0 || (assetType != 0 && pathType != assetType))
        return false;
    *ppAsset = DefinitionAssetFromPath(path, pathType);
    return true;
}

XString DefAssetRefWrite(const XAsset* pAsset)
{
    if (pAsset == nullptr)
        return XString();
    return AssetUtilMakeRelativePath(sDefAssetPathOps().pPathOfAsset(pAsset));
}
