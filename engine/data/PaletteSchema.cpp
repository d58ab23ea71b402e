/*
 * Describes palettes to the data system as a counted array of DefFilter records, each a filter
 * kind plus a string value, and registers both maps while static objects are initialized.
 */
#include "PaletteSchema.h"

#include "AssetType.h"
#include "DefMap.h"
#include "core/EnumTable.h"

// Kind 6 (a required name) has no name.
static const EnumTableEntry sFilterKindTable[] = {
    {0, "inclusion_name"}, {1, "inclusion_type"}, {2, "inclusion_filter"}, {3, "exclusion_name"},
    {4, "exclusion_type"}, {5, "exclusion_filter"}, {7, "requirement_type"}, {8, "requirement_filter"},
    {9, "requirement_author"}, {10, "requirement_source_control_state"}, {0, nullptr},
};

static DefField sDefFilterFields[] = {
    DEF_ENUM(DefFilter, filterType, 0, sFilterKindTable),
    DEF_STRING(DefFilter, value, ""),
};
static DefMap sDefFilterDefMap = DefMapMake("DefFilter", sizeof(DefFilter), sDefFilterFields);
DefMap* gpDefFilterDefMap = RegisterDefMapBeforeMain(&sDefFilterDefMap);

// The element type is given as text, so this string must stay equal to the name sDefFilterDefMap
// is made with.
static DefField sPaletteFields[] = {
    DEF_ARRAY(Palette, filters, filterCount, "DefFilter"),
};
static DefMap sPaletteDefMap = DefMapMake("Palette", sizeof(Palette), sPaletteFields, 0, ASSET_TYPE_PALETTE);
DefMap* gpPaletteDefMap = RegisterDefMapBeforeMain(&sPaletteDefMap);
