// An atlas maker file: whatever its pages and rules hold, the check takes or refuses it without an
// assertion, and a refusal is one line naming the file.
#include "FuzzSupport.h"

#include "Editor/AtlasMaker.h"
#include "core/XString.h"
#include "data/AtlasMakerSchema.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/Definition.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    FuzzText input(data, size);
    DefParseTree* pTree = DefXMLReadParseTreeFromMemory(gpDefAtlasMakerDefMap, input.Text());
    if (pTree == nullptr)
        return 0;
    auto* pMaker = (DefAtlasMaker*)DefinitionNewFromParseTree(pTree, gpDefAtlasMakerDefMap);
    const char* kPath = "res/atlas/fuzz.atlasmaker";
    XString refusal;
    bool taken = AtlasMakerCheck(pMaker, kPath, &refusal);
    if (taken != refusal.IsEmpty())
        FuzzFail("a refusal without its line, or a line without a refusal");
    if (!taken && (strncmp(refusal.CStr(), kPath, strlen(kPath)) != 0 || strchr(refusal.CStr(), '\n') != nullptr))
        FuzzFail("a refusal that is not one line naming the file");
    DefinitionDelete(pMaker, gpDefAtlasMakerDefMap);
    DefParseTreeDestroy(pTree);
    return 0;
}
