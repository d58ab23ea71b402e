// Font maker settings: whatever their fields hold, the check takes or refuses them without an
// assertion or undefined arithmetic, and a refusal is one line naming the file.
#include "FuzzSupport.h"

#include "Editor/FontMaker.h"
#include "core/XString.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/Definition.h"
#include "data/FontMakerSchema.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    FuzzText input(data, size);
    DefParseTree* pTree = DefXMLReadParseTreeFromMemory(gpDefFontMakerDefMap, input.Text());
    if (pTree == nullptr)
        return 0;
    auto* pSettings = (DefFontMaker*)DefinitionNewFromParseTree(pTree, gpDefFontMakerDefMap);
    const char* kPath = "res/font/fuzz.fontmaker";
    XString refusal;
    bool taken = FontMakerCheckSettings(pSettings, kPath, &refusal);
    if (taken != refusal.IsEmpty())
        FuzzFail("a refusal without its line, or a line without a refusal");
    if (!taken && (strncmp(refusal.CStr(), kPath, strlen(kPath)) != 0 || strchr(refusal.CStr(), '\n') != nullptr))
        FuzzFail("a refusal that is not one line naming the file");
    DefinitionDelete(pSettings, gpDefFontMakerDefMap);
    DefParseTreeDestroy(pTree);
    return 0;
}
