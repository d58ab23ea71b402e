// Loading and saving asset definitions: compiled ".xbin" files and their freshness, loading an
// asset from its compiled file, a pack blob or by compiling its source, and saving an edited one.
//
// Compiling mode: sources under res/ and sys/ compile on first use into "xbin/<asset path>.xbin",
// reused while the source and side-car times it records still match. Pack mode: the pack, then an
// existing compiled file; nothing compiles.
#pragma once

#include "core/XString.h"

#include <cstdint>

struct DefHeader;
struct XAsset;

const char* DefLoadXbinFolder();                           // "xbin/", or "xbin/web/" for the web build
XString DefLoadXbinPathFromAssetPath(const char* assetPath);   // OS path; a pack path is its own file

bool DefLoadXbinIsStale(XAsset* pAsset);
// Fills the record's data when it can: a fresh compiled file (never for writable loads), else in
// compiling mode the source. The caller looks at pAssetData afterwards.
void DefinitionLoadAsset(XAsset* pAsset, bool writable);
// One blob of a pack-located record; runs the type's attach. False, changing nothing, on failure.
bool DefinitionLoadPackAsset(XAsset* pAsset, const XString& filePath, uint32_t offset, uint32_t byteCount);
void DefinitionFreeAsset(XAsset* pAsset);                  // detach (when attached), then the header
// The text definition, then the compiled file unless the text was unchanged and the compiled file
// is still fresh.
bool DefinitionSaveAsset(XAsset* pAsset);
// The asset alone as its compiled file, recording its source and side-car times; false, with a
// message, when the file cannot be written. Data that took defaults for refused values
// (DEF_HEADER_TOOK_DEFAULTS) is not written: the source is read again at its next load.
bool DefLoadWriteCompiledFile(XAsset* pAsset);
// Rebuilds a writable asset's definition from its (edited) parse tree, detaching the old one and
// attaching the new. It took defaults (DEF_HEADER_TOOK_DEFAULTS) only while the tree still holds a
// value the reader refuses.
void DefinitionCompileAndLoadAsset(DefHeader* pDefHeader, XAsset* pAsset);
