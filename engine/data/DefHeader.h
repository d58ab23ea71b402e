// Definition headers: the loaded or created data of one asset.
#pragma once

#include "Definition.h"

#include <cstdint>

struct DefMap;
struct DefParseTree;

// The definition lies in this header's own allocation: read-only data from a pack or binary
// file, never freed field by field. Its hardware arrays hold blob offsets.
constexpr uint32_t DEF_HEADER_PACK_DATA = 0x1;
// A writable copy of pack data whose hardware arrays still hold the pack's blob offsets.
constexpr uint32_t DEF_HEADER_HW_BUFFERS_IN_FILE = 0x2;
// Read as the game reads: a value of its text (or of the settings read from it) did not convert
// and took its default. Such data is never kept as a compiled file, so the next load reads the
// source again, and a tool run, reading strictly, refuses it.
constexpr uint32_t DEF_HEADER_TOOK_DEFAULTS = 0x4;

struct DefHeader
{
    void* pDefinition;
    DefParseTree* pParseTree;                // the text form kept for editing; null for pack data and copies
    uint32_t flags;
    DefMap* pDefMap;
};

DefHeader* DefHeaderNew(DefMap* pDefMap);    // a new definition with the schema defaults
// A deep copy of the source's definition, without parse tree; nothing run-time is shared.
DefHeader* DefHeaderDuplicate(const DefHeader* pSource, DefMap* pDefMap);
void DefHeaderFree(DefHeader* pDefHeader);   // with its definition (unless pack data) and parse tree
// The file's definition with its parse tree kept for editing; null when the file cannot be read
// or is malformed. A value that does not convert is reported with its file and line and takes its
// default (DEF_HEADER_TOOK_DEFAULTS); read strictly (DefParseSetStrict), such a file gives null too.
DefHeader* DefHeaderLoadFromXMLFile(DefMap* pDefMap, const char* path);
DefHwBuffers DefHeaderGetHwBuffers(const DefHeader* pDefHeader);
// For a parse tree made anew from the header's definition (to save it): the definition holds
// what that tree says, so it took defaults (DEF_HEADER_TOOK_DEFAULTS) only while a value of the
// tree does not convert. References in the tree are read against the relative directory.
void DefHeaderSettleDefaults(DefHeader* pDefHeader);
// A new definition of another schema (an importer's settings) read from the header's parse tree,
// defaults where it has none; the tree keeps its own schema. XMalloc'd. Its values are taken as
// DefHeaderLoadFromXMLFile takes the file's, reported with the tree's file and line: strictly, null
// when one does not convert; else that value's default, and the header took defaults.
void* DefHeaderNewSettings(DefHeader* pDefHeader, const DefMap* pSettingsDefMap);
