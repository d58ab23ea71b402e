#include "DefXML.h"

#include "DefMap.h"
#include "DefParse.h"
#include "XmlReader.h"
#include "XmlWriter.h"
#include "core/XLog.h"
#include "core/XPlatform.h"

#include <cstdarg>
#include <cstring>

// Items of an array, and the fields of its records, repeat their names: equal names share one
// string instead of taking one each.
constexpr int DEF_XML_NAME_CACHE_SIZE = 64;

struct DefXMLRead
{
    XmlReader mReader;
    bool mReasonReported;    // the reader's own reason is printed once, before the first message
    XString mNames[DEF_XML_NAME_CACHE_SIZE];
};

static bool sDefXMLFail(DefXMLRead* pRead, const char* format, ...) XPRINTF_FORMAT(2, 3);

// Every message names the file and the line of the reader's cursor; a source that does not read
// is worth keeping in the log.
static bool sDefXMLFail(DefXMLRead* pRead, const char* format, ...)
{
    XmlReader* pReader = &pRead->mReader;
    int line = XmlReadGetLine(pReader);
    const char* why = XmlReadGetError(pReader);
    if (why[0] != 0 && !pRead->mReasonReported)
    {
        XDebugLogPrintf("%s(%d): DefXML %s", XmlReadGetPath(pReader), line, why);
        pRead->mReasonReported = true;
    }
    char message[XLOG_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    XVsnprintf(message, (int)sizeof(message), format, args);
    va_end(args);
    XDebugLogPrintf("%s(%d): DefXML %s", XmlReadGetPath(pReader), line, message);
    return false;
}

static bool sDefXMLReadItem(DefXMLRead* pRead, DefParseTree* pParseTree);

// The name of the current open tag, shared with an earlier item of the same name.
static void sDefXMLTakeName(DefXMLRead* pRead, XString* pName)
{
    const XmlReadToken* pToken = XmlReadGetToken(&pRead->mReader);
    uint32_t hash = 2166136261u;
    for (int i = 0; i < pToken->mLength; i++)
        hash = (hash ^ (uint8_t)pToken->mpStart[i]) * 16777619u;
    XString& cached = pRead->mNames[hash % DEF_XML_NAME_CACHE_SIZE];
    if (cached.Length() != pToken->mLength || memcmp(cached.CStr(), pToken->mpStart, (size_t)pToken->mLength) != 0)
        cached = XString(pToken->mpStart, pToken->mLength);
    *pName = cached;
}

// Items up to the close tag of the tree's element, which stays the current token. Text between
// the items is skipped.
static bool sDefXMLReadBlock(DefXMLRead* pRead, DefParseTree* pParseTree)
{
    XmlReader* pReader = &pRead->mReader;
    for (;;)
    {
        int kind = XmlReadTokenKind(pReader);
        if (kind == XML_READ_CLOSE_TAG)
            return true;
        bool read = kind == XML_READ_TEXT ? XmlReadNext(pReader) : sDefXMLReadItem(pRead, pParseTree);
        if (!read)
            return sDefXMLFail(pRead, "failed to read block '%s'", pParseTree->name.CStr());
    }
}

static bool sDefXMLReadSubTree(DefXMLRead* pRead, DefParseItem* pParseItem)
{
    if (!sDefXMLReadBlock(pRead, DefParseItemNewSubTree(pParseItem)))
        return false;
    if (!XmlReadExpectCloseTag(&pRead->mReader, pParseItem->name))
        return sDefXMLFail(pRead, "failed to read close tag '%s'", pParseItem->name.CStr());
    return true;
}

// One element: a text value, a sub-tree of elements, or nothing.
static bool sDefXMLReadItem(DefXMLRead* pRead, DefParseTree* pParseTree)
{
    XmlReader* pReader = &pRead->mReader;
    DefParseItem* pParseItem = DefParseTreeAddItem(pParseTree, "");
    pParseItem->line = XmlReadGetLine(pReader);
    if (XmlReadTokenKind(pReader) == XML_READ_OPEN_TAG)
        sDefXMLTakeName(pRead, &pParseItem->name);
    if (XmlReadTokenKind(pReader) != XML_READ_OPEN_TAG || !XmlReadNext(pReader))
        return sDefXMLFail(pRead, "failed to read open block '%s'", pParseTree->name.CStr());
    switch (XmlReadTokenKind(pReader))
    {
    case XML_READ_OPEN_TAG: return sDefXMLReadSubTree(pRead, pParseItem);
    case XML_READ_TEXT:
        if (XmlReadText(pReader, &pParseItem->value) && XmlReadExpectCloseTag(pReader, pParseItem->name))
            return true;
        return sDefXMLFail(pRead, "failed to read close tag '%s'", pParseItem->name.CStr());
    case XML_READ_CLOSE_TAG:
        if (XmlReadExpectCloseTag(pReader, pParseItem->name))
            return true;
        return sDefXMLFail(pRead, "failed to read close tag '%s'", pParseItem->name.CStr());
    default: return sDefXMLFail(pRead, "bad block '%s'", pParseItem->name.CStr());
    }
}

// A well-formed root of another name is no error of the text: the caller asked for another type.
static DefParseTree* sDefXMLReadParseTree(DefXMLRead* pRead, const DefMap* pDefMap)
{
    XmlReader* pReader = &pRead->mReader;
    DefParseTree* pParseTree = DefParseTreeNew();
    pParseTree->name = pDefMap->name;
    bool read = XmlReadExpectOpenTag(pReader, pDefMap->name);
    if (!read && XmlReadGetError(pReader)[0] != 0)
        sDefXMLFail(pRead, "failed to read root element '%s'", pDefMap->name);
    else if (!read && XmlReadTokenKind(pReader) == XML_READ_END)
        sDefXMLFail(pRead, "no root element '%s'", pDefMap->name);
    if (read)
        read = sDefXMLReadBlock(pRead, pParseTree);
    if (read)
        return pParseTree;
    DefParseTreeDestroy(pParseTree);
    return nullptr;
}

// A text that cannot be opened gives no tree without a message; one that fails at its first
// token is malformed and reported.
static DefParseTree* sDefXMLReadOpened(DefXMLRead* pRead, const DefMap* pDefMap, bool opened)
{
    DefParseTree* pParseTree = nullptr;
    if (opened || XmlReadGetError(&pRead->mReader)[0] != 0)
        pParseTree = sDefXMLReadParseTree(pRead, pDefMap);
    XmlReaderDispose(&pRead->mReader);
    return pParseTree;
}

DefParseTree* DefXMLReadParseTreeFromFile(const DefMap* pDefMap, const char* path)
{
    DefXMLRead read = {};
    XmlReaderInit(&read.mReader);
    bool opened = XmlReaderOpenFile(&read.mReader, path);
    DefParseTree* pParseTree = sDefXMLReadOpened(&read, pDefMap, opened);
    if (pParseTree != nullptr)
        pParseTree->filePath = path;
    return pParseTree;
}

DefParseTree* DefXMLReadParseTreeFromMemory(const DefMap* pDefMap, const char* text)
{
    DefXMLRead read = {};
    XmlReaderInit(&read.mReader);
    bool opened = XmlReaderOpenMemory(&read.mReader, text);
    return sDefXMLReadOpened(&read, pDefMap, opened);
}

// ---- Writing ----

// Items of a tree at this depth are elements at depth + 2 (the root element holds the first level).
static bool sDefXMLTreeFits(const DefParseTree* pParseTree, int depth)
{
    if (depth + 2 > XML_READ_MAX_DEPTH)
        return false;
    for (XListNode<DefParseItem*>* pNode = pParseTree->itemList.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        if (pNode->mValue->pSubTree && !sDefXMLTreeFits(pNode->mValue->pSubTree, depth + 1))
            return false;
    }
    return true;
}

static void sDefXMLWriteItems(XmlWriter* pXmlWriter, const DefParseTree* pParseTree)
{
    for (XListNode<DefParseItem*>* pNode = pParseTree->itemList.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        const DefParseItem* pParseItem = pNode->mValue;
        XmlWriteOpenTag(pXmlWriter, pParseItem->name, !pParseItem->openInline);
        if (pParseItem->pSubTree)
        {
            sDefXMLWriteItems(pXmlWriter, pParseItem->pSubTree);
            XmlWriteCloseTag(pXmlWriter, pParseItem->name, !pParseItem->closeInline);
            continue;
        }
        if (!pParseItem->value.IsEmpty())
            XmlWriteLiteralString(pXmlWriter, pParseItem->value);
        XmlWriteCloseTag(pXmlWriter, pParseItem->name, false);
    }
}

bool DefXMLWriteParseTreeFile(const DefParseTree* pParseTree, const DefMap* pDefMap, const char* path, bool* pKept)
{
    if (!sDefXMLTreeFits(pParseTree, 0))
    {
        XDebugPrintf("DefXML: items nested deeper than %d levels for %s", XML_READ_MAX_DEPTH - 1, path);
        return false;
    }
    MakeDirectoriesInFullPath(path);
    XmlWriter xmlWriter;
    XmlWriterInit(&xmlWriter);
    if (!XmlWriterOpenFile(&xmlWriter, path))
    {
        XDebugPrintf("DefXML: failed to open file %s", path);
        return false;
    }
    XmlWriteOpenTag(&xmlWriter, pDefMap->name, true);
    sDefXMLWriteItems(&xmlWriter, pParseTree);
    XmlWriteCloseTag(&xmlWriter, pDefMap->name, true);
    if (!XmlWriterClose(&xmlWriter))
    {
        XDebugPrintf("DefXML: failed to write file %s", path);
        return false;
    }
    if (pKept != nullptr)
        *pKept = xmlWriter.mFile.mKept;
    return true;
}
