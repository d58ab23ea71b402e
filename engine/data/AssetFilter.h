// Asset filters: short texts, as typed into an asset browser, that select asset paths by name
// patterns and asset types. "tex" takes every path or type name holding "tex"; "+ui, !old" takes
// paths holding "ui" but not "old"; "!type:sound" drops the sound assets; "type:tex" requires the
// type name to hold "tex". A pattern's '*' stands for any text, and a pattern is anchored at
// neither end; letters compare without regard to case.
#pragma once

#include "core/XString.h"

#include <cstdint>

constexpr int ASSET_FILTER_MAX_ENTRIES = 32;

// The values of the DefFilter name table (Palette assets store entries by these names).
enum AssetFilterKind
{
    ASSET_FILTER_INCLUSION_NAME = 0,
    ASSET_FILTER_INCLUSION_TYPE = 1,
    ASSET_FILTER_INCLUSION_FILTER = 2,                  // stored only
    ASSET_FILTER_EXCLUSION_NAME = 3,
    ASSET_FILTER_EXCLUSION_TYPE = 4,
    ASSET_FILTER_EXCLUSION_FILTER = 5,                  // passes only what is already included
    ASSET_FILTER_REQUIREMENT_NAME = 6,                  // never parsed; has no name in the table
    ASSET_FILTER_REQUIREMENT_TYPE = 7,
    ASSET_FILTER_REQUIREMENT_FILTER = 8,                // passes only what is already included
    ASSET_FILTER_REQUIREMENT_AUTHOR = 9,                // stored only
    ASSET_FILTER_REQUIREMENT_SOURCE_CONTROL_STATE = 10  // stored only
};

struct AssetFilterEntry
{
    int32_t kind;                            // AssetFilterKind
    XString pattern;
};

// Inclusions first, then exclusions and requirements, each group in the order of its terms.
struct AssetFilter
{
    int32_t count;
    AssetFilterEntry entries[ASSET_FILTER_MAX_ENTRIES];
};

// Replaces the filter's entries with those of the text and returns their count. Terms are split
// at commas, spaces and line feeds; a bare word takes two entries (name and type). Entries beyond
// ASSET_FILTER_MAX_ENTRIES are left out with a message.
int AssetFilterParse(const char* filterText, AssetFilter* pFilter);
// A filter without entries passes everything.
bool AssetPassesFilter(const char* assetPath, int32_t assetType, const AssetFilter* pFilter);
// Every '*'-separated piece of the pattern occurs in the text, in order; a pattern without pieces
// ("", "*") matches every text.
bool AssetFilterMatch(const char* text, const char* pattern);
