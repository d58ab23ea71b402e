// Asset utilities: the development-side operations above the asset catalog. Compiling an asset
// from its sources, the dirty assets the edit mode changes, saving and creating assets, unique
// names, renaming, relative asset references, typed getters and whole-file reads. Compiling,
// saving and renaming need compiling mode.
#pragma once

#include "core/XList.h"
#include "core/XString.h"

#include <cstdint>

struct DefHeader;
struct DefMap;
struct DefParseTree;
struct Flanim;
struct Font;
struct XAsset;

void AssetUtilInitForApp();
void AssetUtilDisposeForApp();               // unlocks and forgets every dirty asset

// ---- Dirty assets ----
// A dirty asset was reloaded writable (its header holds a parse tree) and holds exactly one lock
// that belongs to the dirty list until it is saved or the list is cleared.

// Reloads the asset writable on its first call and keeps it dirty; later calls return the same
// header. Null, with the catalog's message, when the asset cannot be had writable (a malformed or
// missing source, or no compiling mode): it is then not dirty.
DefHeader* AssetUtilMarkDirty(XAsset* pAsset);
DefParseTree* AssetUtilGetParseTreeAndMarkDirty(XAsset* pAsset);   // null as above
bool AssetUtilAssetIsDirty(const XAsset* pAsset);
// Rebuilds the dirty asset's definition from its edited parse tree.
void AssetUtilRecompileDirtyAsset(XAsset* assetPtr);
// Saves the dirty asset's text definition and compiled file and drops it from the list. A failed
// save keeps it dirty, edits and lock included, so nothing is lost and the save can be retried.
bool AssetUtilSaveDirtyAsset(XAsset* pAsset);
// Throws the dirty asset's edits away: it leaves the list with its lock, and its data is purged
// unless something else still holds it, so its next use loads its files again.
void AssetUtilDropDirtyAsset(XAsset* pAsset);
void AssetUtilClearDirty();                  // unlocks and forgets every dirty asset, unsaved
bool AssetUtilHasDirtyAssets();
void AssetUtilGetDirtyList(XList<XAsset*>* pList);   // appends the dirty assets in marking order

// Locks an asset of the given type for the scope and hands out its header.
class DefHeaderAutoLock
{
public:
    DefHeaderAutoLock(XAsset* assetPtr, int32_t assetType, DefHeader** ppDefHeader);
    ~DefHeaderAutoLock();
    DefHeaderAutoLock(const DefHeaderAutoLock&) = delete;
    DefHeaderAutoLock& operator=(const DefHeaderAutoLock&) = delete;

private:
    XAsset* mpAsset;
};

// The whole file in a new XMalloc'd block (null for an empty file) that the caller frees; false
// for a missing or unreadable file, or one too large for a block.
bool AssetUtilReadFileBytes(const char* path, uint8_t** ppBytes, int* pSize);
// Why a file named from outside did not open, for the line that follows its name: "the file
// doesn't exist", "the file is a link to nothing", "the file can't be reached (<the system's
// reason>)", or for one that is there "it does not open" (its open said the system's reason).
XString AssetUtilWhyNotOpened(const char* path);
// A maker's settings file read by its asset path; null, said, when it does not read: its reader
// names what it refused, and one not there is named with why ("failed to read res/atlas/x.atlasmaker:
// the file is a link to nothing"); one whose path leaves the roots through a link is not read
// (AssetSourcePathStaysInRoots).
DefHeader* AssetUtilReadSettingsFile(DefMap* pDefMap, const char* assetPath);

// ---- Compiling ----

// The compile step of a load (compiling mode): the text definition, or the side-car settings (or
// defaults) run through the type's import operation; the result becomes a source asset, is
// attached and written as its compiled file. False, with a message, when it fails; the failure
// asset's own sources fail silently, since the catalog then builds it in memory.
bool AssetUtilImportSource(const XString& sourcePath, const XString& assetPath, int32_t assetType);
// While one is alive, a compile keeps what it made in memory and writes no compiled file: a maker
// reads every source it needs before it changes a file, and a stale link is mended without
// overwriting what the atlas maker wrote.
class AssetCompileInMemory
{
public:
    AssetCompileInMemory();
    ~AssetCompileInMemory();
    AssetCompileInMemory(const AssetCompileInMemory&) = delete;
    AssetCompileInMemory& operator=(const AssetCompileInMemory&) = delete;

private:
    bool mPrevious;
};
// Last-write times of an asset's source and side-car files; 0 for a missing one.
struct AssetSourceTimes
{
    uint64_t source;
    uint64_t sideCar;
};
AssetSourceTimes AssetUtilSourceTimes(const XAsset* pAsset);
// Writes the asset's compiled file, of data compiled from its sources as they were at the times
// given (taken before they were read). The file records the times found when it is written, so
// an edit made since would pass for compiled: such a file is removed, with a message, and the next
// use compiles again. False, with a message, only when the write fails.
bool AssetUtilWriteCompiledFile(XAsset* pAsset, const AssetSourceTimes& timesRead);
// A header whose parse tree is empty and whose definition holds the schema defaults.
DefHeader* DefHeaderNewDefault(int32_t assetType);
// Gives the type's failure asset default data and the type's built-in content.
void AssetUtilMakeDatalessFailureAsset(XAsset* pFailureAsset);

// ---- Saving and creating ----

// Takes the definition over, enters it at the path and saves its text definition and compiled
// file; on success the asset is reset, so its next use loads the files just written. On failure
// the asset keeps the definition as a memory asset, with a message naming it; the caller says
// what becomes of it.
bool AssetUtilSaveNewAsset(const XString& assetPath, void* pDefinition, int32_t assetType);
// A new asset of schema defaults, saved; null, with a message, when one exists by that name or
// saving fails.
XAsset* AssetUtilCreateAsset(const char* assetName, int32_t assetType);
// Makes the definition the asset's (creating the asset first when it does not exist) and saves
// it. The definition is taken over once the asset could be had writable; false before that
// leaves it with the caller, false from the save leaves the asset dirty with it.
bool AssetUtilReplaceDefinition(XAsset* pAsset, void* pDefinition);

// The name, or the first free one of name-1, name-2, ... (a name ending in digits counts on from
// them: icon7, icon8, ...); "" when 999 candidates are all taken.
XString AssetUtilGetUniqueName(const char* assetName, int32_t assetType);
bool AssetUtilNameIsFree(const char* assetName, int32_t assetType);

// Compiles the asset afresh from its source (writable); false when only the failure copy could
// be had.
bool AssetRecompile(XAsset* pAsset);
bool AssetCanBeReimported(const XAsset* assetPtr);   // its type has an import operation
// Compiles the asset again from its source files; a locked asset is skipped with a message.
void AssetReimport(XAsset* pAsset);
// Purges the asset and loads it again, with the failure copy when that fails: in compiling mode
// compiled afresh from its sources into memory, its compiled file left as it is; in pack mode from
// where it lies. For data whose compiled file holds a link that no longer holds (a place on an
// atlas page that was made again without it).
void AssetReloadFromSources(XAsset* pAsset);
// Every located asset of the type that is neither a memory asset nor a failure copy.
void AssetReimportAllOfType(int32_t assetType);
// Copies the asset's source files (source and side-car) to the first free name after its own;
// the copy compiles on its first use. Null, with a message, when that fails.
XAsset* AssetDuplicate(XAsset* pAsset);
// Moves the asset's source files to the new name and drops its compiled file; the asset's
// record is reset and the new path's asset loads from the moved files. False, with a message,
// when the asset is locked, cannot be had writable, the new name is taken or a file cannot move.
bool AssetRename(XAsset* pAsset, const char* newAssetName);

// ---- The text form a save writes ----

// The file holding the asset's text definition as a save writes it: for an imported type its
// side-car, when one exists; else the source, when that is the definition itself; "" for none
// (a flanim's source is an export the engine reads but never writes). Compiling mode only.
XString AssetUtilTextFile(const XAsset* pAsset);
// The asset's source when it is a text export the engine reads but never writes (a flanim's
// ".anim.xml", a structure's exchange file ".xstructure"); "" for any other. Compiling mode only.
XString AssetUtilExportFile(const XAsset* pAsset);

enum AssetTextFormResult
{
    ASSET_TEXT_FORM_WRITTEN,
    // The file does not read (missing, malformed, or holding a value the reader refuses, in a
    // side-car as the type's schema or its importer's settings take it, which a save would write
    // as its default): it has no form. Said on the debugger output.
    ASSET_TEXT_FORM_UNREAD,
    ASSET_TEXT_FORM_UNWRITTEN,                // outPath could not be written
};
// Writes to outPath the asset's text file as saving the unchanged asset writes it: a definition
// as its fields read (every value spelled out, references relative to its folder), side-car
// settings as read.
AssetTextFormResult AssetUtilWriteTextForm(const XAsset* pAsset, const char* outPath);

// ---- Relative references ----
// Against the relative directory (AssetSourceGetRelativeDir).

// "./name" and a bare name (no '/' or '\') get the directory in front; an empty path and any
// other path stay as they are. A relative reference with an empty, "." or ".." component or a
// ':' is reported and returned as it is, which no asset path accepts.
XString AssetUtilResolveRelativePath(const XString& path);
// The OS path of the resolved reference (shader include files); "", with a message, when the
// resolved path is no path under the asset folders.
XString AssetUtilResolveRelativeFullPath(const XString& path);
// The path without the relative directory when it begins with it (ignoring ASCII case) and is
// longer, with "./" in front when a folder remains; otherwise the path unchanged. Resolving the
// result gives the path back.
XString AssetUtilMakeRelativePath(const XString& path);
// How the second asset is referred to from the first one's folder.
XString AssetUtilRelativePathBetweenAssets(const XAsset* pFrom, const XAsset* pTo);

// ---- References ----

// Loads every asset the loaded asset's definition refers to, then those theirs refer to, and so
// on, each once, as showing the asset would. The first that does not read (its source missing, no
// regular file or refused), holding its failure copy, or null when all read. Compiling mode only.
XAsset* AssetUtilLoadReferences(XAsset* pAsset);
// Appends the assets the loaded asset's definition refers to, each once; nothing is loaded.
void AssetUtilGetReferences(XAsset* pAsset, XList<XAsset*>* pReferences);

// Loads the engine's own assets under sys/, which a window draws whatever it shows with, and what
// they refer to (a material's shader, a font's page): those every window is drawn with by name
// (the sprite materials, the white pixel, the debug font), the count paths the caller's window is
// drawn with besides, and those a scan finds. The first that does not read, or null when all
// read. Compiling mode only.
XAsset* AssetUtilLoadEngineAssets(const char* const* drawnWith, int count);

// ---- Other ----

Font* FontGetDef(XAsset* assetPtr);         // loads on demand; the asset must be a font
Flanim* FlanimGetDef(XAsset* assetPtr);     // loads on demand; the asset must be a flanim
// The whole file as text; "" for a missing file or a short read.
XString ReadFileToString(const char* path);
