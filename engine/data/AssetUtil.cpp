#include "AssetUtil.h"

#include "AssetSource.h"
#include "core/XAscii.h"

#include <cstring>

// Nothing to do until the import and dirty-asset parts are built; the start-up order calls them.
void AssetUtilInitForApp() {}
void AssetUtilDisposeForApp() {}

XString AssetUtilResolveRelativePath(const XString& path)
{
    const char* text = path.CStr();
    if (text[0] == 0)
        return path;
    if (text[0] == '.' && text[1] == '/')
        return AssetSourceGetRelativeDir() + XString(text + 2);
    if (strchr(text, '/') != nullptr || strchr(text, '\\') != nullptr)
        return path;
    return AssetSourceGetRelativeDir() + path;
}

XString AssetUtilMakeRelativePath(const XString& path)
{
    XString relativeDirectory = AssetSourceGetRelativeDir();
    int length = relativeDirectory.Length();
    if (length == 0 || length >= path.Length() || !XAsciiStartsWithNoCase(path, relativeDirectory))
        return path;
    return XString(path.CStr() + length);
}
