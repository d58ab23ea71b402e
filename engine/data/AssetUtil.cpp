#include "AssetUtil.h"

#include "AssetSource.h"
#include "core/XAscii.h"

#include <cstring>

// Nothing to do until the import and dirty-asset parts are built; the start-up order calls them.
void AssetUtilInitForApp() {}
void AssetUtilDisposeForApp() {}

static bool sAssetUtilHasSeparator(const char* text)
{
    return strchr(text, '/') != nullptr || strchr(text, '\\') != nullptr;
}

XString AssetUtilResolveRelativePath(const XString& path)
{
    const char* text = path.CStr();
    if (text[0] == 0)
        return path;
    if (text[0] == '.' && text[1] == '/')
        return AssetSourceGetRelativeDir() + XString(text + 2);
    if (sAssetUtilHasSeparator(text))
        return path;
    return AssetSourceGetRelativeDir() + path;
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
