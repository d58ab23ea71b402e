/*
 * Checks and converts the texts that name assets, moving between asset paths, extensionless names
 * and OS paths. Path and name checks share one test of length, root and components, then differ in
 * what ending they accept. The two directions to and from OS paths take the working folder and sys
 * root from AssetSource, so both must be set before the conversions give useful results. Checks
 * accept capitals and either separator, while the functions that build asset paths fold their
 * result through AssetPathNormalize, so later comparisons can be exact.
 */
#include "AssetPath.h"

#include "AssetSource.h"
#include "AssetType.h"
#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XLog.h"

#include <cstring>

static const char* const sAssetPathRoots[] = {"res/", "sys/", "xbin/"};

static bool sIsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Compares ignoring case and separator kind.
static bool sStartsWithRoot(const char* text, const char* root)
{
    for (; *root != 0; text++, root++)
    {
        // Only the text is folded, so the roots in the table must stay lower-case. A text shorter
        // than the root fails at its terminating zero, before anything past it is read.
        if (sIsSeparator(*root) ? !sIsSeparator(*text) : XAsciiToLower(*text) != *root)
            return false;
    }
    return true;
}

static bool sHasValidRoot(const char* text)
{
    if (text[0] == '!')
        return true;
    for (const char* root : sAssetPathRoots)
    {
        if (sStartsWithRoot(text, root))
            return true;
    }
    return false;
}

// Every component between separators is neither empty, "." nor "..".
static bool sComponentsAreValid(const char* text)
{
    const char* start = text;
    for (const char* p = text;; p++)
    {
        if (*p != 0 && !sIsSeparator(*p))
            continue;
        // The terminator closes a component just as a separator does, so "res/ui/" fails on the
        // empty piece after its last '/', and "res//a" on the one between.
        size_t length = (size_t)(p - start);
        if (length == 0 || (start[0] == '.' && (length == 1 || (length == 2 && start[1] == '.'))))
            return false;
        if (*p == 0)
            return true;
        start = p + 1;
    }
}

// The shape every path and name shares: where it may live, what it may hold.
static bool sAssetTextIsWellFormed(const char* text)
{
    // The separator test matters for '!' names, which need no root: "!null" alone fails,
    // "!null/null" passes. The length limit also protects the fixed buffer in AssetPathIsValid.
    return strlen(text) < (size_t)MAX_ASSET_PATH_LEN && strchr(text, ':') == nullptr && sHasValidRoot(text) &&
           sComponentsAreValid(text) && (strchr(text, '/') != nullptr || strchr(text, '\\') != nullptr);
}

XString AssetPathNormalize(const XString& path)
{
    XString normal = path;
    for (int i = 0; i < normal.Length(); i++)
    {
        char c = normal.CStr()[i];
        char folded = c == '\\' ? '/' : XAsciiToLower(c);
        // Folding swaps one character for one, so length and positions stay the same.
        if (folded != c)
            normal.SetAsciiChar(i, folded);
    }
    return normal;
}

bool AssetPathIsPack(const char* path)
{
    size_t length = strlen(path);
    // The length test comes first, as a shorter text would put the compared tail before its
    // beginning.
    return length >= 6 && XAsciiEqualNoCase(path + length - 6, ".xpack");
}

bool AssetPathIsValid(const char* path)
{
    if (path[0] == 0)
        return true;
    if (!sAssetTextIsWellFormed(path))
        return false;
    if (AssetPathIsPack(path))
        return true;
    // The name before the extension must be one too: not "res/.texture", "res/a.sound.texture".
    const char* ext = strrchr(path, '.');
    if (ext == nullptr || AssetTypeFromPath(path) == ASSET_TYPE_INVALID)
        return false;
    char name[MAX_ASSET_PATH_LEN];
    // Fits with its terminator, because the well-formed test above has already limited the whole
    // path to less than MAX_ASSET_PATH_LEN.
    memcpy(name, path, (size_t)(ext - path));
    name[ext - path] = 0;
    return name[0] != 0 && AssetNameIsValid(name);
}

bool AssetNameIsValid(const char* name)
{
    if (name[0] == 0)
        return true;
    return sAssetTextIsWellFormed(name) && AssetTypeFromPath(name) == ASSET_TYPE_INVALID;
}

bool AssetPathIsHidden(const char* path)
{
    return path[0] == '!' || strstr(path, "/!") != nullptr || strstr(path, "\\!") != nullptr;
}

XString AssetPathFromName(const char* name, int32_t assetType)
{
    XASSERT(AssetNameIsValid(name));
    const char* typeString = AssetTypeGetExtension(assetType);
    XASSERT(typeString[0] != 0);
    return AssetPathNormalize(XStringFormat("%s.%s", name, typeString));
}

XString AssetNameFromPath(const char* path)
{
    XASSERT(AssetPathIsValid(path));
    if (path[0] == 0)
        return XString();
    const char* ext = strrchr(path, '.');
    XASSERT(ext);
    return XString(path, (int)(ext - path));
}

XString FullPathFromAssetPath(const char* assetPath)
{
    if (assetPath[0] == '/')
        return XString(assetPath);
    if (XAsciiStartsWithNoCase(assetPath, "sys"))
        return XStringFormat("%s/%s", AssetSourceGetSysRoot(), assetPath);
    if (!XAsciiStartsWithNoCase(assetPath, "res") && !XAsciiStartsWithNoCase(assetPath, "xbin"))
        XDebugPrintf("Non standard asset path %s", assetPath);
    // The message above doesn't stop the conversion: "!mem/2.sound" is reported and still placed
    // under the working folder.
    return XStringFormat("%s/%s", AssetSourceGetWorkingDirectory(), assetPath);
}

// The rest of the path behind the root and one '/'; null when the root is no folder prefix.
static const char* sAssetPathBehindRoot(const XString& normalPath, const char* root)
{
    XString normalRoot = AssetPathNormalize(XString(root));
    // An empty root, as the getters return before start-up, would otherwise count as a prefix of
    // every path.
    if (normalRoot.IsEmpty() || !XAsciiStartsWithNoCase(normalPath, normalRoot))
        return nullptr;
    // "/work/game" is no root of "/work/games/res".
    const char* rest = normalPath.CStr() + normalRoot.Length();
    if (*rest == '/')
        return rest + 1;
    // Reached when no '/' follows the root: either the path is the root itself, giving "", or the
    // root ends in its own '/', as "c:/" does, and the rest already starts behind it.
    return *rest == 0 || normalRoot.CStr()[normalRoot.Length() - 1] == '/' ? rest : nullptr;
}

XString AssetPathFromFullPath(const char* fullPath)
{
    XString normalPath = AssetPathNormalize(XString(fullPath));
    // The working folder goes first: were the sys root a folder above it, the other order would
    // leave the working folder's name in the result.
    const char* rest = sAssetPathBehindRoot(normalPath, AssetSourceGetWorkingDirectory());
    if (rest == nullptr)
        rest = sAssetPathBehindRoot(normalPath, AssetSourceGetSysRoot());
    return rest != nullptr ? XString(rest) : normalPath;
}

XString AssetPathFromChosenFile(const char* fullPath)
{
    XString assetPath = AssetPathFromFullPath(fullPath);
    // Exact comparison is enough on a normalised path. A file outside both roots comes back as its
    // full path and fails here, as does one in xbin/.
    bool inAssetFolder = strncmp(assetPath, "res/", 4) == 0 || strncmp(assetPath, "sys/", 4) == 0;
    return inAssetFolder ? assetPath : XString();
}

XString DirectoryPathFromAssetPath(const XString& path)
{
    const char* end = strrchr(path, '/');
    if (end == nullptr)
        end = strrchr(path, '\\');
    XASSERT(end);
    return XString(path.CStr(), (int)(end - path.CStr()) + 1);
}
