#include "AtlasMakerSchema.h"

#include "DefMap.h"

// The rules' elements are texts: a new element must hold a text, as copy, free and writing
// expect, so the array gives them "" (a string field's own default).
static constexpr DefField sDefFileMatchField()
{
    DefField field = DEF_ARRAY(DefAtlasMakerPage, pFileMatch, fileMatchCount, "string");
    field.defaultValue.pText = "";
    return field;
}

static DefField sDefAtlasMakerPageFields[] = {
    DEF_STRING(DefAtlasMakerPage, pageName, ""),
    sDefFileMatchField(),
};
static DefMap sDefAtlasMakerPageDefMap = DefMapMake("DefAtlasMakerPage", sizeof(DefAtlasMakerPage),
                                                    sDefAtlasMakerPageFields);
DefMap* gpDefAtlasMakerPageDefMap = RegisterDefMapBeforeMain(&sDefAtlasMakerPageDefMap);

static DefField sDefAtlasMakerFields[] = {
    DEF_ARRAY(DefAtlasMaker, pAtlasPages, atlasPageCount, "DefAtlasMakerPage"),
};
static DefMap sDefAtlasMakerDefMap = DefMapMake("DefAtlasMaker", sizeof(DefAtlasMaker), sDefAtlasMakerFields);
DefMap* gpDefAtlasMakerDefMap = RegisterDefMapBeforeMain(&sDefAtlasMakerDefMap);
