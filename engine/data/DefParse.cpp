/*
 * Keeps two record pools, one for trees and one for items, and builds, searches, edits, copies and
 * frees parse trees from them. The pools hang off one application-wide pointer, so
 * DefParseInitForApp must run before any other call here that takes or returns a record, and
 * DefParseDisposeForApp comes last. Lookups by name go through one linear search that yields the
 * first match in document order, and the setters build on it. Freeing and copying recurse between
 * items and their sub-trees, since each item owns the tree below it.
 */
#include "DefParse.h"

#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XMemory.h"
#include "core/XNumberText.h"
#include "core/XTypedAllocator.h"
#include "math/Vector.h"

#include <new>

struct DefParseAppData
{
    XTypedAllocator<DefParseTree> mTreePool;
    XTypedAllocator<DefParseItem> mItemPool;
    bool mStrict;                            // while a tool runs; each application starts without it
};

static DefParseAppData* gpDefParseAppData = nullptr;

void DefParseInitForApp()
{
    XASSERT(gpDefParseAppData == nullptr);
    // The memory comes from XMallocZero and the object is constructed in place, so disposal has to
    // call the destructor by hand and then XFree. The empty parentheses value-initialize the
    // object, which starts mStrict as false.
    gpDefParseAppData = new (XMallocZero((int)sizeof(DefParseAppData))) DefParseAppData();
    gpDefParseAppData->mTreePool.Initialize(DEF_PARSE_POOL_GROW);
    gpDefParseAppData->mItemPool.Initialize(DEF_PARSE_POOL_GROW);
}

void DefParseDisposeForApp()
{
    XASSERT(gpDefParseAppData != nullptr);
    gpDefParseAppData->mItemPool.Dispose();
    gpDefParseAppData->mTreePool.Dispose();
    gpDefParseAppData->~DefParseAppData();
    XFree(gpDefParseAppData);
    gpDefParseAppData = nullptr;
}

void DefParseSetStrict(bool strict)
{
    gpDefParseAppData->mStrict = strict;
}

bool DefParseIsStrict()
{
    return gpDefParseAppData->mStrict;
}

DefParseTree* DefParseTreeNew()
{
    return gpDefParseAppData->mTreePool.AllocZero();
}

DefParseItem* DefParseItemNew()
{
    return gpDefParseAppData->mItemPool.AllocZero();
}

void DefParseTreeFree(DefParseTree* pParseTree)
{
    // Only the one record goes back to the pool. Items still in the list would lose their owner,
    // so DefParseTreeDestroy empties the list first.
    XASSERT(pParseTree->itemList.GetCount() == 0);
    gpDefParseAppData->mTreePool.Free(pParseTree);
}

void DefParseItemFree(DefParseItem* pParseItem)
{
    XASSERT(pParseItem->pSubTree == NULL);
    gpDefParseAppData->mItemPool.Free(pParseItem);
}

// Items go before their trees, as the two free operations require.
void DefParseTreeDestroy(DefParseTree* pParseTree)
{
    if (pParseTree == nullptr)
        return;
    // Each item is unlinked before it is destroyed, so the list holds no pointer to a freed item
    // and is empty when DefParseTreeFree checks it.
    while (!pParseTree->itemList.IsEmpty())
        DefParseItemDestroy(pParseTree->itemList.RemoveHead());
    DefParseTreeFree(pParseTree);
}

void DefParseItemDestroy(DefParseItem* pParseItem)
{
    if (pParseItem == nullptr)
        return;
    DefParseTreeDestroy(pParseItem->pSubTree);
    // DefParseItemFree asserts that the sub-tree is null, so the pointer to the tree just
    // destroyed must be cleared first.
    pParseItem->pSubTree = nullptr;
    DefParseItemFree(pParseItem);
}

// Returns the list node instead of the item so that DefParseTreeRemoveItem can unlink it without a
// second search.
static XListNode<DefParseItem*>* sDefParseFindNode(const DefParseTree* pParseTree, const char* name)
{
    if (pParseTree == nullptr)
        return nullptr;
    for (XListNode<DefParseItem*>* pNode = pParseTree->itemList.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        if (XAsciiEqualNoCase(pNode->mValue->name, name))
            return pNode;
    }
    return nullptr;
}

DefParseItem* DefParseTreeFindItem(const DefParseTree* pParseTree, const char* name)
{
    XListNode<DefParseItem*>* pNode = sDefParseFindNode(pParseTree, name);
    return pNode ? pNode->mValue : nullptr;
}

XString DefParseTreeGetItemValue(const DefParseTree* pParseTree, const char* name)
{
    DefParseItem* pParseItem = DefParseTreeFindItem(pParseTree, name);
    // A missing item and an item with an empty value give the same result; a caller that must tell
    // them apart uses DefParseTreeFindItem.
    return pParseItem ? pParseItem->value : XString();
}

DefParseTree* DefParseTreeFindSubTreeWithValue(const DefParseTree* pParseTree, const char* listName,
                                               const char* itemName, const char* value)
{
    if (pParseTree == nullptr)
        return nullptr;
    for (XListNode<DefParseItem*>* pNode = pParseTree->itemList.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        DefParseItem* pList = pNode->mValue;
        if (!XAsciiEqualNoCase(pList->name, listName))
            continue;
        // Within each list item only the first itemName counts, and a mismatch moves on to the
        // next list item. With two "Key" items whose "Name" values are "A" and "B", searching for
        // "b" returns the second sub-tree, as values compare without case too. A list item without
        // a sub-tree finds nothing here and is passed over.
        DefParseItem* pParseItem = DefParseTreeFindItem(pList->pSubTree, itemName);
        if (pParseItem != nullptr && XAsciiEqualNoCase(pParseItem->value, value))
            return pList->pSubTree;
    }
    return nullptr;
}

DefParseItem* DefParseTreeAddItem(DefParseTree* pParseTree, const char* name)
{
    return DefParseTreeAddItem(pParseTree, XString(name));
}

DefParseItem* DefParseTreeAddItem(DefParseTree* pParseTree, const XString& name)
{
    DefParseItem* pParseItem = DefParseItemNew();
    pParseItem->name = name;
    pParseTree->itemList.AddTail(pParseItem);
    return pParseItem;
}

DefParseItem* DefParseTreeFindOrAddItem(DefParseTree* pParseTree, const char* name)
{
    DefParseItem* pParseItem = DefParseTreeFindItem(pParseTree, name);
    if (pParseItem == nullptr)
        return DefParseTreeAddItem(pParseTree, name);
    // The found item keeps its place in the list, its field link and its line. Later items of the
    // same name are not touched.
    pParseItem->name = name;
    pParseItem->value = "";
    DefParseTreeDestroy(pParseItem->pSubTree);
    pParseItem->pSubTree = nullptr;
    return pParseItem;
}

void DefParseTreeSetItemString(DefParseTree* pParseTree, const char* name, const char* value)
{
    DefParseTreeFindOrAddItem(pParseTree, name)->value = value;
}

// Each component reads back to the same float.
void DefParseTreeSetItemVec3(DefParseTree* pParseTree, const char* name, const Vec3& value)
{
    char text[3 * XNUMBER_TEXT_SIZE];
    int length = XNumberTextFromFloat(text, value.x);
    // The space goes over the end of the number before it: if x takes 3 characters, the space
    // lands at index 3 and y starts at 4. The buffer has a full XNUMBER_TEXT_SIZE for each
    // component.
    text[length++] = ' ';
    length += XNumberTextFromFloat(text + length, value.y);
    text[length++] = ' ';
    XNumberTextFromFloat(text + length, value.z);
    DefParseTreeSetItemString(pParseTree, name, text);
}

DefParseTree* DefParseItemNewSubTree(DefParseItem* pParseItem)
{
    // The old pointer is overwritten without being freed, so the item must have no sub-tree. Both
    // callers here ensure that, one by emptying the item and the other by adding a new one.
    pParseItem->pSubTree = DefParseTreeNew();
    pParseItem->pSubTree->name = pParseItem->name;
    return pParseItem->pSubTree;
}

DefParseItem* DefParseTreeSetItemSubTree(DefParseTree* pParseTree, const char* name)
{
    DefParseItem* pParseItem = DefParseTreeFindOrAddItem(pParseTree, name);
    DefParseItemNewSubTree(pParseItem);
    return pParseItem;
}

// Appends on every call, so repeated calls with one name give several items, the form an array
// takes; DefParseTreeSetItemSubTree reuses the first item instead.
DefParseTree* DefParseTreeAddSubTree(DefParseTree* pParseTree, const char* name)
{
    return DefParseItemNewSubTree(DefParseTreeAddItem(pParseTree, name));
}

void DefParseTreeSetVersion(DefParseTree* pParseTree, int version)
{
    char text[XNUMBER_TEXT_SIZE];
    XNumberTextFromInt(text, version);
    DefParseTreeSetItemString(pParseTree, "_version", text);
}

static DefParseItem* sDefParseItemDuplicate(const DefParseItem* pSource)
{
    DefParseItem* pParseItem = DefParseItemNew();
    pParseItem->name = pSource->name;
    pParseItem->value = pSource->value;
    // The field link is copied as a pointer, so copy and source refer to the same schema; only the
    // sub-tree is duplicated.
    pParseItem->pField = pSource->pField;
    pParseItem->openInline = pSource->openInline;
    pParseItem->closeInline = pSource->closeInline;
    pParseItem->line = pSource->line;
    pParseItem->pSubTree = pSource->pSubTree ? DefParseTreeDuplicate(pSource->pSubTree) : nullptr;
    return pParseItem;
}

// Recurses through sDefParseItemDuplicate for each sub-tree. The source must not be null, which
// that function checks before it calls back.
DefParseTree* DefParseTreeDuplicate(const DefParseTree* pParseTree)
{
    DefParseTree* pCopy = DefParseTreeNew();
    pCopy->name = pParseTree->name;
    pCopy->pDefMap = pParseTree->pDefMap;
    pCopy->filePath = pParseTree->filePath;
    for (XListNode<DefParseItem*>* pNode = pParseTree->itemList.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
        pCopy->itemList.AddTail(sDefParseItemDuplicate(pNode->mValue));
    return pCopy;
}

DefParseItem* DefParseTreeRemoveItem(DefParseTree* pParseTree, const char* name)
{
    XListNode<DefParseItem*>* pNode = sDefParseFindNode(pParseTree, name);
    if (pNode == nullptr)
        return nullptr;
    DefParseItem* pParseItem = pNode->mValue;
    // Only the list node goes. The item keeps its sub-tree, and the caller must append it to a
    // tree or destroy it.
    pParseTree->itemList.RemoveAt(pNode);
    return pParseItem;
}

void DefParseTreeAppendItem(DefParseTree* pParseTree, DefParseItem* pParseItem)
{
    // The tree owns the item from here and destroys it with itself, so the item must not still be
    // in another tree.
    pParseTree->itemList.AddTail(pParseItem);
}
