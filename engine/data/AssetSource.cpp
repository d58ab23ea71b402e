#include "AssetSource.h"

#include "AssetCatalog.h"
#include "AssetPath.h"
#include "AssetTree.h"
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

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A folder by the file system's identity of it (volume, index), as the walks' key.
typedef std::pair<uint64_t, uint64_t> AssetSourceFolderKey;

struct AssetSourceAppData
{
    XString workingDirectory;                // the current folder after start-up
    XString sysRoot;                         // the folder whose "sys" holds the sys/ assets
    XString relativeDirectory;
    std::set<std::string> saidSkipped;       // the walks' skip lines said since the last scan began
    std::set<AssetSourceFolderKey> holders;  // the folders above the roots, as start-up or the last walk found them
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
    // Anything at the name is the source, a link to nothing too: its read says what it is, where
    // the next extension's file that is not there would be said missing.
    for (int i = 0; i < pRow->count; i++)
    {
        XString fullPath = FullPathFromAssetPath(name + pRow->extensions[i]);
        if (XFileGetKind(fullPath) != XFILE_KIND_NONE)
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

// Up to three levels up, as a developer may start the program from a build folder. Only a folder
// (or a link to one) is a source root: a file of the name is none.
static void sAssetSourceFindResFolder()
{
    static const char* const sClimbs[] = {"", "../", "../../", "../../../"};
    for (const char* climb : sClimbs)
    {
        if (!XFolderExists(XStringFormat("%sres", climb)))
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
    if (XFolderExists(workingDirectory + "/sys"))
        return workingDirectory;
    XString parent = sPathParentDirectory(workingDirectory);
    XString candidate;
    for (int level = 0; level < 3; level++)
    {
        candidate = parent + "Engine";
        if (XFolderExists(candidate + "/sys"))
            return candidate;
        parent = sPathParentDirectory(parent);
    }
    XDebugLogPrintf("Can't find sys directory %s\n", workingDirectory.CStr());
    return candidate;
}

// The source roots that every walk stays inside: sys/, res/ and the compiled atlases.
static std::vector<XString> sAssetSourceRoots()
{
    return {FullPathFromAssetPath("sys/"), FullPathFromAssetPath("res/"),
            FullPathFromAssetPath(XStringFormat("%satlases/", DefLoadXbinFolder()))};
}

static bool sAssetSourceIdentity(const XString& path, AssetSourceFolderKey* pKey)
{
    XFileIdentity identity;
    if (!XFileGetIdentity(path, &identity))
        return false;
    *pKey = AssetSourceFolderKey(identity.volume, identity.index);
    return true;
}

// Every folder above the root up to "/", by its path as named and by where its links lead, as
// ".." after a link is taken from where the link leads.
static void sAssetSourceAddHolders(const XString& root, std::set<AssetSourceFolderKey>* pHolders)
{
    AssetSourceFolderKey key;
    for (XString below = root, above = sPathParentDirectory(root); strcmp(above, below) != 0;
         below = above, above = sPathParentDirectory(above))
    {
        if (sAssetSourceIdentity(above, &key))
            pHolders->insert(key);
    }
    // A folder found already has those above it found too.
    for (XString above = root + ".."; sAssetSourceIdentity(above, &key) && pHolders->insert(key).second;
         above = above + "/..")
    {
    }
}

// A way into a folder that holds a root (the sources' or the walk's own) leads out of the sources
// and round again. Found anew for each walk, as xbin/ comes and goes.
static void sAssetSourceFindHolders(const std::vector<XString>& walkRoots)
{
    std::vector<XString> roots = sAssetSourceRoots();
    roots.insert(roots.end(), walkRoots.begin(), walkRoots.end());
    gpAssetSourceAppData->holders.clear();
    for (const XString& root : roots)
        sAssetSourceAddHolders(root, &gpAssetSourceAppData->holders);
}

void AssetCatalogSetWorkingDirectory()
{
    if (gCompilingMode)
        sAssetSourceFindResFolder();
    gpAssetSourceAppData->workingDirectory = sAssetSourceCurrentDirectory();
    const XString& workingDirectory = gpAssetSourceAppData->workingDirectory;
    gpAssetSourceAppData->sysRoot = gCompilingMode ? sAssetSourceFindSysRoot(workingDirectory) : workingDirectory;
    if (gCompilingMode)
        sAssetSourceFindHolders({});
}

// A pack not read whole is said where the player looks, in one line: start-up goes on without it
// (or without the records past its end), every asset it lacks drawn from a compiled file or as a
// failure. One read whole is noted in the log.
static void sAssetSourceRegisterPack()
{
    const char* packFile = gAppInterface != nullptr ? gAppInterface->mPackFile : "";
    XString packPath = XStringFormat("%s/%s", AssetSourceGetWorkingDirectory(), packFile);
    XString why;
    bool loaded = DefBinRegisterPackAssets(packPath, &why);
    if (loaded && why.IsEmpty())
        XLogPrintf("Loaded xpack file: '%s'", packFile);
    else
        XDebugLogPrintf("Can't read %sthe pack '%s': %s; the game goes on without %s", loaded ? "all of " : "",
                        packFile, why.CStr(), loaded ? "them" : "it");
}

void AssetSourceInitForApp()
{
    XASSERT(gpAssetSourceAppData == nullptr);
    gpAssetSourceAppData = (AssetSourceAppData*)XMallocZero((int)sizeof(AssetSourceAppData));
    new (gpAssetSourceAppData) AssetSourceAppData();
    AssetCatalogSetWorkingDirectory();
    // What a run stopped before its end left half changed is put back before any source is read.
    if (gCompilingMode)
        AssetTreePutBackAtStart();
    else
        sAssetSourceRegisterPack();
}

void AssetSourceDisposeForApp()
{
    XASSERT(gpAssetSourceAppData != nullptr);
    AssetTreeLetGo();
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

const char* AssetSourceMissingRoots()
{
    const char* workingDirectory = AssetSourceGetWorkingDirectory();
    const char* sysRoot = AssetSourceGetSysRoot();
    bool res = workingDirectory[0] != 0 && XFolderExists(XStringFormat("%s/res", workingDirectory));
    bool sys = sysRoot[0] != 0 && XFolderExists(XStringFormat("%s/sys", sysRoot));
    static const char* const sMissing[2][2] = {{"res/ or sys/", "res/"}, {"sys/", ""}};
    return sMissing[res][sys];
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
    std::vector<XString> linkedFolders;      // in order of name, so that every walk takes the same way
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
        (XFindFileIsLink(&data) ? pEntries->linkedFolders : pEntries->folders).push_back(XString(name));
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
    std::sort(entries.linkedFolders.begin(), entries.linkedFolders.end(),
              [](const XString& a, const XString& b) { return strcmp(a, b) < 0; });
    return entries;
}

// One walk over source folders, which may span several roots. Each real folder is entered once, by
// the first way the walk takes into it, so the walk's cost follows the folders, not the ways into
// them; a folder's own path comes first, as linked folders wait until the roots' own trees were
// entered.
struct AssetSourceWalk
{
    AssetSourceVisitFile visit;
    void* pContext;
    std::map<AssetSourceFolderKey, XString> entered;   // the way each folder was entered by
    std::deque<XString> linkedFolders;                 // found, to be entered in that order
};

// A skip is said once between two scans, though the atlas maker walks the folders again.
static void sAssetSourceSaySkipped(const XString& line)
{
    if (gpAssetSourceAppData->saidSkipped.insert(line.CStr()).second)
        XDebugPrintf("%s", line.CStr());
}

// A folder that is not there is no source; one that cannot be opened says why.
static bool sAssetSourceFolderKey(const XString& folder, AssetSourceFolderKey* pKey)
{
    if (sAssetSourceIdentity(folder, pKey))
        return true;
    if (GetLastError() != ERROR_FILE_NOT_FOUND)
    {
        char reason[256];
        XLastErrorText(reason, (int)sizeof(reason));
        sAssetSourceSaySkipped(XStringFormat("Content folder '%s' can't be read (%s); skipped", folder.CStr(), reason));
    }
    return false;
}

static XString sAssetSourceLeadsBackLine(const XString& folder)
{
    return XStringFormat("Content folder '%s' leads back into a folder that holds it", folder.CStr());
}

// A way that begins with the way the folder was entered by leads back into a folder that holds it,
// and would be walked for ever; any other is one more way into a folder walked already.
static void sAssetSourceSkipSecondWay(const XString& folder, const XString& entered)
{
    if (strncmp(folder, entered, (size_t)entered.Length()) == 0)
        sAssetSourceSaySkipped(sAssetSourceLeadsBackLine(folder) + "; skipped");
    else
        sAssetSourceSaySkipped(XStringFormat("Content folder '%s' is another way into '%s', entered already; skipped",
                                             folder.CStr(), entered.CStr()));
}

// The folder's files visited, its own sub-folders entered and its linked ones kept for later;
// nothing when the walk has entered it already, or when it holds a root: the walk would leave the
// sources there, above the root, and come round into them again.
static void sAssetSourceEnter(AssetSourceWalk* pWalk, const XString& folder, bool isRoot)
{
    AssetSourceFolderKey key;
    if (!sAssetSourceFolderKey(folder, &key))
        return;
    auto found = pWalk->entered.find(key);
    if (found != pWalk->entered.end())
    {
        sAssetSourceSkipSecondWay(folder, found->second);
        return;
    }
    if (!isRoot && gpAssetSourceAppData->holders.count(key) != 0)
    {
        sAssetSourceSaySkipped(sAssetSourceLeadsBackLine(folder) + "; skipped");
        return;
    }
    pWalk->entered.emplace(key, folder);
    AssetSourceEntries entries = sAssetSourceReadFolder(folder);
    AssetSourceSetRelativeDir(AssetPathFromFullPath(folder));
    for (const XString& name : entries.files)
        pWalk->visit(folder + name, pWalk->pContext);
    AssetSourceSetRelativeDir(XString());
    for (const XString& name : entries.folders)
        sAssetSourceEnter(pWalk, folder + name + "/", false);
    for (const XString& name : entries.linkedFolders)
        pWalk->linkedFolders.push_back(folder + name + "/");
}

static void sAssetSourceWalkRoots(const std::vector<XString>& roots, AssetSourceVisitFile visit, void* pContext)
{
    sAssetSourceFindHolders(roots);
    AssetSourceWalk walk = {visit, pContext, {}, {}};
    for (const XString& root : roots)
        sAssetSourceEnter(&walk, root, true);
    while (!walk.linkedFolders.empty())
    {
        XString folder = walk.linkedFolders.front();
        walk.linkedFolders.pop_front();
        sAssetSourceEnter(&walk, folder, false);
    }
}

void AssetSourceWalkFolder(const XString& folder, AssetSourceVisitFile visit, void* pContext)
{
    sAssetSourceWalkRoots({folder}, visit, pContext);
}

void AssetSourceScanAll()
{
    gpAssetSourceAppData->saidSkipped.clear();
    sAssetSourceWalkRoots(sAssetSourceRoots(), [](const XString& fullPath, void*) { sAssetSourceAddFile(fullPath); },
                          nullptr);
}

// The asset path past its root ("res/", "sys/" or the compiled atlases' folder); null for another.
static const char* sAssetSourceBelowRoot(const char* assetPath)
{
    XString atlases = XStringFormat("%satlases/", DefLoadXbinFolder());
    for (const char* root : {"sys/", "res/", atlases.CStr()})
    {
        if (XAsciiStartsWithNoCase(assetPath, root))
            return assetPath + strlen(root);
    }
    return nullptr;
}

bool AssetSourcePathStaysInRoots(const char* assetPath)
{
    const char* below = sAssetSourceBelowRoot(assetPath);
    for (const char* slash = below != nullptr ? strchr(below, '/') : nullptr; slash != nullptr;
         slash = strchr(slash + 1, '/'))
    {
        XString folder = FullPathFromAssetPath(XString(assetPath, (int)(slash + 1 - assetPath)));
        AssetSourceFolderKey key;
        if (sAssetSourceIdentity(folder, &key) && gpAssetSourceAppData->holders.count(key) != 0)
        {
            XDebugLogPrintf("%s; %s lies outside the sources and is not read", sAssetSourceLeadsBackLine(folder).CStr(),
                            assetPath);
            return false;
        }
    }
    return true;
}
