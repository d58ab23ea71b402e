// Atlas maker settings (".atlasmaker" text files): the atlas pages to build, each with the rules
// that pick the images it takes. A tool file, never an asset.
#pragma once

#include <cstdint>

struct DefMap;

struct DefAtlasMakerPage
{
    const char* pageName;
    const char** pFileMatch;                 // rules, in order; a new element is ""
    int32_t fileMatchCount;
};

struct DefAtlasMaker
{
    DefAtlasMakerPage* pAtlasPages;
    int32_t atlasPageCount;
};

extern DefMap* gpDefAtlasMakerPageDefMap;
extern DefMap* gpDefAtlasMakerDefMap;
