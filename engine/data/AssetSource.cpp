#include "AssetSource.h"

#include "AssetCatalog.h"
#include "AssetPath.h"
#include "AssetType.h"
#include "DefBinPack.h"
#include "DefLoad.h"
#include "DefMap.h"
#include "SoundSchema.h"
#include "TextureSchema.h"
#include "app/AppInterface.h"
#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "Windows/WindowsApp.h"

#include "WinProcess.h"
#include "WinSignal.h"

#include <cstring>
#include <new>
#include <vector>

struct AssetSourceAppData
{
    XString workingDirectory;                // the current folder after start-up
    XString sysRoot;                         // the folder whose "sys" holds the sys/ assets
    XString relativeDirectory;
};

// Made at start-up, freed at shutdown; the two folders are set once.
static AssetSourceAppData* gpAssetSourceAppData = nullptr;

static DefField sDefAssetSourceItemFields[] = {
    DEF_STRING(DefAssetSourceItem, sourceFilePath, ""),
    DEF_STRING(DefAssetSourceItem, assetPath, ""),
    DEF_UINT64(DefAssetSourceItem, sourceFileTime),
    DEF_UINT64(DefAssetSourceItem, sidecarFileTime),
};
static DefMap sDefAssetSourceItemDefMap = DefMapMake("DefAssetSourceItem", sizeof(DefAssetSourceItem),
                                                     sDefAssetSourceItemFields);
DefMap* gpDefAssetSourceItemDefMap = RegisterDefMapBeforeMain(&sDefAssetSourceItemDefMap);

static DefField sDefAssetSourceFields[] = {
    DEF_INT(DefAssetSource, assetSourceVersion, 0),
    DEF_ARRAY(DefAssetSource, pAssetSources, assetSourceCount, "DefAssetSourceItem"),
};
static DefMap sDefAssetSourceDefMap = DefMapMake("DefAssetSource", sizeof(DefAssetSource), sDefAssetSourceFields);
DefMap* gpDefAssetSourceDefMap = RegisterDefMapBeforeMain(&sDefAssetSourceDefMap);

// ---- Source files of each type ----

struct AssetSourceTypeRow
{
    int32_t assetType;
    const char* const* extensions;
    int count;
    bool sideCar;                            // import settings in "<asset path>.xml"
    DefMap* const* ppSettingsDefMap;         // the schema its importer reads the side-car with too; null for none
};

static const char* const sStructureExtensions[] = {".xob", ".xstructure", ".fbx"};
static const char* const sTextureExtensions[] = {".png", ".jpg", ".tga", ".bmp", ".dds", ".tif", ".gif"};
static const char* const sShaderExtensions[] = {".hlsl"};
static const char* const sAnimExtensions[] = {".xan"};
static const char* const sSoundExtensions[] = {".xmlsound", ".wav", ".mp3", ".ogg"};
static const char* const sFlanimExtensions[] = {".flanim", ".anim.xml"};
static const char* const sParticleExtensions[] = {".particle"};

#define ASSET_SOURCE_ROW(type, list, sideCar, settings) \
    {type, list, (int)(sizeof(list) / sizeof(list[0])), sideCar, settings}

// In type-number order: a found file belongs to the first type that claims its extension.
static const AssetSourceTypeRow sAssetSourceRows[] = {
    ASSET_SOURCE_ROW(ASSET_TYPE_STRUCTURE, sStructureExtensions, true, nullptr),
    ASSET_SOURCE_ROW(ASSET_TYPE_TEXTURE, sTextureExtensions, true, &gpDefTextureXMLImportSpecDefMap),
    ASSET_SOURCE_ROW(ASSET_TYPE_SHADER, sShaderExtensions, true, nullptr),
    ASSET_SOURCE_ROW(ASSET_TYPE_ANIM, sAnimExtensions, true, nullptr),
    ASSET_SOURCE_ROW(ASSET_TYPE_SOUND, sSoundExtensions, true, &gpDefSoundImportSpecDefMap),
    ASSET_SOURCE_ROW(ASSET_TYPE_FLANIM, sFlanimExtensions, false, nullptr),
    ASSET_SOURCE_ROW(ASSET_TYPE_PARTICLE, sParticleExtensions, false, nullptr),
};

static const AssetSourceTypeRow* sAssetSourceRow(int32_t assetType)
{
    for (const AssetSourceTypeRow& row : sAssetSourceRows)
    {
        if (row.assetType == assetType)
            return &row;
    }
    return nullptr;
}

void AssetSourceGetExtensions(int32_t assetType, const char* const** pppExtensions, int* pCount)
{
    const AssetSourceTypeRow* pRow = sAssetSourceRow(assetType);
    *pppExtensions = pRow != nullptr ? pRow->extensions : nullptr;
    *pCount = pRow != nullptr ? pRow->count : 0;
}

XString AssetSourceGetFullPath(const XString& assetPath, int32_t assetType)
{
    XASSERT(gCompilingMode);
    const AssetSourceTypeRow* pRow = sAssetSourceRow(assetType);
    if (pRow == nullptr)
        return FullPathFromAssetPath(assetPath + ".xml");
    XString name = AssetNameFromPath(assetPath);
    for (int i = 0; i < pRow->count; i++)
    {
        XString fullPath = FullPathFromAssetPath(name + pRow->extensions[i]);
        if (XFileExists(fullPath))
            return fullPath;
    }
    return FullPathFromAssetPath(name + pRow->extensions[0]);
}

XString AssetSideCarMakeFullPath(const XString& assetPath, int32_t assetType)
{
    XASSERT(gCompilingMode);
    const AssetSourceTypeRow* pRow = sAssetSourceRow(assetType);
    if (pRow == nullptr || !pRow->sideCar)
        return XString();
    return FullPathFromAssetPath(assetPath + ".xml");
}

const DefMap* AssetSideCarGetSettingsDefMap(int32_t assetType)
{
    const AssetSourceTypeRow* pRow = sAssetSourceRow(assetType);
    return pRow != nullptr && pRow->ppSettingsDefMap != nullptr ? *pRow->ppSettingsDefMap : nullptr;
}

// ---- Start-up ----

static XString sAssetSourceCurrentDirectory()
{
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    XASSERT(size > 0);
    char* buffer = (char*)XMalloc((int)size);
    DWORD result = GetCurrentDirectoryA(size, buffer);
    XASSERT(result > 0 && result < size);
    XString directory(buffer);
    XFree(buffer);
    return directory;
}

// Up to three levels up, as a developer may start the program from a build folder.
static void sAssetSourceFindResFolder()
{
    static const char* const sClimbs[] = {"", "../", "../../", "../../../"};
    for (const char* climb : sClimbs)
    {
        if (!XFileExists(XStringFormat("%sres", climb)))
            continue;
        if (climb[0] != 0)
            SetCurrentDirectoryA(climb);
        return;
    }
    XString current = sAssetSourceCurrentDirectory();
    XDebugLogPrintf("Can't find res directory %s\n", current.CStr());
}

// Ignoring one trailing separator: the text up to and including the separator before the last
// component; short texts and texts without one stay.
static XString sPathParentDirectory(const XString& path)
{
    int end = path.Length() - 1;
    if (end < 1)
        return path;
    if (path.CStr()[end] == '/' || path.CStr()[end] == '\\')
        end--;
    for (; end >= 0; end--)
    {
        char c = path.CStr()[end];
        if (c == '/' || c == '\\')
            return XString(path.CStr(), end + 1);
    }
    return path;
}

static XString sAssetSourceFindSysRoot(const XString& workingDirectory)
{
    if (XFileExists(workingDirectory + "/sys"))
        return workingDirectory;
    XString parent = sPathParentDirectory(workingDirectory);
    XString candidate;
    for (int level = 0; level < 3; level++)
    {
        candidate = parent + "Engine";
        if (XFileExists(candidate + "/sys"))
            return candidate;
        parent = sPathParentDirectory(parent);
    }
    XDebugLogPrintf("Can't find sys directory %s\n", workingDirectory.CStr());
    return candidate;
}

void AssetCatalogSetWorkingDirectory()
{
    if (gCompilingMode)
        sAssetSourceFindResFolder();
    gpAssetSourceAppData->workingDirectory = sAssetSourceCurrentDirectory();
    const XString& workingDirectory = gpAssetSourceAppData->workingDirectory;
    gpAssetSourceAppData->sysRoot = gCompilingMode ? sAssetSourceFindSysRoot(workingDirectory) : workingDirectory;
}

// A pack not read whole is said where the player looks, once: start-up goes on without it (or
// without the records past its end), every asset it lacks drawn from a compiled file or as a failure.
static void sAssetSourceRegisterPack()
{
    const char* packFile = gAppInterface != nullptr ? gAppInterface->mPackFile : "";
    XString packPath = XStringFormat("%s/%s", AssetSourceGetWorkingDirectory(), packFile);
    XString why;
    bool loaded = DefBinRegisterPackAssets(packPath, &why);
    if (loaded)
        XLogPrintf("Loaded xpack file: '%s'", packFile);
    else
        XLogPrintf("Can't load xpack file: '%s'", packFile);
    if (!why.IsEmpty())
        XDebugLogPrintf("Can't read %sthe pack '%s': %s; the game goes on without %s", loaded ? "all of " : "",
                        packFile, why.CStr(), loaded ? "them" : "it");
}

void AssetSourceInitForApp()
{
    XASSERT(gpAssetSourceAppData == nullptr);
    gpAssetSourceAppData = (AssetSourceAppData*)XMallocZero((int)sizeof(AssetSourceAppData));
    new (gpAssetSourceAppData) AssetSourceAppData();
    AssetCatalogSetWorkingDirectory();
    if (!gCompilingMode)
        sAssetSourceRegisterPack();
}

void AssetSourceDisposeForApp()
{
    XASSERT(gpAssetSourceAppData != nullptr);
    gpAssetSourceAppData->~AssetSourceAppData();
    XFree(gpAssetSourceAppData);
    gpAssetSourceAppData = nullptr;
}

const char* AssetSourceGetWorkingDirectory()
{
    return gpAssetSourceAppData != nullptr ? gpAssetSourceAppData->workingDirectory.CStr() : "";
}

const char* AssetSourceGetSysRoot()
{
    return gpAssetSourceAppData != nullptr ? gpAssetSourceAppData->sysRoot.CStr() : "";
}

bool AssetSourceFoldersFound()
{
    const char* workingDirectory = AssetSourceGetWorkingDirectory();
    const char* sysRoot = AssetSourceGetSysRoot();
    return (workingDirectory[0] != 0 && XFileExists(XStringFormat("%s/res", workingDirectory))) ||
           (sysRoot[0] != 0 && XFileExists(XStringFormat("%s/sys", sysRoot)));
}

XString AssetSourceGetRelativeDir()
{
    XASSERT(gpAssetSourceAppData != nullptr);
    return gpAssetSourceAppData->relativeDirectory;
}

void AssetSourceSetRelativeDir(const XString& relativeDirectory)
{
    XASSERT(gpAssetSourceAppData != nullptr);
    gpAssetSourceAppData->relativeDirectory = relativeDirectory;
}

// ---- Found files ----

// A side-car or text definition "<asset path>.xml": the asset unless a source file beside it
// stands for the asset itself.
static XString sAssetPathFromXmlFile(const XString& base)
{
    int32_t assetType = AssetTypeFromPath(base);
    if (assetType == ASSET_TYPE_INVALID || !AssetPathIsValid(base))
        return XString();
    const AssetSourceTypeRow* pRow = sAssetSourceRow(assetType);
    if (pRow == nullptr)
        return base;
    XString name = AssetNameFromPath(base);
    for (int i = 0; i < pRow->count; i++)
    {
        if (XFileExists(FullPathFromAssetPath(name + pRow->extensions[i])))
            return XString();
    }
    return base;
}

static XString sAssetPathFromSourceExtension(const XString& base, const char* ext)
{
    for (const AssetSourceTypeRow& row : sAssetSourceRows)
    {
        for (int i = 0; i < row.count; i++)
        {
            if (!XAsciiEqualNoCase(row.extensions[i], ext))
                continue;
            XString path = base + "." + AssetTypeGetExtension(row.assetType);
            return AssetPathIsValid(path) ? path : XString();
        }
    }
    return XString();
}

// A source extension of two parts (".anim.xml") is taken before the last part alone, which would
// read the file as another asset's side-car.
static bool sAssetPathFromLongExtension(const char* path, XString* pAssetPath)
{
    size_t length = strlen(path);
    for (const AssetSourceTypeRow& row : sAssetSourceRows)
    {
        for (int i = 0; i < row.count; i++)
        {
            const char* ext = row.extensions[i];
            size_t extLength = strlen(ext);
            if (strchr(ext + 1, '.') == nullptr || extLength >= length)
                continue;
            const char* tail = path + length - extLength;
            if (!XAsciiEqualNoCase(tail, ext) || tail[-1] == '/')
                continue;
            XString assetPath =
                AssetPathFromFullPath(XString(path, (int)(tail - path))) + "." + AssetTypeGetExtension(row.assetType);
            *pAssetPath = AssetPathIsValid(assetPath) ? assetPath : XString();
            return true;
        }
    }
    return false;
}

XString AssetPathFromSourceFile(const char* path)
{
    XString assetPath;
    if (sAssetPathFromLongExtension(path, &assetPath))
        return assetPath;
    const char* ext = strrchr(path, '.');
    const char* slash = strrchr(path, '/');
    if (ext == nullptr || (slash != nullptr && ext < slash))
        return XString();
    XString base = AssetPathFromFullPath(XString(path, (int)(ext - path)));
    if (XAsciiEqualNoCase(ext, ".xml"))
        return sAssetPathFromXmlFile(base);
    return sAssetPathFromSourceExtension(base, ext);
}

// ---- Scan ----

static bool sAssetSourceNameIsLowerCase(const char* name)
{
    for (; *name != 0; name++)
    {
        if (*name >= 'A' && *name <= 'Z')
            return false;
    }
    return true;
}

static void sAssetSourceAddFile(const XString& fullPath)
{
    XString assetPath = AssetPathFromSourceFile(fullPath);
    if (assetPath.IsEmpty() || AssetPathIsHidden(assetPath))
        return;
    const XAsset* pExisting = AssetCatalogFindAsset(assetPath);
    if (pExisting != nullptr && AssetIsSourceOrPack(pExisting))
        return;
    int32_t assetType = AssetTypeFromPath(assetPath);
    AssetCatalogNewSourceAsset(assetPath, assetType, nullptr);
    // The web build compiles every asset into its compiled folder, and keeps it loaded; one whose
    // sources do not read stays a source without data. A stop signal ends the compiles between two
    // assets.
    if (gTargetWeb && PlatformStopSignal() == 0)
        DefinitionLoadAsset(AssetPtrFromPath(assetPath, assetType), false);
}

// What one folder of the scan holds, by name: the files to enter and the folders to visit. A link
// stands for what it leads to, as for every read of the game. Anything but a folder is entered (a
// dangling link, a device or a named pipe too), and so is a folder named as a file, with an
// extension: a visitor takes the names it reads (a source, the atlas maker's settings), and the read
// of such a file refuses it with its line, as the game's does.
struct AssetSourceEntries
{
    std::vector<XString> files;
    std::vector<XString> folders;
};

static void sAssetSourceSortEntry(const XString& folder, const XFindFileData& data, AssetSourceEntries* pEntries)
{
    const char* name = XFindFileGetName(&data);
    bool isFolder = XFindFileIsDirectory(&data);
    if (isFolder && name[0] == '.')
        return;
    if (!sAssetSourceNameIsLowerCase(name))
    {
        XDebugPrintf("Content names are lower-case; skipped '%s%s'", folder.CStr(), name);
        return;
    }
    if (isFolder)
        pEntries->folders.push_back(XString(name));
    if (!isFolder || strchr(name, '.') != nullptr)
        pEntries->files.push_back(XString(name));
}

static AssetSourceEntries sAssetSourceReadFolder(const XString& folder)
{
    AssetSourceEntries entries;
    XFindFileData data;
    if (!XFindFirstFile(folder, &data))
        return entries;
    do
    {
        sAssetSourceSortEntry(folder, data, &entries);
    } while (XFindNextFile(&data));
    XFindClose(&data);
    return entries;
}

// A linked folder that leads back to a folder the scan is in would be scanned for ever.
static bool sAssetSourceEntersLoop(const XString& folder, const XFileIdentity& identity,
                                   const std::vector<XFileIdentity>& chain)
{
    for (const XFileIdentity& above : chain)
    {
        if (XFileIdentityEqual(above, identity))
        {
            XDebugPrintf("Content folder '%s' leads back into a folder that holds it; skipped", folder.CStr());
            return true;
        }
    }
    return false;
}

// The chain holds the folders from the walk's root down to this one.
static void sAssetSourceWalk(const XString& folder, AssetSourceVisitFile visit, void* pContext,
                             std::vector<XFileIdentity>* pChain)
{
    XFileIdentity identity;
    if (!XFileGetIdentity(folder, &identity) || sAssetSourceEntersLoop(folder, identity, *pChain))
        return;
    AssetSourceEntries entries = sAssetSourceReadFolder(folder);
    AssetSourceSetRelativeDir(AssetPathFromFullPath(folder));
    for (const XString& name : entries.files)
        visit(folder + name, pContext);
    AssetSourceSetRelativeDir(XString());
    pChain->push_back(identity);
    for (const XString& name : entries.folders)
        sAssetSourceWalk(folder + name + "/", visit, pContext, pChain);
    pChain->pop_back();
}

void AssetSourceWalkFolder(const XString& folder, AssetSourceVisitFile visit, void* pContext)
{
    std::vector<XFileIdentity> chain;
    sAssetSourceWalk(folder, visit, pContext, &chain);
}

static void sAssetSourceScanRoot(const XString& folder)
{
    AssetSourceWalkFolder(folder, [](const XString& fullPath, void*) { sAssetSourceAddFile(fullPath); }, nullptr);
}

void AssetSourceScanAll()
{
    sAssetSourceScanRoot(FullPathFromAssetPath("sys/"));
    sAssetSourceScanRoot(FullPathFromAssetPath("res/"));
    sAssetSourceScanRoot(FullPathFromAssetPath(XStringFormat("%satlases/", DefLoadXbinFolder())));
}
