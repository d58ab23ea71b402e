// Definitions from parse trees. A record takes its defaults, then every item that names one of
// its fields (without regard to case), in tree order: a single-valued field ends with the last
// item of its name, a variable array gets one element per item, a fixed array takes its items in
// order up to its count. Items that name no field are skipped; values that do not convert are
// reported ("DefParse: failed to read '%s': %s") and take their default, and the record is still
// built. Read strictly, a file holding such a value does not read: what it holds is not what the
// record would be.
#pragma once

#include <cstdint>

struct DefMap;
struct DefParseTree;

// A variable array read from text holds at most this many elements, and at most this many bytes.
constexpr int DEF_PARSE_MAX_ARRAY_COUNT = 1000000;
constexpr int DEF_PARSE_MAX_ARRAY_BYTES = 64 << 20;

// Fills raw record memory (nothing in it is freed); a null tree gives the defaults. The tree's
// items remember the fields they were read into.
void DefParseReadBlock(void* pRecord, const DefMap* pDefMap, DefParseTree* pParseTree);
void* DefinitionNewFromParseTree(DefParseTree* pParseTree, const DefMap* pDefMap);   // XMalloc'd; never fails
// The same for a tree read from the file, each value that does not convert reported to the
// debugger output and the log as "<path>(<line>): DefParse: failed to read '%s': %s"; strict, null
// when there was such a value. *pRefused, when asked for, counts those values.
void* DefinitionNewFromFileTree(DefParseTree* pParseTree, const DefMap* pDefMap, const char* path, bool strict,
                                int32_t* pRefused = nullptr);
// Null when the file cannot be read or is malformed.
void* DefinitionLoadFromXMLFile(const DefMap* pDefMap, const char* path);
