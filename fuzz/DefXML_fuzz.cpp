// A text definition of any registered schema (its root element names it): whatever reads must
// write, and what was written must read back and write again to the same bytes.
#include "FuzzSupport.h"

#include "data/AssetSource.h"
#include "data/DefMap.h"
#include "data/DefParse.h"
#include "data/DefParseRead.h"
#include "data/DefParseWrite.h"
#include "data/DefXML.h"
#include "data/Definition.h"
#include "data/XmlReader.h"
#include "core/XString.h"

// The structure schema the root element names; null for none.
static const DefMap* sFuzzSchemaOfRoot(const char* text)
{
    XmlReader reader;
    XmlReaderInit(&reader);
    XString name;
    const DefMap* pDefMap = nullptr;
    if (XmlReaderOpenMemory(&reader, text) && XmlReadOpenTagName(&reader, &name))
        pDefMap = DefMapFromTypeString(name);
    XmlReaderDispose(&reader);
    return pDefMap != nullptr && pDefMap->defType == DT_STRUCT ? pDefMap : nullptr;
}

// The definition the tree describes, written to the file; false when the writer refuses it.
static bool sFuzzWriteDefinition(DefParseTree* pParseTree, const DefMap* pDefMap, const std::string& path)
{
    void* pDefinition = DefinitionNewFromParseTree(pParseTree, pDefMap);
    DefParseTree* pWritten = DefParseTreeNewFromDefinition(pDefinition, pDefMap);
    bool written = DefXMLWriteParseTreeFile(pWritten, pDefMap, path.c_str());
    DefParseTreeDestroy(pWritten);
    DefinitionDelete(pDefinition, pDefMap);
    return written;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    FuzzText input(data, size);
    const DefMap* pDefMap = sFuzzSchemaOfRoot(input.Text());
    if (pDefMap == nullptr)
        return 0;
    // Relative references resolve against the folder of the asset being read.
    AssetSourceSetRelativeDir("res/fx/");
    DefParseTree* pRead = DefXMLReadParseTreeFromMemory(pDefMap, input.Text());
    if (pRead == nullptr)
        return 0;
    static const std::string sFirst = FuzzScratchPath("first.xml");
    static const std::string sSecond = FuzzScratchPath("second.xml");
    bool written = sFuzzWriteDefinition(pRead, pDefMap, sFirst);
    DefParseTreeDestroy(pRead);
    if (!written)
        return 0;

    DefParseTree* pReread = DefXMLReadParseTreeFromFile(pDefMap, sFirst.c_str());
    if (pReread == nullptr)
        FuzzFail("a written definition does not read back");
    if (!sFuzzWriteDefinition(pReread, pDefMap, sSecond))
        FuzzFail("a definition read back cannot be written");
    DefParseTreeDestroy(pReread);
    if (FuzzReadFile(sFirst) != FuzzReadFile(sSecond))
        FuzzFail("read, write, read and write give other bytes");
    return 0;
}
