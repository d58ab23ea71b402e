// Relative asset references: resolving, making relative, and between two assets.
#include "AssetUtil.h"

#include "AssetCatalog.h"
#include "AssetPath.h"
#include "AssetUtilLocal.h"
#include "core/XAscii.h"
#include "core/XLog.h"

#include <cstring>

static bool sAssetUtilHasSeparator(const char* text)
{
    return strchr(text, '/') != nullptr || strchr(text, '\\') != nullptr;
}

static bool sAssetUtilIsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// What follows the directory must stay inside it and name something: no ':' and no empty, "."
// or ".." component.
static bool sAssetUtilRestIsPlain(const char* rest)
{
    if (strchr(rest, ':') != nullptr)
        return false;
    const char* start = rest;
    for (const char* p = rest;; p++)
    {
        if (*p != 0 && !sAssetUtilIsSeparator(*p))
            continue;
        size_t length = (size_t)(p - start);
        bool dots = start[0] == '.' && (length == 1 || (length == 2 && start[1] == '.'));
        if (length == 0 || dots)
            return false;
        if (*p == 0)
            return true;
        start = p + 1;
    }
}

XString AssetUtilResolveRelativePath(const XString& path)
{
    const char* text = path.CStr();
    if (text[0] == 0)
        return path;
    const char* rest = text;
    if (text[0] == '.' && text[1] == '/')
        rest = text + 2;
    else if (sAssetUtilHasSeparator(text))
        return path;
    XString directory = AssetSourceGetRelativeDir();
    if (!sAssetUtilRestIsPlain(rest))
    {
        XDebugPrintf("Bad relative asset reference '%s' in '%s'", text, directory.CStr());
        return path;
    }
    return directory + XString(rest);
}

XString AssetUtilResolveRelativeFullPath(const XString& path)
{
    XString resolved = AssetUtilResolveRelativePath(path);
    if (resolved.IsEmpty())
        return resolved;
    if (!AssetPathIsValid(resolved) && !AssetNameIsValid(resolved))
    {
        XDebugPrintf("Asset reference '%s' names no file in the asset folders", path.CStr());
        return XString();
    }
    return FullPathFromAssetPath(resolved);
}

// A rest with a folder in it is only read against the directory after "./"; bare it would be
// read as a path of its own ("sys/hit.sound" is another asset than "res/fx/sys/hit.sound").
XString AssetUtilMakeRelativePath(const XString& path)
{
    XString relativeDirectory = AssetSourceGetRelativeDir();
    int length = relativeDirectory.Length();
    if (length == 0 || length >= path.Length() || !XAsciiStartsWithNoCase(path, relativeDirectory))
        return path;
    const char* rest = path.CStr() + length;
    if (sAssetUtilHasSeparator(rest))
        return XString("./") + XString(rest);
    return XString(rest);
}

XString AssetUtilFolderOf(const XAsset* pAsset)
{
    return DirectoryPathFromAssetPath(AssetGetPath(pAsset));
}

XString AssetUtilRelativePathBetweenAssets(const XAsset* pFrom, const XAsset* pTo)
{
    AssetUtilRelativeDirScope scope(AssetUtilFolderOf(pFrom));
    return AssetUtilMakeRelativePath(AssetGetPath(pTo));
}
