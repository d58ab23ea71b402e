// Asset sources and the application pack: where assets live (the working folder holding res/ and
// xbin/, the sys root holding sys/), the source files of each asset, the relative folder of
// references, the pack registered outside compiling mode, and the scan of all source files.
//
// Content file names are lower-case: an asset path names its files in lower case, and the scan
// skips, with a message, files and folders whose names hold capitals.
#pragma once

#include "core/XString.h"

#include <cstdint>

struct DefMap;

// An asset-source listing; registered as definition types, read and written by nothing yet.
struct DefAssetSourceItem
{
    const char* sourceFilePath;
    const char* assetPath;
    uint64_t sourceFileTime;                 // FILETIME
    uint64_t sidecarFileTime;                // FILETIME; 0 for none
};

struct DefAssetSource
{
    int32_t assetSourceVersion;
    int32_t assetSourceCount;
    DefAssetSourceItem* pAssetSources;
};

extern DefMap* gpDefAssetSourceItemDefMap;
extern DefMap* gpDefAssetSourceDefMap;

void AssetSourceInitForApp();
void AssetSourceDisposeForApp();

// In compiling mode moves the current folder to the nearest one holding a "res" folder (up to three
// levels up) and finds the sys root, the nearest holding a "sys" folder; records both. A file of
// either name, or a link to anything but a folder, is no source root.
void AssetCatalogSetWorkingDirectory();
const char* AssetSourceGetWorkingDirectory();   // "" before start-up
const char* AssetSourceGetSysRoot();            // "" before start-up
// The source roots start-up found no folder for (a folder, or a link to one): "res/", "sys/", or
// "res/ or sys/" for neither; "" when both are there.
const char* AssetSourceMissingRoots();

// The asset folder (ending in '/', as "res/fx/") against which bare and "./" asset references
// resolve while a definition is read or written; empty when none. Whoever sets it for an
// operation sets it back to empty afterwards.
XString AssetSourceGetRelativeDir();
void AssetSourceSetRelativeDir(const XString& relativeDirectory);

// Registers every asset file of the source and compiled folders; the web build (gTargetWeb) also
// compiles each, until a stop signal (PlatformStopSignal) comes. One walk (as below) over the three
// roots.
void AssetSourceScanAll();

// Visits every file of a source folder (an OS path ending in '/') and its sub-folders as the scan
// does: a folder's files before its sub-folders, with the relative folder set to the folder's
// meanwhile. A symbolic link stands for what it leads to, as for every read of the game. Each
// folder is entered once, by its own path when it has one under the root, else by the first link
// found into it (links wait until the folders of the root's own tree were entered, those of one
// folder in order of name); every other way into it is skipped with a line: one that leads back
// into a folder that holds it (the root it came from, or any folder above a root of the sources or
// of the walk, up to "/", however many links lead there), or another way into a folder entered
// already. So a walk never leaves the roots but for other folders links lead to. A skip is said once
// between two scans, and so is a folder that cannot be opened, with the system's reason. Names
// holding capitals are skipped with a line too; sub-folders whose names begin with '.' are left
// out. A "file" is anything but a folder (a dangling link, a device or a named pipe too), or a
// folder named as a source file: whoever reads it refuses what is no regular file.
typedef void (*AssetSourceVisitFile)(const XString& fullPath, void* pContext);
void AssetSourceWalkFolder(const XString& folder, AssetSourceVisitFile visit, void* pContext);

// Whether the files of an asset path under res/, sys/ or the compiled atlases lie inside the
// sources: false, with a line in the log, when a folder on its way leads back into a folder that
// holds a root, as a walk would skip it; whoever would read or write there refuses the path.
bool AssetSourcePathStaysInRoots(const char* assetPath);

// The asset a found file stands for ("res/ui/button.png" gives "res/ui/button.texture"), or "".
XString AssetPathFromSourceFile(const char* path);

// Source extensions of a type in order of preference (".png", ...); count 0 and null for a type
// whose source is its text definition.
void AssetSourceGetExtensions(int32_t assetType, const char* const** pppExtensions, int* pCount);
// The OS path of an asset's source file (compiling mode only): the first of the type's source
// extensions with anything at its name (a link to nothing or a loop of links too), else the first;
// for other types the path followed by ".xml".
XString AssetSourceGetFullPath(const XString& assetPath, int32_t assetType);
// The import settings beside the source ("<path>.xml") for the imported types; "" for others.
XString AssetSideCarMakeFullPath(const XString& assetPath, int32_t assetType);
// The schema of the import settings that the type's importer reads from its side-car beside the
// type's own fields (a texture's format, a sound's encoding); null for a type without.
const DefMap* AssetSideCarGetSettingsDefMap(int32_t assetType);
